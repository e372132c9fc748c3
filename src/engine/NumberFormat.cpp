#include "NumberFormat.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Faults.h"

namespace kobarin {
namespace {

// A value as decimal digits: (-)0.d1d2d3… × 10^exp, no trailing zeros in digits.
// Zero has no digits.
struct Decimal {
  bool neg = false;
  std::string digits;
  int exp = 0;
};

using u128 = unsigned __int128;

// 18 significant digits of a in [1e-5, 1e18), correctly rounded (ties to even), with
// integer arithmetic: a = m·2^e exactly, so digits = round(m·10^k / 2^-e). Most
// calculator values take this path; it is many times faster than printf.
bool FastDigits(Value a, std::uint64_t& digits, int& exp10) {
  if (!(a >= 1e-5L && a < 1e18L)) return false;
  int e2;
  const Value frac = std::frexp(a, &e2);  // a = frac·2^e2, frac in [0.5, 1)
  const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(frac, 64));
  const int shift = 64 - e2;  // a = m / 2^shift
  if (shift <= 0 || shift >= 128) return false;
  static constexpr std::uint64_t kP17 = 100000000000000000ULL;
  static constexpr std::uint64_t kP18 = 1000000000000000000ULL;
  int k = 17 - static_cast<int>(std::floor(std::log10(a)));
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (k < 0 || k > 27) return false;
    u128 p10 = 1;
    for (int i = 0; i < k; ++i) p10 *= 10;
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

// The value's 18 significant digits, correctly rounded.
Decimal Decompose(Value v) {
  Decimal d;
  if (v == 0) return d;
  d.neg = std::signbit(v);
  std::uint64_t fast;
  if (FastDigits(std::fabs(v), fast, d.exp)) {
    d.digits = std::to_string(fast);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17);
  const std::string_view s(buf, res.ptr - buf);
  // d.ddddddddddddddddde±x
  const size_t e = s.find('e');
  d.digits.reserve(18);
  d.digits.push_back(s[0]);
  d.digits.append(s.substr(2, e - 2));
  int x = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), x);
  d.exp = x + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

void Normalize(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.neg = false;
    d.exp = 0;
  }
}

// Adds one unit in the last place of the kept digits (which may be none).
void Increment(Decimal& d, int keep) {
  if (keep <= 0) {
    // Nothing kept: the unit itself is 10^(exp - keep - 1) … expressed as a single digit.
    d.exp = d.exp - keep + 1;
    d.digits = "1";
    return;
  }
  d.digits.resize(keep, '0');
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i < 0) {
    d.digits.insert(d.digits.begin(), '1');
    ++d.exp;
  } else {
    ++d.digits[i];
  }
}

enum class Rule { Cut, Up, HalfUp, HalfEven };

// Keeps `keep` significant digits (keep may be zero or negative), rounding by rule.
void RoundDigits(Decimal& d, int keep, Rule rule) {
  const int n = static_cast<int>(d.digits.size());
  if (keep >= n) return;
  bool up = false;
  if (keep < 0) {
    up = rule == Rule::Up && n > 0;
  } else {
    const char first = d.digits[keep];
    const bool rest = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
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
    d.digits.clear();
  } else {
    d.digits.resize(keep);
  }
  Normalize(d);
}

// Rounded to at most `precision` significant digits and `decimals` decimals.
Decimal Rounded(Value v, int precision, int decimals) {
  Decimal d = Decompose(v);
  if (d.digits.empty()) return d;
  RoundDigits(d, std::min(precision, d.exp + decimals), Rule::HalfUp);
  return d;
}

char DigitAt(const Decimal& d, int i) {
  return (i >= 0 && i < static_cast<int>(d.digits.size())) ? d.digits[i] : '0';
}

std::string IntegerPart(const Decimal& d) {
  if (d.exp <= 0 || d.digits.empty()) return "0";
  std::string s(d.exp, '0');
  for (int i = 0; i < d.exp; ++i) s[i] = DigitAt(d, i);
  return s;
}

std::string Fraction(const Decimal& d, int count) {
  std::string s(count, '0');
  for (int i = 0; i < count; ++i) s[i] = DigitAt(d, d.exp + i);
  return s;
}

std::string Group(const std::string& integer, const std::string& sep) {
  std::string out;
  const size_t n = integer.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += integer[i];
  }
  return out;
}

std::string ExponentText(int x, bool plus) {
  if (x < 0) return "-" + std::to_string(-x);
  return (plus ? "+" : "") + std::to_string(x);
}

// The general form of an already rounded decimal.
std::string GeneralText(const Decimal& d, int precision, const NumberLocale& loc) {
  if (d.digits.empty()) return "0";
  std::string s = d.neg ? "-" : "";
  if (d.exp > precision || d.exp < -4) {
    s += d.digits[0];
    if (d.digits.size() > 1) s += loc.decimalSep + d.digits.substr(1);
    return s + "E" + ExponentText(d.exp - 1, false);
  }
  s += IntegerPart(d);
  const int decimals = static_cast<int>(d.digits.size()) - d.exp;
  if (decimals > 0) s += loc.decimalSep + Fraction(d, decimals);
  return s;
}

std::string FixedText(Value v, int precision, int digits, const NumberLocale& loc, bool grouped) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  const Decimal d = Rounded(v, precision, digits);
  if (d.exp > precision) return GeneralText(Rounded(v, precision, 9999), precision, loc);
  std::string s = d.neg ? "-" : "";
  const std::string integer = IntegerPart(d);
  s += grouped ? Group(integer, loc.thousandSep) : integer;
  if (digits > 0) s += loc.decimalSep + Fraction(d, digits);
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
  Value p = 1;
  for (int j = 0; j < (scale < 0 ? -scale : scale); ++j) p *= 10;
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

bool Parse(std::string_view text, Value& out, const NumberLocale& loc, bool entry) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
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

std::string FormatExponent(Value v, int precision, const NumberLocale& loc) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  const Decimal d = Rounded(v, precision, 9999);
  std::string s = d.neg ? "-" : "";
  s += DigitAt(d, 0);
  if (precision > 1) {
    s += loc.decimalSep;
    for (int i = 1; i < precision; ++i) s += DigitAt(d, i);
  }
  return s + "E" + ExponentText(d.digits.empty() ? 0 : d.exp - 1, true);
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
  if (d.digits.empty()) return 0;
  std::string s = (d.neg ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exp);
  return strtold_l(s.c_str(), nullptr, CLocale());
}

Value RoundAt(Value x, int d, Rule rule) {
  // The decimal text the user would see with 18 digits, so decimal ties are ties.
  Decimal dec = Decompose(x);
  if (dec.digits.empty()) return x;
  RoundDigits(dec, std::min(18, dec.exp + 18), Rule::HalfUp);
  const int keep = dec.exp + d;
  const bool neg = dec.neg;
  RoundDigits(dec, keep, rule);
  dec.neg = neg && !dec.digits.empty();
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
