#include "NumberFormat.h"

#include <locale.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Faults.h"

namespace kobarin {
namespace {

// 10^k for k = 0 … 27, exact in extended precision (5^27 < 2^64).
constexpr std::array<Value, 28> kExactPow10 = [] {
  std::array<Value, 28> t{};
  Value p = 1;
  for (auto& e : t) {
    e = p;
    p *= 10;
  }
  return t;
}();

// A value as decimal digits: (-)0.d1d2d3… × 10^exp, no trailing zeros in digits.
// Zero has no digits. At most 18 digits and one more from a carry, kept in place: the
// texts of every value shown are made from these, so they must cost no allocation.
struct Decimal {
  bool neg = false;
  int exp = 0;
  int n = 0;
  char digits[20];

  bool empty() const { return n == 0; }
  char back() const { return digits[n - 1]; }
  void pop_back() { --n; }
  std::string_view view() const { return {digits, static_cast<size_t>(n)}; }
};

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

// The 64-bit mantissa m and the exponent e of a finite nonzero extended value
// a = m / 2^64 × 2^e, as frexp and ldexp(…, 64) give them, read from its bits.
void Unpack(Value a, std::uint64_t& m, int& e) {
  static_assert(sizeof(Value) >= 10 && std::numeric_limits<Value>::max_exponent == 16384,
                "the x87 extended format");
  unsigned char bytes[sizeof(Value)];
  std::memcpy(bytes, &a, sizeof a);
  std::memcpy(&m, bytes, 8);
  std::uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  e = (top & 0x7FFF) - 16382;
}

// 18 significant digits of a in [1e-5, 1e18), correctly rounded (ties to even), with
// integer arithmetic: a = m·2^e exactly, so digits = round(m·10^k / 2^-e). Most
// calculator values take this path; it is many times faster than printf.
bool FastDigits(Value a, std::uint64_t& digits, int& exp10) {
  if (!(a >= 1e-5L && a < 1e18L)) return false;
  std::uint64_t m;
  int e2;
  Unpack(a, m, e2);           // a = m / 2^64 × 2^e2, m with its top bit set (a is normal)
  const int shift = 64 - e2;  // a = m / 2^shift
  if (shift <= 0 || shift >= 128) return false;
  static constexpr std::uint64_t kP17 = 100000000000000000ULL;
  static constexpr std::uint64_t kP18 = 1000000000000000000ULL;
  if (shift < 64 && (m & ((std::uint64_t{1} << shift) - 1)) == 0) {
    // A whole number: its digits are exact.
    std::uint64_t whole = m >> shift;
    int n = 1;
    for (std::uint64_t t = whole; t >= 10; t /= 10) ++n;
    for (int i = n; i < 18; ++i) whole *= 10;
    digits = whole;
    exp10 = n;
    return true;
  }
  // floor(log10(2^(e2 - 1))): the decimal exponent of a, or one below it.
  int k = 17 - ((e2 - 1) * 78913 >> 18);
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (k < 0 || k > 27) return false;
    const u128 p10 = kPow10Wide[k];
    // N = m·10^k in 192 bits, w2:w1:w0.
    const u128 lo = static_cast<u128>(m) * static_cast<std::uint64_t>(p10);
    const u128 hi = static_cast<u128>(m) * static_cast<std::uint64_t>(p10 >> 64);
    const std::uint64_t w0 = static_cast<std::uint64_t>(lo);
    const u128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
    const std::uint64_t w1 = static_cast<std::uint64_t>(mid);
    const std::uint64_t w2 = static_cast<std::uint64_t>((mid >> 64) + (hi >> 64));
    // q = N >> shift, with the bits shifted out kept for the rounding.
    u128 q, rest;
    if (shift >= 64) {
      const int sh = shift - 64;
      const u128 top = (static_cast<u128>(w2) << 64) | w1;
      q = top >> sh;
      rest = ((top & ((static_cast<u128>(1) << sh) - 1)) << 64) | w0;
    } else {
      if (w2 != 0) {
        --k;
        continue;
      }
      q = (static_cast<u128>(w1) << (64 - shift)) | (w0 >> shift);
      rest = w0 & ((1ULL << shift) - 1);
    }
    const u128 half = static_cast<u128>(1) << (shift - 1);
    if (q >= kP18) {
      --k;
      continue;
    }
    if (q < kP17) {
      ++k;
      continue;
    }
    if (rest > half || (rest == half && (q & 1))) ++q;
    if (q == kP18) {
      q = kP17;
      --k;
    }
    digits = static_cast<std::uint64_t>(q);
    exp10 = 18 - k;
    return true;
  }
  return false;
}

// Takes the trailing zeros off q (nonzero, below 10^19), counting the digits left.
void StripZeros(std::uint64_t& q, int& count) {
  if (q % 10000000000000000ULL == 0) {
    q /= 10000000000000000ULL;
    count -= 16;
  }
  if (q % 100000000 == 0) {
    q /= 100000000;
    count -= 8;
  }
  if (q % 10000 == 0) {
    q /= 10000;
    count -= 4;
  }
  if (q % 100 == 0) {
    q /= 100;
    count -= 2;
  }
  if (q % 10 == 0) {
    q /= 10;
    count -= 1;
  }
}

// The value's 18 significant digits, correctly rounded.
Decimal Decompose(Value v) {
  Decimal d;
  if (v == 0) return d;
  d.neg = std::signbit(v);
  std::uint64_t fast;
  if (FastDigits(std::fabs(v), fast, d.exp)) {
    int len = 18;
    StripZeros(fast, len);
    for (int i = len; i-- > 0; fast /= 10) d.digits[i] = static_cast<char>('0' + fast % 10);
    d.n = len;
    return d;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
  const std::string_view s(buf, res.ptr - buf);
  // d.ddddddddddddddddde±x
  const size_t e = s.find('e');
  d.digits[d.n++] = s[0];
  for (size_t i = 2; i < e; ++i) d.digits[d.n++] = s[i];
  int x = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), x);
  d.exp = x + 1;
  while (!d.empty() && d.back() == '0') d.pop_back();
  return d;
}

void Normalize(Decimal& d) {
  while (!d.empty() && d.back() == '0') d.pop_back();
  if (d.empty()) {
    d.neg = false;
    d.exp = 0;
  }
}

// Adds one unit in the last place of the kept digits (which may be none).
void Increment(Decimal& d, int keep) {
  if (keep <= 0) {
    // Nothing kept: the unit itself is 10^(exp - keep - 1) … expressed as a single digit.
    d.exp = d.exp - keep + 1;
    d.digits[0] = '1';
    d.n = 1;
    return;
  }
  d.n = keep;  // only called with fewer digits kept than there are
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i < 0) {
    std::memmove(d.digits + 1, d.digits, keep);
    d.digits[0] = '1';
    ++d.n;
    ++d.exp;
  } else {
    ++d.digits[i];
  }
}

enum class Rule { Cut, Up, HalfUp, HalfEven };

// Keeps `keep` significant digits (keep may be zero or negative), rounding by rule.
void RoundDigits(Decimal& d, int keep, Rule rule) {
  const int n = d.n;
  if (keep >= n) return;
  bool up = false;
  if (keep < 0) {
    up = rule == Rule::Up && n > 0;
  } else {
    const char first = d.digits[keep];
    const bool rest = d.view().find_first_not_of('0', keep + 1) != std::string_view::npos;
    switch (rule) {
      case Rule::Cut:
        break;
      case Rule::Up:
        up = first != '0' || rest;
        break;
      case Rule::HalfUp:
        up = first >= '5';
        break;
      case Rule::HalfEven: {
        const bool odd = keep > 0 && ((d.digits[keep - 1] - '0') & 1);
        up = first > '5' || (first == '5' && (rest || odd));
        break;
      }
    }
  }
  if (up) {
    Increment(d, keep);
  } else if (keep <= 0) {
    d.n = 0;
  } else {
    d.n = keep;
  }
  Normalize(d);
}

// Rounded to at most `precision` significant digits and `decimals` decimals.
Decimal Rounded(Value v, int precision, int decimals) {
  Decimal d = Decompose(v);
  if (d.empty()) return d;
  RoundDigits(d, std::min(precision, d.exp + decimals), Rule::HalfUp);
  return d;
}

char DigitAt(const Decimal& d, int i) {
  return (i >= 0 && i < d.n) ? d.digits[i] : '0';
}

// The integer part, "0" when there is none, grouped by threes with `sep` when given.
void AppendInteger(std::string& s, const Decimal& d, const std::string* sep = nullptr) {
  if (d.exp <= 0 || d.empty()) {
    s += '0';
    return;
  }
  for (int i = 0; i < d.exp; ++i) {
    if (sep && i > 0 && (d.exp - i) % 3 == 0) s += *sep;
    s += DigitAt(d, i);
  }
}

void AppendFraction(std::string& s, const Decimal& d, int count) {
  for (int i = 0; i < count; ++i) s += DigitAt(d, d.exp + i);
}

void AppendExponent(std::string& s, int x, bool plus) {
  if (x < 0) {
    s += '-';
  } else if (plus) {
    s += '+';
  }
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, x < 0 ? -x : x);
  s.append(buf, r.ptr);
}

// The general form of an already rounded decimal.
std::string GeneralText(const Decimal& d, int precision, const NumberLocale& loc) {
  if (d.empty()) return "0";
  std::string s;
  s.reserve(32);
  if (d.neg) s += '-';
  if (d.exp > precision || d.exp < -4) {
    s += d.digits[0];
    if (d.n > 1) {
      s += loc.decimalSep;
      s.append(d.digits + 1, d.n - 1);
    }
    s += 'E';
    AppendExponent(s, d.exp - 1, false);
    return s;
  }
  AppendInteger(s, d);
  const int decimals = d.n - d.exp;
  if (decimals > 0) {
    s += loc.decimalSep;
    AppendFraction(s, d, decimals);
  }
  return s;
}

std::string FixedText(Value v, int precision, int digits, const NumberLocale& loc, bool grouped) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  const Decimal d = Rounded(v, precision, digits);
  if (d.exp > precision) return GeneralText(Rounded(v, precision, 9999), precision, loc);
  std::string s;
  s.reserve(48);
  if (d.neg) s += '-';
  AppendInteger(s, d, grouped ? &loc.thousandSep : nullptr);
  if (digits > 0) {
    s += loc.decimalSep;
    AppendFraction(s, d, digits);
  }
  return s;
}

bool StartsWith(std::string_view s, size_t pos, std::string_view what) {
  return !what.empty() && s.substr(pos, what.size()) == what;
}

locale_t CLocale() {
  static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// A decimal text of at most 19 digits and a small exponent is N·10^±k with N and
// 10^k exact in extended precision, so one multiplication or division rounds it
// correctly. Everything else goes to the C library.
bool FastParse(std::string_view ascii, Value& out) {
  std::uint64_t n = 0;
  int digits = 0, scale = 0;
  size_t i = 0;
  const bool neg = !ascii.empty() && ascii[0] == '-';
  if (!ascii.empty() && (ascii[0] == '-' || ascii[0] == '+')) ++i;
  bool point = false;
  for (; i < ascii.size(); ++i) {
    const char c = ascii[i];
    if (c == '.') {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (n == 0 && c == '0') {
        if (point) --scale;
        continue;
      }
      if (++digits > 19) return false;
      n = n * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) --scale;
    } else if (c == 'e') {
      int x = 0;
      const char* first = ascii.data() + i + 1;
      if (*first == '+') ++first;
      auto r = std::from_chars(first, ascii.data() + ascii.size(), x);
      if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() || x > 100 || x < -100)
        return false;
      scale += x;
      break;
    } else {
      return false;
    }
  }
  if (scale > 27 || scale < -27) return n == 0 ? (out = neg ? -0.0L : 0.0L, true) : false;
  const Value p = kExactPow10[scale < 0 ? -scale : scale];
  Value v = static_cast<Value>(n);
  v = scale < 0 ? v / p : v * p;
  out = neg ? -v : v;
  return true;
}

// Shared parser. With `entry`, an exponent mark may stand without digits.
// An append-only text on the stack for the usual short numbers.
class SmallText {
 public:
  void operator+=(char c) {
    if (size_ < sizeof buf_ - 1) {
      buf_[size_++] = c;
    } else {
      if (spill_.empty()) spill_.assign(buf_, size_);
      spill_ += c;
    }
  }
  void operator+=(const SmallText& t) {
    for (size_t i = 0; i < t.size(); ++i) *this += t.data()[i];
  }
  const char* data() const { return spill_.empty() ? buf_ : spill_.data(); }
  size_t size() const { return spill_.empty() ? size_ : spill_.size(); }
  std::string str() const { return std::string(data(), size()); }

 private:
  char buf_[48];
  size_t size_ = 0;
  std::string spill_;
};

// The usual number, digits with a decimal separator and no exponent, read in the same pass
// that checks it, with FastParse's arithmetic. False when Parse must look at the text.
bool ParsePlain(std::string_view text, size_t i, const NumberLocale& loc, Value& out, bool& number,
                DecimalDigits* shown) {
  const size_t n = text.size();
  const bool neg = i < n && text[i] == '-';
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::uint64_t m = 0;
  int digits = 0, scale = 0;
  bool digit = false, point = false;
  while (i < n) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
      ++i;
      if (m == 0 && c == '0') {
        if (point) --scale;
        continue;
      }
      if (++digits > 19) return false;
      m = m * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) --scale;
    } else if (!point && StartsWith(text, i, loc.decimalSep)) {
      i += loc.decimalSep.size();
      point = true;
    } else {
      break;
    }
  }
  if (i < n && (text[i] == 'E' || text[i] == 'e')) return false;
  while (i < n && text[i] == ' ') ++i;
  number = digit && i == n;
  if (!number) return true;
  if (scale > 27 || scale < -27) {
    if (m != 0) return false;
    out = neg ? -0.0L : 0.0L;
    return true;
  }
  const Value p = kExactPow10[scale < 0 ? -scale : scale];
  Value v = static_cast<Value>(m);
  v = scale < 0 ? v / p : v * p;
  out = neg ? -v : v;
  // Up to 18 digits the text's digits are the value's own (it reads back to them).
  if (shown && digits <= 18) {
    *shown = DecimalDigits{};
    if (m != 0) {
      int count = digits;
      while (m % 10 == 0) {
        m /= 10;
        --count;
      }
      *shown = {neg, m, count, digits + scale};
    }
  }
  return true;
}

bool Parse(std::string_view text, Value& out, const NumberLocale& loc, bool entry,
           DecimalDigits* digits = nullptr, bool* known = nullptr) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool number = false;
  DecimalDigits shown;
  shown.count = -1;
  if (ParsePlain(text, i, loc, out, number, known ? &shown : nullptr)) {
    if (known && number && shown.count >= 0) {
      *digits = shown;
      *known = true;
    }
    return number;
  }
  SmallText ascii;
  if (i < n && (text[i] == '+' || text[i] == '-')) ascii += text[i++];
  bool digit = false, point = false;
  while (i < n) {
    if (text[i] >= '0' && text[i] <= '9') {
      ascii += text[i++];
      digit = true;
    } else if (!point && StartsWith(text, i, loc.decimalSep)) {
      ascii += '.';
      i += loc.decimalSep.size();
      point = true;
    } else {
      break;
    }
  }
  if (!digit) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    SmallText exp;
    exp += 'e';
    if (i < n && (text[i] == '+' || text[i] == '-')) exp += text[i++];
    bool expDigit = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      exp += text[i++];
      expDigit = true;
    }
    if (!expDigit && !entry) return false;
    if (expDigit) ascii += exp;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
  Value v;
  const std::string_view view(ascii.data(), ascii.size());
  if (!FastParse(view, v)) v = strtold_l(ascii.str().c_str(), nullptr, CLocale());
  if (std::isinf(v)) return false;
  out = v;
  return true;
}

}  // namespace

DecimalDigits Digits18(Value v) {
  DecimalDigits r;
  if (v == 0) return r;
  r.negative = std::signbit(v);
  std::uint64_t fast;
  if (FastDigits(std::fabs(v), fast, r.exp)) {
    int count = 18;
    StripZeros(fast, count);
    r.coefficient = fast;
    r.count = count;
    return r;
  }
  const Decimal d = Decompose(v);
  for (int i = 0; i < d.n; ++i)
    r.coefficient = r.coefficient * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
  r.count = d.n;
  r.exp = d.exp;
  return r;
}

Value DecimalToValue(bool negative, std::uint64_t coefficient, int scale) {
  if (coefficient == 0) return 0;
  Value v;
  if (scale >= -27 && scale <= 27) {
    // Both factors exact: one rounding.
    v = static_cast<Value>(coefficient);
    v = scale < 0 ? v / kExactPow10[-scale] : v * kExactPow10[scale];
  } else {
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf - 8, coefficient);
    *r.ptr++ = 'e';
    r = std::to_chars(r.ptr, buf + sizeof buf - 1, scale);
    *r.ptr = '\0';
    v = strtold_l(buf, nullptr, CLocale());
  }
  return negative ? -v : v;
}

bool ReadBack18(Value v, Value& out, const NumberLocale& loc) {
  bool known;
  DecimalDigits digits;
  return ReadBack18(v, out, loc, &digits, &known);
}

bool ReadBack18(Value v, Value& out, const NumberLocale& loc, DecimalDigits* digits, bool* known) {
  *known = false;
  if (!PlainSeparator(loc)) return TryStrToFloat(FormatGeneral(v, 18, loc), out, loc);
  if (!std::isfinite(v)) return false;
  const DecimalDigits d = Digits18(v);
  const Value r = DecimalToValue(d.negative, d.coefficient, d.exp - d.count);
  if (std::isinf(r)) return false;
  out = r;
  // A finite value of at most 18 digits reads back to them, but where it is subnormal.
  if (std::fpclassify(r) == FP_NORMAL || r == 0) {
    *digits = r == 0 ? DecimalDigits{} : d;
    *known = true;
  }
  return true;
}

std::string FormatGeneral(Value v, int precision, const NumberLocale& loc) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  return GeneralText(Rounded(v, precision, 9999), precision, loc);
}

std::string FormatFixed(Value v, int precision, int digits, const NumberLocale& loc) {
  return FixedText(v, precision, digits, loc, false);
}

std::string FormatNumber(Value v, int precision, int digits, const NumberLocale& loc) {
  return FixedText(v, precision, digits, loc, true);
}

namespace {

// A decimal separator of one character that no digit, sign, exponent or zero-trimming can
// take for something else.
bool SingleSeparator(const NumberLocale& loc) {
  if (loc.decimalSep.size() != 1) return false;
  const char c = loc.decimalSep[0];
  return !(c >= '0' && c <= '9') && c != 'E' && c != 'e' && c != '+' && c != '-' && c != ' ';
}

// The fixed text of an already rounded decimal without the zeros that would end it: the
// separator stays when nothing follows it.
void AppendShortFixed(std::string& s, const Decimal& d, const NumberLocale& loc, bool grouped) {
  if (d.neg) s += '-';
  AppendInteger(s, d, grouped ? &loc.thousandSep : nullptr);
  s += loc.decimalSep;
  if (d.n > d.exp) AppendFraction(s, d, d.n - d.exp);
}

}  // namespace

bool EntryFixedText(Value v, const NumberLocale& loc, std::string& text, Value& value,
                    DecimalDigits& digits) {
  if (!std::isfinite(v) || !SingleSeparator(loc)) return false;
  const Decimal d = Rounded(v, 18, 18);
  if (d.exp > 18) return false;
  text.clear();
  if (d.empty()) {
    text = "0";
  } else {
    AppendShortFixed(text, d, loc, false);
  }
  digits = DecimalDigits{};
  if (!d.empty()) {
    std::uint64_t c = 0;
    for (int i = 0; i < d.n; ++i) c = c * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
    digits = {d.neg, c, d.n, d.exp};
  }
  // Of at most 18 digits, within 10^18: the text reads back to the value of these digits.
  value = DecimalToValue(digits.negative, digits.coefficient, digits.exp - digits.count);
  return true;
}

bool ShortFixedText(const DecimalDigits& value, int precision, bool grouped,
                    const NumberLocale& loc, std::string& text) {
  if (!SingleSeparator(loc)) return false;
  Decimal d;
  d.neg = value.negative;
  d.exp = value.exp;
  std::uint64_t c = value.coefficient;
  for (int i = value.count; i-- > 0; c /= 10) d.digits[i] = static_cast<char>('0' + c % 10);
  d.n = value.count;
  if (!d.empty()) RoundDigits(d, std::min(precision, d.exp + precision - 1), Rule::HalfUp);
  if (d.exp > precision) return false;
  text.clear();
  AppendShortFixed(text, d, loc, grouped);
  return true;
}

std::string FormatExponent(Value v, int precision, const NumberLocale& loc) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  const Decimal d = Rounded(v, precision, 9999);
  std::string s;
  s.reserve(32);
  if (d.neg) s += '-';
  s += DigitAt(d, 0);
  if (precision > 1) {
    s += loc.decimalSep;
    for (int i = 1; i < precision; ++i) s += DigitAt(d, i);
  }
  s += 'E';
  AppendExponent(s, d.empty() ? 0 : d.exp - 1, true);
  return s;
}

std::string FloatToStr(Value v, const NumberLocale& loc) {
  return FormatGeneral(v, 15, loc);
}

bool TryStrToFloat(std::string_view text, Value& out, const NumberLocale& loc) {
  return Parse(text, out, loc, false);
}

bool TryEntryToFloat(std::string_view text, Value& out, const NumberLocale& loc) {
  return Parse(text, out, loc, true);
}

bool TryEntryToFloat(std::string_view text, Value& out, const NumberLocale& loc,
                     DecimalDigits* digits, bool* known) {
  *known = false;
  return Parse(text, out, loc, true, digits, known);
}

Value StrToFloat(std::string_view text, const NumberLocale& loc) {
  Value v = 0;
  if (!TryStrToFloat(text, v, loc)) throw ConvertFault(std::string(text));
  return v;
}

std::string StrToNumericalStr(std::string_view text, int pre, const NumberLocale& loc,
                              bool* beeped) {
  if (beeped) *beeped = false;
  if (const size_t crlf = text.find("\r\n"); crlf != std::string_view::npos)
    text = text.substr(0, crlf);
  if (text.find_first_of("Ee") != std::string_view::npos) {
    Value v;
    if (TryEntryToFloat(text, v, loc)) {
      std::string s(text);
      for (char& c : s)
        if (c == 'e') c = 'E';
      return s;
    }
  }
  std::string r;
  int count = 0;
  bool point = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (count >= pre) {
        if (beeped) *beeped = true;
        break;
      }
      if (!(c == '0' && r.empty())) {
        r += c;
        ++count;
      }
      ++i;
    } else if (StartsWith(text, i, loc.decimalSep)) {
      if (!point) {
        point = true;
        if (r.empty()) {
          r = "0";
          ++count;
        }
        r += loc.decimalSep;
      }
      i += loc.decimalSep.size();
    } else {
      ++i;
    }
  }
  if (r.empty()) r = "0";
  if (text.find('-') != std::string_view::npos && r != "0") r = "-" + r;
  return r;
}

std::string FloatToJpSeparator(Value v, int precision, int digits, const NumberLocale& loc) {
  std::string s = FormatFixed(v, precision, digits, loc);
  if (s.find('E') != std::string::npos) return s;
  std::string result;
  if (const size_t p = s.find(loc.decimalSep); p != std::string::npos) {
    result = s.substr(p);
    s.resize(p);
  }
  const bool neg = !s.empty() && s[0] == '-';
  if (neg) s.erase(0, 1);
  static const char* const kMarks[] = {"万", "億", "兆"};
  int right = 0;
  for (size_t i = s.size(); i-- > 0;) {
    if (right > 0 && right % 4 == 0 && right / 4 <= 3) result.insert(0, kMarks[right / 4 - 1]);
    result.insert(result.begin(), s[i]);
    ++right;
  }
  if (neg) result.insert(0, "-");
  return result;
}

namespace {

Value ValueOf(const Decimal& d) {
  if (d.empty()) return 0;
  std::uint64_t c = 0;
  for (int i = 0; i < d.n; ++i) c = c * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
  return DecimalToValue(d.neg, c, d.exp - d.n);
}

Value RoundAt(Value x, int d, Rule rule) {
  // The decimal text the user would see with 18 digits, so decimal ties are ties.
  Decimal dec = Decompose(x);
  if (dec.empty()) return x;
  RoundDigits(dec, std::min(18, dec.exp + 18), Rule::HalfUp);
  const int keep = dec.exp + d;
  const bool neg = dec.neg;
  RoundDigits(dec, keep, rule);
  dec.neg = neg && !dec.empty();
  return ValueOf(dec);
}

}  // namespace

Value RoundValue(Value x, TRoundMode mode, int d, int precision) {
  if (!std::isfinite(x)) return x;
  // Only values too large for fixed notation are left alone.
  if (Rounded(x, precision, 9999).exp > precision) return x;
  switch (mode) {
    case TRoundMode::Cut:
      return RoundAt(x, d, Rule::Cut);
    case TRoundMode::Up:
      return RoundAt(x, d, Rule::Up);
    case TRoundMode::Simple:
      return RoundAt(x, d, Rule::HalfUp);
    case TRoundMode::JIS:
      return RoundAt(x, d, Rule::HalfEven);
  }
  return x;
}

Value RoundDecimalHalfEven(Value x, int h) {
  if (!std::isfinite(x)) return x;
  return RoundAt(x, h, Rule::HalfEven);
}

}  // namespace kobarin
