#include "Arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Faults.h"
#include "FloatOps.h"
#include "NumberFormat.h"

namespace kobarin {
namespace {

using u128 = unsigned __int128;

// 10^k for k = 0 … 38, all of which fit in 128 bits.
constexpr std::array<u128, 39> kPow10Wide = [] {
  std::array<u128, 39> t{};
  u128 p = 1;
  for (auto& e : t) {
    e = p;
    p *= 10;
  }
  return t;
}();

int DigitCount(std::uint64_t v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// An operand as DecimalCalc sees it: its 18-digit general text, "-0.0125" as 125 with four
// decimals. Taken from the digits, which are the text's.
struct DecimalText {
  bool exponent = false;  // the text has an exponent (or the value is no number)
  int decimals = 0;
  std::uint64_t coefficient = 0;  // the text's digits as one integer, below 10^18
};

// The result's digits, when it is the value of a decimal of at most 18 digits.
struct ResultDigits {
  DecimalDigits* digits;
  bool* known;
  // (-)q × 10^s, q below 10^19.
  void Set(bool negative, std::uint64_t q, int s) const {
    if (!known) return;
    *known = true;
    *digits = DecimalDigits{};
    if (q == 0) return;
    int count = DigitCount(q);
    const int exp = count + s;
    while (q % 10 == 0) {
      q /= 10;
      --count;
    }
    *digits = {negative, q, count, exp};
  }
};

DecimalText Describe(Value v, const DecimalDigits* known) {
  DecimalText d;
  if (!std::isfinite(v)) {
    d.exponent = true;
    return d;
  }
  const DecimalDigits g = known ? *known : Digits18(v);
  if (g.count == 0) return d;  // "0"
  if (g.exp > 18 || g.exp < -4) {
    d.exponent = true;
    return d;
  }
  // The integer part is written out in full, so the digits there count as well.
  d.decimals = std::max(0, g.count - g.exp);
  d.coefficient = g.coefficient;
  for (int i = g.count; i < g.exp; ++i) d.coefficient *= 10;
  return d;
}

// |X| mod |Y| with the sign of Y, computed on the digits of both texts. The fraction
// of the 18-digit quotient times Y would lose the remainder's digits to a large
// quotient, and a quotient below 0.00001 has no fixed fraction to take.
Value DecimalRemainder(Value x, Value y, const DecimalText& tx, const DecimalText& ty,
                       const ResultDigits& out) {
  if (y == 0) return CheckedDiv(x, y);
  const int h = std::max(tx.decimals, ty.decimals);
  const std::uint64_t a = tx.coefficient;  // both below 10^18
  const std::uint64_t b = ty.coefficient;
  std::uint64_t r;
  if (ty.decimals == h) {
    // Scale X to Y's decimals a digit at a time, reducing as it goes.
    r = a % b;
    for (int i = tx.decimals; i < h; ++i) r = r * 10 % b;
  } else {
    // Scale Y to X's decimals; once it exceeds X the remainder is X itself.
    std::uint64_t m = b;
    for (int i = ty.decimals; i < h && m <= a; ++i) m *= 10;
    r = a % m;
  }
  out.Set(y < 0, r, -h);
  if (r == 0) return 0;
  const Value v = static_cast<Value>(r) / PowerOfTen(h);
  return y < 0 ? -v : v;
}

// The exact quotient num/den × 10^scale (num, den > 0, the quotient's first digit in the
// place 10^(exp - 1)) rounded to `keep` significant digits, ties to the even digit, and
// read back; +0 when nothing is kept.
Value RoundQuotientHalfEven(std::uint64_t num, std::uint64_t den, int scale, int exp, int keep,
                            bool negative, const ResultDigits& out) {
  out.Set(negative, 0, 0);
  if (keep < 0) return 0;
  // q = num/den × 10^(scale - exp + keep), below 10^keep <= 10^18.
  const int s = scale - exp + keep;
  if (s <= 0 && -s <= 19) {
    const u128 wide = static_cast<u128>(den) * kPow10Wide[-s];
    if (wide >> 64 == 0) {
      // The same in 64 bits, as when digits are cut off a coefficient.
      const auto d64 = static_cast<std::uint64_t>(wide);
      std::uint64_t q = num / d64;
      const std::uint64_t rest = num % d64;
      if (rest > d64 - rest || (rest == d64 - rest && (q & 1))) ++q;
      out.Set(negative, q, exp - keep);
      if (q == 0) return 0;
      return DecimalToValue(negative, q, exp - keep);
    }
  }
  u128 n = num, d = den;
  if (s >= 0) {
    n *= kPow10Wide[s];  // below 10^18 × den
  } else {
    if (-s > 38 || d > ~static_cast<u128>(0) / kPow10Wide[-s]) return 0;
    d *= kPow10Wide[-s];
  }
  std::uint64_t q = static_cast<std::uint64_t>(n / d);
  const u128 rest = n % d;
  // Compared with half of d without halving it: rest against d - rest.
  if (rest > d - rest || (rest == d - rest && (q & 1))) ++q;
  out.Set(negative, q, exp - keep);
  if (q == 0) return 0;
  return DecimalToValue(negative, q, exp - keep);
}

// X ÷ Y on the digits of both texts, rounded once, ties to even, to 18 decimals and 18
// significant digits. The binary quotient's own 18-digit text would round twice (1 ÷ 892
// ended in …856, not …857) and decide near-ties by its last bit.
Value DecimalQuotient(const DecimalText& tx, const DecimalText& ty, bool negative,
                      const ResultDigits& out) {
  const std::uint64_t a = tx.coefficient;  // both below 10^18
  const std::uint64_t b = ty.coefficient;
  out.Set(false, 0, 0);
  if (a == 0) return 0;
  // a/b lies in [10^j, 10^(j+1)) or in [10^(j-1), 10^j).
  const int j = DigitCount(a) - DigitCount(b);
  const bool upper = j >= 0 ? static_cast<u128>(a) >= static_cast<u128>(b) * kPow10Wide[j]
                            : static_cast<u128>(a) * kPow10Wide[-j] >= b;
  const int scale = ty.decimals - tx.decimals;
  // The quotient is 0.d1d2… × 10^exp.
  const int exp = (upper ? j + 1 : j) + scale;
  return RoundQuotientHalfEven(a, b, scale, exp, std::min(18, exp + 18), negative, out);
}

// v rounded to h decimals, ties to the even digit, on the digits of its 18-digit text.
Value RoundTextHalfEven(Value v, int h, const ResultDigits& out) {
  out.Set(false, 0, 0);
  if (!std::isfinite(v)) return 0;  // "NAN" and "INF" have no digits
  const DecimalDigits d = Digits18(v);
  if (d.count == 0) return 0;
  const int keep = d.exp + h;
  if (keep >= d.count) {
    out.Set(d.negative, d.coefficient, d.exp - d.count);
    return DecimalToValue(d.negative, d.coefficient, d.exp - d.count);
  }
  return RoundQuotientHalfEven(d.coefficient, 1, d.exp - d.count, d.exp, keep, d.negative, out);
}

Value PlainCalc(DecimalOp op, Value x, Value y) {
  switch (op) {
    case DecimalOp::Add:
      return CheckedAdd(x, y);
    case DecimalOp::Subtract:
      return CheckedSub(x, y);
    case DecimalOp::Multiply:
      return CheckedMul(x, y);
    case DecimalOp::Divide:
      return CheckedDiv(x, y);
    case DecimalOp::Remainder: {
      const Value q = CheckedDiv(x, y);
      return CheckedMul(y, q - std::trunc(q));
    }
  }
  return NaNValue();
}

Value Ln(Value x) {
  if (x == 0) throw DivByZeroFault();
  if (!(x > 0)) throw InvalidOpFault();
  return CheckResult(std::log(x));
}

// Truncation toward zero into [lo, hi]; out of range is an invalid operation.
std::int64_t TruncInt(Value v, Value lo, Value hi) {
  const Value t = std::trunc(v);
  if (!(t >= lo && t <= hi)) throw InvalidOpFault();
  return static_cast<std::int64_t>(t);
}

std::int64_t TruncInt64(Value v) {
  return TruncInt(v, -0x1p63L, 0x1p63L - 1);
}

// A whole number of any size, for counts whose exact value users know: products and
// quotients are exact, and only the final conversion rounds (once, to nearest even).
class BigCount {
 public:
  BigCount() : words_{1} {}
  void Multiply(std::uint64_t f) {
    unsigned __int128 carry = 0;
    for (std::uint32_t& w : words_) {
      carry += static_cast<unsigned __int128>(w) * f;
      w = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    while (carry != 0) {
      words_.push_back(static_cast<std::uint32_t>(carry));
      carry >>= 32;
    }
    // Past the extended range there is nothing left to count exactly.
    if (Bits() > 16384) throw OverflowFault();
  }
  // Divides by d, which must divide the number exactly.
  void DivideExact(std::uint64_t d) {
    unsigned __int128 rest = 0;
    for (size_t i = words_.size(); i-- > 0;) {
      rest = (rest << 32) | words_[i];
      words_[i] = static_cast<std::uint32_t>(rest / d);
      rest %= d;
    }
    while (words_.size() > 1 && words_.back() == 0) words_.pop_back();
  }
  int Bits() const {
    const std::uint32_t top = words_.back();
    int b = 0;
    while (b < 32 && (top >> b) != 0) ++b;
    return static_cast<int>(words_.size() - 1) * 32 + b;
  }
  bool Bit(int i) const { return (words_[i / 32] >> (i % 32)) & 1; }
  Value ToValue() const {
    const int bits = Bits();
    if (bits <= 64) {
      std::uint64_t m = 0;
      for (int i = bits - 1; i >= 0; --i) m = (m << 1) | (Bit(i) ? 1 : 0);
      return static_cast<Value>(m);
    }
    // The top 64 bits, then round to nearest, ties to even, on what lies below.
    const int low = bits - 64;
    std::uint64_t m = 0;
    for (int i = bits - 1; i >= low; --i) m = (m << 1) | (Bit(i) ? 1 : 0);
    const bool half = Bit(low - 1);
    bool sticky = false;
    for (int i = 0; i < low - 1 && !sticky; ++i) sticky = Bit(i);
    int exp = low;
    if (half && (sticky || (m & 1))) {
      if (++m == 0) {
        m = 1ULL << 63;
        ++exp;
      }
    }
    return CheckResult(std::ldexp(static_cast<Value>(m), exp));
  }

 private:
  std::vector<std::uint32_t> words_;  // least significant first
};

}  // namespace

Value DecimalCalc(DecimalOp op, Value x, Value y) {
  return DecimalCalc(op, x, y, nullptr, nullptr, nullptr, nullptr);
}

Value DecimalCalc(DecimalOp op, Value x, Value y, const DecimalDigits* dx, const DecimalDigits* dy,
                  DecimalDigits* digits, bool* known) {
  if (known) *known = false;
  const DecimalText tx = Describe(x, dx);
  const DecimalText ty = Describe(y, dy);
  if (tx.exponent || ty.exponent) return PlainCalc(op, x, y);
  // Every result below is a decimal of at most 18 digits, read once.
  const ResultDigits out{digits, known};

  // The plain result is within a fraction of a unit in the 18th digit of the decimal
  // one, so its 18-digit text, rounded to the decimals the exact result can have, is
  // the exact result whenever that fits. Rounding the binary value scaled by 10^h
  // instead would turn decimal ties into coin tosses and drop digits beyond 2^64.
  Value r = 0;
  int h = 0;
  switch (op) {
    case DecimalOp::Add:
      r = x + y;
      h = std::max(tx.decimals, ty.decimals);
      break;
    case DecimalOp::Subtract:
      r = x - y;
      h = std::max(tx.decimals, ty.decimals);
      break;
    case DecimalOp::Multiply:
      r = x * y;
      h = std::min(tx.decimals + ty.decimals, 18);
      break;
    case DecimalOp::Divide:
      if (y == 0) return CheckedDiv(x, y);
      return DecimalQuotient(tx, ty, (x < 0) != (y < 0), out);
    case DecimalOp::Remainder:
      return DecimalRemainder(x, y, tx, ty, out);
  }
  return RoundTextHalfEven(r, h, out);
}

Value PowerCalc(Value x, Value y) {
  if (y == std::trunc(y) && std::fabs(y) <= 2147483647) {
    auto n = static_cast<std::uint32_t>(std::fabs(y));
    Value result = 1;
    Value square = x;
    while (n != 0) {
      if (n & 1) result = CheckedMul(result, square);
      n >>= 1;
      if (n != 0) square = CheckedMul(square, square);
    }
    return y < 0 ? CheckedDiv(1, result) : result;
  }
  if (x == 0) return 0;
  if (x < 0) throw InvalidOpFault();
  return CheckResult(std::pow(x, y));
}

Value RootCalc(Value x, Value y) {
  return PowerCalc(x, CheckedDiv(1, y));
}

Value PermutationCalc(Value n, Value r) {
  const std::int64_t ni = TruncInt64(n);
  const std::int64_t ri = TruncInt64(r);
  if (ni < ri || ni < 0 || ri < 0) throw InvalidOpFault();
  // Every factor but the last is at least 2, so a long run overflows early.
  BigCount p;
  for (std::int64_t k = ri; k >= 1; --k) p.Multiply(static_cast<std::uint64_t>(ni - k + 1));
  return p.ToValue();
}

Value CombinationCalc(Value n, Value r) {
  const std::int64_t ni = TruncInt64(n);
  const std::int64_t ri = TruncInt64(r);
  if (ni < ri || ni < 0 || ri < 0) throw InvalidOpFault();
  // C(n-k+i, i) for i = 1 … k is whole at every step and grows at least twofold.
  const std::int64_t k = std::min(ri, ni - ri);
  BigCount c;
  for (std::int64_t i = 1; i <= k; ++i) {
    c.Multiply(static_cast<std::uint64_t>(ni - k + i));
    c.DivideExact(static_cast<std::uint64_t>(i));
  }
  return c.ToValue();
}

Value Factorial(Value x) {
  // Whole numbers have an exact product; the rest, and the poles, go to Γ.
  if (x >= 0 && x == std::trunc(x) && x <= 2000) {
    BigCount p;
    for (auto i = static_cast<std::uint64_t>(x); i > 1; --i) p.Multiply(i);
    return p.ToValue();
  }
  return Gamma(x + 1);
}

Value RepeatedCombinationCalc(Value n, Value r) {
  const std::int64_t ni = TruncInt(n, -0x1p31L, 0x1p31L - 1);
  const std::int64_t ri = TruncInt(r, -0x1p31L, 0x1p31L - 1);
  return CombinationCalc(static_cast<Value>(ni + ri - 1), static_cast<Value>(ri));
}

Value LogNCalc(Value x, Value y) {
  return CheckedDiv(Ln(y), Ln(x));
}

Value LnGamma(Value x) {
  // Below zero the shift loop would not end (and the series does not apply).
  if (!(x >= 0)) throw InvalidOpFault();
  Value c = 1;
  while (x < 8) {
    c *= x;
    x += 1;
  }
  const Value h = 1 / (x * x);
  Value s = -3617.0L / 122400;
  s = s * h + 1.0L / 156;
  s = s * h - 691.0L / 360360;
  s = s * h + 1.0L / 1188;
  s = s * h - 1.0L / 1680;
  s = s * h + 1.0L / 1260;
  s = s * h - 1.0L / 360;
  s = s * h + 1.0L / 12;
  return CheckResult(0.5L * std::log(kTwoPi) + s / x - Ln(c) - x + (x - 0.5L) * std::log(x));
}

Value Gamma(Value x) {
  if (x >= 0) return CheckResult(std::exp(LnGamma(x)));
  // The poles: sin(πx) would not be exactly zero there and give a huge number.
  if (x == std::trunc(x)) throw DivByZeroFault();
  const Value g = CheckResult(std::exp(LnGamma(1 - x)));
  return CheckedDiv(kPi, CheckedMul(std::sin(kPi * x), g));
}

}  // namespace kobarin
