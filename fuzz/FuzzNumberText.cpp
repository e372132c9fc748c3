// Number texts: the clean-up of typed and pasted numbers (StrToNumericalStr), the decimal
// parser (TryStrToFloat) against the C library, and the display formats of what it reads.
#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzCommon.h"

using namespace kobarin;
using namespace kobarin::fuzz;

namespace {

bool Same(Value a, Value b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

// The C library's reading of a text the parser took: separators made ASCII, blanks gone.
Value CLibraryValue(std::string_view text, const NumberLocale& loc) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  s.erase(0, s.find_first_not_of(' '));
  if (const size_t p = s.find(loc.decimalSep); p != std::string::npos)
    s.replace(p, loc.decimalSep.size(), ".");
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  char* end = nullptr;
  const Value v = strtold_l(s.c_str(), &end, c);
  if (end != s.c_str() + s.size()) Fail("the C library does not take \"" + s + "\"");
  return v;
}

void CheckFormats(Value v, int precision, const NumberLocale& loc) {
  // The 18-digit text reads back as itself, but next to the largest value, where
  // rounding to 18 digits can go past it.
  const std::string general = FormatGeneral(v, 18, loc);
  Value back = 0;
  const bool beyond = std::isinf(CLibraryValue(general, loc));
  if (!TryStrToFloat(general, back, loc) && !beyond)
    Fail("FormatGeneral wrote \"" + general + "\"");
  if (!beyond && FormatGeneral(back, 18, loc) != general)
    Fail("\"" + general + "\" reads back otherwise");
  const struct {
    std::string text;
    TSeparator separator;
  } shown[] = {
      {FormatFixed(v, precision, precision - 1, loc), TSeparator::spNone},
      {FormatNumber(v, precision, precision - 1, loc), TSeparator::spThousand},
      {FloatToJpSeparator(v, precision, precision - 1, loc), TSeparator::spJp},
      {FormatExponent(v, precision, loc), TSeparator::spNone},
  };
  for (const auto& s : shown)
    if (!IsNumberText(s.text, s.separator, loc)) Fail("a display format wrote \"" + s.text + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const NumberLocale loc = PickLocale(in);
  const int pre = in.Range(1, 20);
  const int precision = in.Range(2, 18);
  const Value raw = PickValue(in);
  const std::string text = in.Rest();

  bool beeped = false;
  const std::string r = StrToNumericalStr(text, pre, loc, &beeped);
  Value v = 0;
  if (!TryEntryToFloat(r, v, loc)) Fail("StrToNumericalStr gave \"" + r + "\"");
  if (r.find('E') == std::string::npos) {
    int digits = 0;
    for (char c : r) digits += IsDigit(c);
    if (digits > pre) Fail("StrToNumericalStr kept " + std::to_string(digits) + " digits");
  }
  if (StrToNumericalStr(r, pre, loc) != r) Fail("StrToNumericalStr changes \"" + r + "\"");

  if (TryStrToFloat(text, v, loc)) {
    if (!std::isfinite(v)) Fail("TryStrToFloat gave a value that is not finite");
    Value entry = 0;
    if (!TryEntryToFloat(text, entry, loc) || !Same(entry, v))
      Fail("TryEntryToFloat differs from TryStrToFloat");
    if (!Same(v, CLibraryValue(text, loc)))
      Fail("TryStrToFloat rounds otherwise than the C library");
    CheckFormats(v, precision, loc);
  }
  if (std::isfinite(raw)) CheckFormats(raw, precision, loc);
  return 0;
}
