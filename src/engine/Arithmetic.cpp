#include "Arithmetic.h"

#include <algorithm>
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

// An operand as DecimalCalc sees it: its 18-digit general text.
struct DecimalText {
  std::string text;
  bool exponent = false;
  int decimals = 0;
};

DecimalText Describe(Value v) {
  DecimalText d{FormatGeneral(v, 18)};
  d.exponent = !std::isfinite(v) || d.text.find('E') != std::string::npos;
  if (const size_t sep = d.text.find('.'); sep != std::string::npos)
    d.decimals = static_cast<int>(d.text.size() - sep - 1);
  return d;
}

// The digits of a fixed-notation text as one integer: "-0.0125" gives 125.
std::uint64_t Coefficient(const std::string& text) {
  std::uint64_t c = 0;
  for (const char ch : text)
    if (ch >= '0' && ch <= '9') c = c * 10 + static_cast<std::uint64_t>(ch - '0');
  return c;
}

// |X| mod |Y| with the sign of Y, computed on the digits of both texts. The fraction
// of the 18-digit quotient times Y would lose the remainder's digits to a large
// quotient, and a quotient below 0.00001 has no fixed fraction to take.
Value DecimalRemainder(Value x, Value y, const DecimalText& tx, const DecimalText& ty) {
  if (y == 0) return CheckedDiv(x, y);
  const int h = std::max(tx.decimals, ty.decimals);
  const std::uint64_t a = Coefficient(tx.text);  // both below 10^18
  const std::uint64_t b = Coefficient(ty.text);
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
  if (r == 0) return 0;
  const Value v = static_cast<Value>(r) / PowerOfTen(h);
  return y < 0 ? -v : v;
}

// 0.digits × 10^exp (no leading zeros; `sticky` when nonzero digits follow them) rounded
// to `keep` digits, ties to the even digit, and read back.
Value RoundDigitsHalfEven(std::string digits, int exp, bool sticky, int keep, bool negative) {
  if (keep < static_cast<int>(digits.size()) || sticky) {
    bool up = false;
    if (keep >= 0 && keep < static_cast<int>(digits.size())) {
      const char next = digits[keep];
      const bool rest = sticky || digits.find_first_not_of('0', keep + 1) != std::string::npos;
      const bool odd = keep > 0 && (digits[keep - 1] - '0') % 2 != 0;
      up = next > '5' || (next == '5' && (rest || odd));
    }
    digits.resize(std::min(digits.size(), static_cast<size_t>(std::max(keep, 0))));
    if (up) {
      int i = static_cast<int>(digits.size()) - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        digits.insert(0, "1");
        ++exp;
      } else {
        ++digits[i];
      }
    }
  }
  if (digits.find_first_not_of('0') == std::string::npos) return 0;
  return StrToFloat((negative ? "-0." : "0.") + digits + "E" + std::to_string(exp));
}

// X ÷ Y on the digits of both texts, rounded once, ties to even, to 18 decimals and 18
// significant digits. The binary quotient's own 18-digit text would round twice (1 ÷ 892
// ended in …856, not …857) and decide near-ties by its last bit.
Value DecimalQuotient(const DecimalText& tx, const DecimalText& ty, bool negative) {
  const std::uint64_t a = Coefficient(tx.text);  // both below 10^18
  const std::uint64_t b = Coefficient(ty.text);
  if (a == 0) return 0;
  std::string digits = std::to_string(a / b);
  int point = static_cast<int>(digits.size());
  std::uint64_t r = a % b;
  // Enough digits for 18 significant ones after up to 18 leading zeros, and a guard digit.
  for (int i = 0; i < 40 && r != 0; ++i) {
    r *= 10;  // below 10^19, within 64 bits
    digits += static_cast<char>('0' + r / b);
    r %= b;
  }
  const size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  digits.erase(0, lead);
  point -= static_cast<int>(lead);
  // The quotient is 0.digits × 10^exp.
  const int exp = point + ty.decimals - tx.decimals;
  return RoundDigitsHalfEven(std::move(digits), exp, r != 0, std::min(18, exp + 18), negative);
}

// v rounded to h decimals, ties to the even digit, on the digits of its 18-digit text.
Value RoundTextHalfEven(Value v, int h) {
  const std::string s = FormatGeneral(v, 18);
  // As 0.digits × 10^exp.
  std::string digits;
  int point = -1;
  int exp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digits += s[i];
    } else if (s[i] == '.') {
      point = static_cast<int>(digits.size());
    } else if (s[i] == 'E') {
      exp = std::stoi(s.substr(i + 1));
      break;
    }
  }
  exp += point < 0 ? static_cast<int>(digits.size()) : point;
  const size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  digits.erase(0, lead);
  exp -= static_cast<int>(lead);
  return RoundDigitsHalfEven(std::move(digits), exp, false, exp + h, s[0] == '-');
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
  const DecimalText tx = Describe(x);
  const DecimalText ty = Describe(y);
  if (tx.exponent || ty.exponent) return PlainCalc(op, x, y);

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
      return DecimalQuotient(tx, ty, (x < 0) != (y < 0));
    case DecimalOp::Remainder:
      return DecimalRemainder(x, y, tx, ty);
  }
  return RoundTextHalfEven(r, h);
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
