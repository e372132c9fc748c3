#include "LoanCalc.h"

#include <charconv>
#include <cmath>

namespace kobarin {
namespace {

// A typed number read the way the window cleans it; any text gives a number. `digits`
// and `scale` give it exactly (digits / 10^scale) when it has no exponent.
Value CleanNumber(const std::string& text, const NumberLocale& loc, bool& beeped, __int128& digits,
                  int& scale, bool& exact) {
  bool b = false;
  const std::string clean = StrToNumericalStr(text, 15, loc, &b);
  beeped = beeped || b;
  Value v = 0;
  if (!TryEntryToFloat(clean, v, loc)) v = 0;
  digits = 0;
  scale = 0;
  exact = clean.find('E') == std::string::npos;
  bool point = false;
  for (size_t i = 0; exact && i < clean.size();) {
    if (clean[i] >= '0' && clean[i] <= '9') {
      digits = digits * 10 + (clean[i] - '0');
      if (point) ++scale;
      ++i;
    } else if (clean.compare(i, loc.decimalSep.size(), loc.decimalSep) == 0) {
      point = true;
      i += loc.decimalSep.size();
    } else {
      ++i;  // the sign
    }
  }
  if (!clean.empty() && clean[0] == '-') digits = -digits;
  return v;
}

__int128 TenTo(int n) {
  __int128 t = 1;
  while (n-- > 0) t *= 10;
  return t;
}

// a × b × c ÷ (d × e) cut toward zero, in whole numbers; false when it does not fit.
bool ExactYen(__int128 a, __int128 b, __int128 c, __int128 d, __int128 e, Value& out) {
  __int128 ab, abc, de;
  if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &abc) ||
      __builtin_mul_overflow(d, e, &de) || de == 0)
    return false;
  out = static_cast<Value>(abc / de);
  return true;
}

// The period fields hold digits only; anything else counts as 0.
int PeriodField(const std::string& text) {
  int v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return 0;
  return v;
}

// Yen amounts are cut toward zero, never rounded.
std::string YenText(Value v, const NumberLocale& loc) {
  return FormatNumber(std::trunc(v) + 0.0L, 15, 0, loc);
}

}  // namespace

Value LoanPayment(Value p, Value r, int n) {
  if (n <= 0 || r <= -1) return NaNValue();
  if (r == 0) return p / n;
  if (std::fabs(r) < 0.000061L) {
    // Near zero the quotient q·r/(q−1) loses its digits; expm1 and log1p keep them.
    const Value growth = n * std::log1p(r);
    return p * r * std::exp(growth) / std::expm1(growth);
  }
  Value q = 1;
  for (int i = 0; i < n; ++i) {
    q *= 1 + r;
    if (q > 1e16L) return r * p;
  }
  return p * q * r / (q - 1);
}

TLoanResult LoanInitialResult() {
  TLoanResult result;
  result.fields.fill(kLoanNaN);
  return result;
}

TLoanResult LoanCalculate(const TLoanInput& input, const NumberLocale& loc) {
  TLoanResult result = LoanInitialResult();
  __int128 pd = 0, rd = 0;
  int ps = 0, rs = 0;
  bool pExact = false, rExact = false;
  const Value p = CleanNumber(input.amount, loc, result.beeped, pd, ps, pExact);
  const Value rate = CleanNumber(input.rate, loc, result.beeped, rd, rs, rExact);
  const Value r = rate / 100 / 12;
  const long n = static_cast<long>(PeriodField(input.years)) * 12 + PeriodField(input.months);
  if (n <= 0 || n > 0x7FFFFFFF || r <= -1) return result;

  const Value m = LoanPayment(p, r, static_cast<int>(n));
  const Value principal = p / n;
  std::array<Value, 5> values = {
      m, n * m - p, principal + p * r, principal + principal * r, (p * r + principal * r) * n / 2,
  };
  // The equal-principal amounts are fractions of the typed digits: cut exactly, since the
  // binary noise of a whole amount would lose a yen (30,000,000 at 1 % over 35 years has
  // 5,262,500 yen of interest, not 5,262,499).
  if (pExact && rExact) {
    const __int128 unit = TenTo(ps + rs);  // P = pd / 10^ps, rate = rd / 10^rs
    const __int128 rateScale = TenTo(rs);
    Value first = 0, last = 0, interest = 0;
    // P/n + P·rate/1200 = P·(1200·10^rs + rd·n) / (1200·n·10^(ps+rs)), and so on.
    // Each factor alone is below 10^33; only the products need checking.
    if (ExactYen(pd, 1200 * rateScale + rd * n, 1, 1200 * n, unit, first) &&
        ExactYen(pd, 1200 * rateScale + rd, 1, 1200 * n, unit, last) &&
        ExactYen(pd, rd, n + 1, 2400, unit, interest)) {
      values[2] = first;
      values[3] = last;
      values[4] = interest;
    }
  }
  for (Value v : values)
    if (!std::isfinite(v)) return result;
  for (size_t i = 0; i < values.size(); ++i) result.fields[i] = YenText(values[i], loc);
  return result;
}

}  // namespace kobarin
