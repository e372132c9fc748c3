#include "Functions.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "Arithmetic.h"
#include "Faults.h"
#include "FloatOps.h"

namespace kobarin {
namespace {

namespace fn {
enum : int {
  kPlusMinus = 50,
  kArcCot = 52,
  kArcCotH,
  kArcCsc,
  kArcCscH,
  kArcSec,
  kArcSecH,
  kCot,
  kCotH,
  kCsc,
  kCscH,
  kSec,
  kSecH,
  kSqrt,
  kSin,
  kCos,
  kTan,
  kArcSin,
  kArcCos,
  kArcTan,
  kSinh,
  kCosh,
  kTanh,
  kArcSinh,
  kArcCosh,
  kArcTanh,
  kLn,
  kLog,
  kInt = 80,
  kFrac,
  kExp,
  kTenPower,
  kPi,
  kTwoPi,
  kFact,
  kSqr,
  kReciprocal,
  kRandom,
  kLog2,
  kDegToDMS,
  kDMSToDeg,
  kTwoPower,
  kTaxInc = 96,
  kTaxDed,
  kTaxIncTax,
  kTaxDedTax,
  kTaxInc2 = 102,
  kTaxDed2,
  kTaxIncTax2,
  kTaxDedTax2,
  kAns = 114,
  kDat = 240,
  kOriginal = 241,
};
}  // namespace fn

constexpr Value kInf = std::numeric_limits<Value>::infinity();

// Near enough to 0 or ±1 to take the limit there rather than divide by a rounding error.
bool IsZero(Value x) {
  return std::fabs(x) <= 1e-16L;
}
bool IsOne(Value x) {
  return std::fabs(x - 1) <= 1e-16L;
}

Value Recip(Value x) {
  return CheckedDiv(1, x);
}

Value Sqrt(Value x) {
  if (x < 0) throw InvalidOpFault();
  return CheckResult(std::sqrt(x));
}

// The logarithm's domain faults: 0 divides by zero, a negative number is invalid.
Value CheckLogArgument(Value x) {
  if (x == 0) throw DivByZeroFault();
  if (!(x > 0)) throw InvalidOpFault();
  return x;
}

// For callers that bring no generator of their own.
std::uint32_t FallbackRandom() {
  static std::mt19937 generator(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator();
}

Value Tax(int code, Value x, const FunctionContext& ctx) {
  const Value rate = code >= fn::kTaxInc2 ? ctx.taxRates2 : ctx.taxRates;
  Value v = 0;
  switch (code) {
    case fn::kTaxInc:
    case fn::kTaxInc2:
      v = CheckedMul(x, CheckedAdd(1, rate));
      break;
    case fn::kTaxDed:
    case fn::kTaxDed2:
      v = CheckedDiv(x, CheckedAdd(1, rate));
      break;
    case fn::kTaxIncTax:
    case fn::kTaxIncTax2:
      v = CheckedMul(x, rate);
      break;
    default:
      v = CheckedSub(x, CheckedDiv(x, CheckedAdd(1, rate)));
      break;
  }
  return ctx.roundResult ? ctx.roundResult(v) : v;
}

// sin and cos of an angle. In degrees, gradians and turns the angle is first reduced to
// one turn (exactly), and the angles whose values users know (multiples of 45°, and of
// 30° in degrees) give those values exactly: sin 30° is 0.5, cos 90° is 0, tan 45° is 1.
struct SinCos {
  Value s, c;
  bool exact = true;
  Value rad = 0;  // the reduced angle in radians when not exact
};
SinCos AngleSinCos(Value x, TAngleUnit unit) {
  if (unit != TAngleUnit::Rad && std::isfinite(x)) {
    const Value turn = unit == TAngleUnit::Deg ? 360 : unit == TAngleUnit::Grad ? 400 : 1;
    Value r = std::fmod(x, turn);
    if (r < 0) r += turn;
    if (r >= turn) r = 0;
    const Value eighth = turn / 8;
    const Value k8 = r / eighth;
    if (k8 == std::trunc(k8) && k8 * eighth == r) {
      const Value half = std::sqrt(0.5L);
      switch (static_cast<int>(k8)) {
        case 0:
          return {0, 1};
        case 1:
          return {half, half};
        case 2:
          return {1, 0};
        case 3:
          return {half, -half};
        case 4:
          return {0, -1};
        case 5:
          return {-half, -half};
        case 6:
          return {-1, 0};
        default:
          return {-half, half};
      }
    }
    if (unit == TAngleUnit::Deg && r == std::trunc(r) && std::fmod(r, 30) == 0) {
      const Value root3 = std::sqrt(3.0L) / 2;
      switch (static_cast<int>(r) / 30) {
        case 1:
          return {0.5L, root3};
        case 2:
          return {root3, 0.5L};
        case 4:
          return {root3, -0.5L};
        case 5:
          return {0.5L, -root3};
        case 7:
          return {-0.5L, -root3};
        case 8:
          return {-root3, -0.5L};
        case 10:
          return {-root3, 0.5L};
        default:
          return {-0.5L, root3};
      }
    }
    x = r;
  }
  const Value rad = CheckResult(AngleUnitToRad(x, unit));
  return {std::sin(rad), std::cos(rad), false, rad};
}

}  // namespace

Value AngleUnitToRad(Value angle, TAngleUnit unit) {
  switch (unit) {
    case TAngleUnit::Cycle:
      return angle * kTwoPi;
    case TAngleUnit::Deg:
      return angle * 0.017453292519943295769L;
    case TAngleUnit::Grad:
      return angle * 0.015707963267948966192L;
    case TAngleUnit::Rad:
      break;
  }
  return angle;
}

Value RadToAngleUnit(Value rad, TAngleUnit unit) {
  switch (unit) {
    case TAngleUnit::Cycle:
      return rad / kTwoPi;
    case TAngleUnit::Deg:
      return rad * 57.295779513082320877L;
    case TAngleUnit::Grad:
      return rad * 63.661977236758134305L;
    case TAngleUnit::Rad:
      break;
  }
  return rad;
}

Value DegToDMS(Value x, int precision, const NumberLocale& loc) {
  // A missing operand (NaN) stays missing rather than becoming a text to read back.
  if (std::isnan(x) || std::fabs(x) > PowerOfTen(precision) - 1) return x;
  // The digit layout has no room for a sign; a negative angle is the mirror image.
  if (x < 0) return -DegToDMS(-x, precision, loc);
  const Value a = StrToFloat(FormatGeneral(x, 15, loc), loc);
  // Rounded to 15 digits an angle just below the limit reaches it: too large as well.
  if (a > PowerOfTen(precision) - 1) return x;
  Value degrees = std::trunc(a);
  const Value minutes = DecimalCalc(DecimalOp::Multiply, a - degrees, 60);
  Value m = std::trunc(minutes);
  Value s = RoundDecimalHalfEven(DecimalCalc(DecimalOp::Multiply, minutes - m, 60), 10);
  if (s == 60) {
    s = 0;
    m += 1;
  }
  if (m == 60) {
    m = 0;
    degrees += 1;
  }
  // Seconds as SS followed by their decimals, without a separator between them.
  std::string seconds = FormatFixed(s, 18, 10, loc);
  const size_t sep = seconds.find(loc.decimalSep);
  std::string fraction = seconds.substr(sep + loc.decimalSep.size());
  seconds.resize(sep);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (seconds.size() < 2) seconds.insert(0, "0");
  const auto mm = static_cast<int>(m);
  const std::string text = FormatFixed(degrees, 18, 0, loc) + loc.decimalSep +
                           static_cast<char>('0' + mm / 10) + static_cast<char>('0' + mm % 10) +
                           seconds + fraction;
  return StrToFloat(text, loc);
}

Value DMSToDeg(Value x, int precision, const NumberLocale& loc) {
  if (std::fabs(x) > PowerOfTen(precision) - 1) return x;
  if (x < 0) return -DMSToDeg(-x, precision, loc);
  // Too small for minutes: the digits are seconds.
  if (x < 0.01L) return x * 10000 / 60 / 60;
  const std::string s = FormatFixed(x, 18, 18, loc);
  const size_t sep = s.find(loc.decimalSep);
  if (sep == std::string::npos) return x;
  const std::string digits = s.substr(sep + loc.decimalSep.size());
  if (digits.size() < 4) return x;
  // Degrees from the text too, so a value a hair below a whole degree counts as that degree.
  const Value d = StrToFloat(s.substr(0, sep), loc);
  const Value m = StrToFloat(digits.substr(0, 2), loc);
  const Value sec = StrToFloat(digits.substr(2, 2) + loc.decimalSep + digits.substr(4), loc);
  return m / 60 + d + sec / 3600;
}

// Integer and fractional part taken from the value's 18-digit decimal text, so that
// 10000000000.6 splits into 10000000000 and 0.6 rather than a binary remainder.
static std::pair<Value, Value> SplitDecimal(Value x, const NumberLocale& loc) {
  CheckResult(x);
  const std::string text = FormatGeneral(x, 18, loc);
  if (text.find('E') != std::string::npos) {
    // Exponent form: either a whole number too large for fixed notation or a tiny fraction.
    return std::fabs(x) >= 1 ? std::pair<Value, Value>{x, 0} : std::pair<Value, Value>{0, x};
  }
  const size_t p = text.find(loc.decimalSep);
  if (p == std::string::npos) return {x, 0};
  const bool neg = text[0] == '-';
  const Value whole = StrToFloat(text.substr(0, p), loc);
  const Value frac = StrToFloat("0" + text.substr(p), loc);
  return {whole, neg ? -frac : frac};
}

Value FunctionCalc(int code, Value x, const FunctionContext& ctx) {
  const auto angle = [&](Value r) { return RadToAngleUnit(r, ctx.angleUnit); };
  // The inverse hyperbolic functions come from the library rather than from their
  // logarithm forms, which lose most digits to cancellation near 0 and ±∞.
  switch (code) {
    case fn::kPlusMinus:
      return -x;
    case fn::kArcCot:
      return angle(IsZero(x) ? kPi / 2 : std::atan(Recip(x)));
    case fn::kArcCotH:
      if (IsOne(x)) return kInf;
      if (IsOne(-x)) return -kInf;
      if (!(std::fabs(x) > 1)) throw InvalidOpFault();
      return CheckResult(std::atanh(1 / x));
    case fn::kArcCsc:
      return angle(IsZero(x) ? kInf : CheckResult(std::asin(Recip(x))));
    case fn::kArcCscH:
      return IsZero(x) ? kInf : CheckResult(std::asinh(Recip(x)));
    case fn::kArcSec:
      return angle(IsZero(x) ? kInf : CheckResult(std::acos(Recip(x))));
    case fn::kArcSecH:
      if (IsZero(x)) return kInf;
      if (IsOne(x)) return 0;
      return CheckResult(std::acosh(Recip(x)));
    case fn::kCot: {
      const SinCos a = AngleSinCos(x, ctx.angleUnit);
      if (!a.exact) return Recip(std::tan(a.rad));
      return a.c == 0 ? 0 : CheckedDiv(a.c, a.s);
    }
    case fn::kCotH:
      return Recip(CheckResult(std::tanh(x)));
    case fn::kCsc:
      return Recip(AngleSinCos(x, ctx.angleUnit).s);
    case fn::kCscH:
      return Recip(CheckResult(std::sinh(x)));
    case fn::kSec:
      return Recip(AngleSinCos(x, ctx.angleUnit).c);
    case fn::kSecH:
      return Recip(CheckResult(std::cosh(x)));
    case fn::kSqrt:
      return Sqrt(x);
    case fn::kSin:
      return AngleSinCos(x, ctx.angleUnit).s;
    case fn::kCos:
      return AngleSinCos(x, ctx.angleUnit).c;
    case fn::kTan: {
      const SinCos a = AngleSinCos(x, ctx.angleUnit);
      if (!a.exact) return std::tan(a.rad);
      return a.s == 0 ? 0 : CheckedDiv(a.s, a.c);
    }
    case fn::kArcSin:
      return angle(CheckResult(std::asin(x)));
    case fn::kArcCos:
      return angle(CheckResult(std::acos(x)));
    case fn::kArcTan:
      return angle(CheckResult(std::atan(x)));
    case fn::kSinh:
      return CheckResult(std::sinh(x));
    case fn::kCosh:
      return CheckResult(std::cosh(x));
    case fn::kTanh:
      return CheckResult(std::tanh(x));
    case fn::kArcSinh:
      return CheckResult(std::asinh(x));
    case fn::kArcCosh:
      return CheckResult(std::acosh(x));
    case fn::kArcTanh:
      if (IsOne(x)) return kInf;
      if (IsOne(-x)) return -kInf;
      return CheckResult(std::atanh(x));
    case fn::kLn:
      return std::log(CheckLogArgument(x));
    case fn::kLog:
      return std::log10(CheckLogArgument(x));
    case fn::kLog2:
      return std::log2(CheckLogArgument(x));
    case fn::kInt:
      return SplitDecimal(x, ctx.locale).first;
    case fn::kFrac:
      return SplitDecimal(x, ctx.locale).second;
    case fn::kExp:
      return CheckResult(std::exp(x));
    case fn::kTenPower:
      // A whole power of ten is the value of its text "1En", rounded once; repeated
      // squaring rounds at every step (10^2000 came out as 9.99…E1999).
      if (x == std::trunc(x) && std::fabs(x) <= 5000) {
        if (x > 4932) throw OverflowFault();
        Value p = 0;
        if (TryStrToFloat("1E" + std::to_string(static_cast<int>(x)), p)) return p;
        return 0;  // below the smallest value
      }
      return PowerCalc(10, x);
    case fn::kTwoPower:
      return PowerCalc(2, x);
    case fn::kPi:
      return kPi;
    case fn::kTwoPi:
      return kTwoPi;
    case fn::kFact:
      return Factorial(x);
    case fn::kSqr:
      return CheckedMul(x, x);
    case fn::kReciprocal:
      return Recip(x);
    case fn::kRandom:
      return std::ldexp(static_cast<Value>(ctx.random32 ? ctx.random32() : FallbackRandom()), -32);
    case fn::kDegToDMS:
      return DegToDMS(x, ctx.precision, ctx.locale);
    case fn::kDMSToDeg:
      return DMSToDeg(x, ctx.precision, ctx.locale);
    case fn::kTaxInc:
    case fn::kTaxDed:
    case fn::kTaxIncTax:
    case fn::kTaxDedTax:
    case fn::kTaxInc2:
    case fn::kTaxDed2:
    case fn::kTaxIncTax2:
    case fn::kTaxDedTax2:
      return Tax(code, x, ctx);
    case fn::kAns:
      return ctx.ans;
    case fn::kDat:
      return x;
    case fn::kOriginal:
      return ctx.originalValue;
    default:
      return NaNValue();
  }
}

}  // namespace kobarin
