// Number pictures of the copy command: any picture with any value, and pictures of digit
// placeholders only, whose text must read back as the value rounded to their decimals.
// Also copying through the calculator, where a formula selection goes instead.
#include <cmath>
#include <cstdint>

#include "FuzzCommon.h"
#include "NumberPicture.h"

using namespace kobarin;
using namespace kobarin::fuzz;

namespace {

// The picture's decimals when it is made of "0", "#", "." and "," only; -1 otherwise.
int PlainDecimals(std::string_view picture) {
  if (picture.empty() || picture.find_first_not_of("0#.,") != std::string_view::npos) return -1;
  const size_t point = picture.find('.');
  if (point == std::string_view::npos) return 0;
  int decimals = 0;
  for (size_t i = point + 1; i < picture.size(); ++i)
    decimals += picture[i] == '0' || picture[i] == '#';
  return decimals;
}

void CheckPlain(std::string_view picture, Value v, const NumberLocale& loc) {
  const int decimals = PlainDecimals(picture);
  if (decimals < 0 || !std::isfinite(v) || std::fabs(v) >= 1e17L) return;
  std::string text = FormatFloatPicture(picture, v, loc);
  if (text.empty() || text == "-") return;  // "#" writes nothing for zero
  if (!loc.thousandSep.empty())
    for (size_t p; (p = text.find(loc.thousandSep)) != std::string::npos;)
      text.erase(p, loc.thousandSep.size());
  Value back = 0;
  if (!TryEntryToFloat(text, back, loc))
    Fail("the picture " + std::string(picture) + " wrote \"" + text + "\"");
  const Value tolerance = 0.5L * std::pow(10.0L, -decimals) + std::fabs(v) * 1e-17L;
  if (std::fabs(back - v) > tolerance)
    Fail("the picture " + std::string(picture) + " wrote \"" + text + "\" for " +
         FormatGeneral(v, 18));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const NumberLocale loc = PickLocale(in);
  const Value v = PickValue(in);
  const bool formula = in.Bool();
  const std::string picture = in.Rest();

  FormatFloatPicture(picture, v, loc);
  CheckPlain(picture, v, loc);

  // Copy from the calculator: the display's value through the picture, or in the
  // formula method the selected tokens' text.
  FuzzHost host;
  TDentakuDisplay calc(&host);
  calc.SetLocale(loc);
  calc.CalcOrder = formula ? TCalcOrder::clFormula : TCalcOrder::Common;
  calc.VariableClear();
  Guarded(calc, "InpValue", [&] { calc.InpValue(v); });
  if (formula) {
    const DKCode keys[] = {dk::Digit9, dk::Add, dk::LParen, dk::Digit0};
    for (DKCode k : keys) Guarded(calc, "a key", [&] { calc.InpDentakuKey(k); });
    calc.SelectFormulaText(static_cast<int>(picture.size() % 7), static_cast<int>(size % 5));
  }
  Guarded(calc, "copy", [&] { calc.CopyToClipboard(picture); });
  if (formula && calc.Formula().selLength > 0 &&
      calc.Formula().text.find(host.clipboard) == std::string::npos)
    Fail("the copied selection \"" + host.clipboard + "\" is not in the formula line");
  return 0;
}
