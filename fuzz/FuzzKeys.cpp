// Key sequences in the three input methods. The first bytes choose the settings, the
// rest is a sequence of key codes; the byte 0xFF introduces another action (paste, a
// value from another window, copy, cut, select all, a mouse selection, a change of the
// options). After every step the display must show a number, "Error." or
// "Syntax Error.".
#include <cstdint>
#include <limits>

#include "FuzzCommon.h"

using namespace kobarin;
using namespace kobarin::fuzz;

namespace {

const Value kRates[] = {0.08L, 0.10L, 0, 1, -1, 0.5L, 1e10L, -99.99L, 1e-18L, 1e300L};
const char* const kPictures[] = {"0.###############", "#,##0.00", "0.00E+00", "0;(0);-", "#",
                                 "'yen' #,##0",       ""};

void ChangeOption(TDentakuDisplay& calc, ByteReader& in) {
  switch (in.Byte() % 7) {
    case 0:  // a calculator style or skin with another number of digits
      calc.SetPrecision(in.Range(2, 18));
      break;
    case 1:
      calc.SetSeparator(static_cast<TSeparator>(in.Range(0, 2)));
      break;
    case 2:
      calc.SmallValue = in.Bool();
      break;
    case 3:
      calc.RoundMode = static_cast<TRoundMode>(in.Range(0, 3));
      calc.RoundToRange = in.Range(-14, 14);
      calc.RoundF = in.Bool();
      break;
    case 4:
      calc.AngleUnit = static_cast<TAngleUnit>(in.Range(0, 3));
      break;
    case 5:
      calc.TaxRates = in.Pick(kRates);
      calc.TaxRates2 = in.Pick(kRates);
      break;
    case 6:
      if (const auto order = static_cast<TCalcOrder>(in.Range(0, 2)); order != calc.CalcOrder) {
        calc.CalcOrder = order;
        calc.VariableClear();
      }
      break;
  }
}

void Action(TDentakuDisplay& calc, FuzzHost& host, ByteReader& in) {
  switch (in.Byte() % 12) {
    case 0:
      Guarded(calc, "key 255", [&] { calc.InpDentakuKey(255); });
      break;
    case 1:
      host.SetClipboardText(in.Text());
      Guarded(calc, "paste", [&] { calc.PasteFromClipboard(); });
      break;
    case 2:
      host.hasClipboard = false;
      Guarded(calc, "paste of nothing", [&] { calc.PasteFromClipboard(); });
      break;
    case 3: {
      const Value v = PickValue(in);
      Guarded(calc, "InpValue", [&] { calc.InpValue(v); });
      break;
    }
    case 4: {
      // Only the formula line has a selection that is copied instead of the display.
      const bool selection =
          calc.CalcOrder == TCalcOrder::clFormula && calc.Formula().selLength > 0;
      Guarded(calc, "copy", [&] { calc.CopyToClipboard("NoFormat"); });
      if (!selection && host.clipboard != calc.Caption())
        Fail("copy put \"" + host.clipboard + "\" for the display \"" + calc.Caption() + "\"");
      break;
    }
    case 5: {
      const std::string picture = in.Bool() ? in.Pick(kPictures) : in.Text();
      Guarded(calc, "copy with a picture", [&] { calc.CopyToClipboard(picture); });
      break;
    }
    case 6:
      Guarded(calc, "cut", [&] { calc.CutToClipboard(); });
      break;
    case 7:
      Guarded(calc, "select all", [&] { calc.SelectAll(); });
      break;
    case 8: {
      const int start = static_cast<std::int8_t>(in.Byte());
      const int length = static_cast<std::int8_t>(in.Byte());
      calc.SelectFormulaText(start, length);
      break;
    }
    case 9:
      calc.CancelTokenSelection();
      break;
    case 10:
      ChangeOption(calc, in);
      break;
    case 11: {
      // The history window sends a record back.
      const int count = host.history.ItemCount();
      if (count == 0) break;
      const int row = in.Byte() % count;
      if (calc.CalcOrder == TCalcOrder::clFormula) {
        Guarded(calc, "formula from the history", [&] {
          calc.InpFormula(host.history.ItemCaption(row));
          calc.SetValueExt(host.history.ItemValue(row));
        });
      } else {
        Guarded(calc, "value from the history",
                [&] { calc.InpValue(host.history.ItemValue(row)); });
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  FuzzHost host;
  TDentakuDisplay& calc = CalculatorFromInput(host, in);
  calc.RoundMode = static_cast<TRoundMode>(in.Range(0, 3));
  calc.RoundToRange = in.Range(-14, 14);
  calc.RoundF = in.Bool();
  calc.SmallValue = in.Bool();
  calc.AngleUnit = static_cast<TAngleUnit>(in.Range(0, 3));
  calc.TaxRates = in.Pick(kRates);
  calc.TaxRates2 = in.Pick(kRates);
  calc.SetMemory(in.Pick(kRates));
  calc.CalcList = &host.history;
  CheckDisplay(calc, "the start");

  while (!in.Empty()) {
    const DKCode key = in.Byte();
    if (key == 0xFF) {
      Action(calc, host, in);
      CheckDisplay(calc, "an action");
      CheckFormulaLine(calc, "an action");
      continue;
    }
    // The main window closes or minimizes itself on these two.
    if (key == dk::Close || key == dk::Minimize) continue;
    Guarded(calc, "a key", [&] { calc.InpDentakuKey(key); });
    const auto after = [&] {
      return "key " + std::to_string(key) + " (" + calc.DKCodeToStr(key, 0) + ")";
    };
    if (!DisplayOk(calc)) CheckDisplay(calc, after());
    CheckFormulaLine(calc, "a key");
  }
  return 0;
}
