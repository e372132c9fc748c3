#include "LoanCalc.h"

#include <charconv>
#include <cmath>

namespace kobarin {
namespace {

// A typed number read the way the window cleans it; any text gives a number.
Value CleanNumber(const std::string& text, const NumberLocale& loc, bool& beeped) {
  bool b = false;
  const std::string clean = StrToNumericalStr(text, 15, loc, &b);
  beeped = beeped || b;
  Value v = 0;
  if (!TryEntryToFloat(clean, v, loc)) v = 0;
  return v;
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
  const Value p = CleanNumber(input.amount, loc, result.beeped);
  const Value rate = CleanNumber(input.rate, loc, result.beeped);
  const Value r = rate / 100 / 12;
  const long n = static_cast<long>(PeriodField(input.years)) * 12 + PeriodField(input.months);
  if (n <= 0 || n > 0x7FFFFFFF || r <= -1) return result;

  const Value m = LoanPayment(p, r, static_cast<int>(n));
  const Value principal = p / n;
  const std::array<Value, 5> values = {
      m, n * m - p, principal + p * r, principal + principal * r, (p * r + principal * r) * n / 2,
  };
  for (Value v : values)
    if (!std::isfinite(v)) return result;
  for (size_t i = 0; i < values.size(); ++i) result.fields[i] = YenText(values[i], loc);
  return result;
}

}  // namespace kobarin
