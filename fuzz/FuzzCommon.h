// What the calculator's fuzz targets share: settings and values chosen by the input, a host
// and a fault handling that behave like the main window's, and the check that the display
// always shows something a user can read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "DentakuDisplay.h"
#include "Faults.h"
#include "FuzzInput.h"
#include "KeyCodes.h"
#include "NumberFormat.h"

namespace kobarin::fuzz {

// Separators the system locales hand the engine: the usual pairs and a few wider ones.
inline NumberLocale PickLocale(ByteReader& in) {
  static const NumberLocale kLocales[] = {
      {".", ","}, {",", "."},           {".", " "},      {",", "\u202F"},
      {".", "'"}, {"\u066B", "\u066C"}, {",", "\u00A0"}, {".", ""},
  };
  return in.Pick(kLocales);
}

// Values other windows send: the edges of the number range and of the display.
inline Value PickValue(ByteReader& in) {
  static const Value kValues[] = {0.0L,
                                  -0.0L,
                                  1.0L,
                                  -1.0L,
                                  0.1L,
                                  1e-5L,
                                  123456789012345678.0L,
                                  999999999999999.5L,
                                  1e15L,
                                  -1e18L,
                                  1e4000L,
                                  -1e-4000L,
                                  std::numeric_limits<Value>::max(),
                                  std::numeric_limits<Value>::denorm_min(),
                                  std::numeric_limits<Value>::infinity(),
                                  std::numeric_limits<Value>::quiet_NaN()};
  const std::uint8_t how = in.Byte();
  if (how < 128) return kValues[how % std::size(kValues)];
  double d;
  const std::uint64_t bits = in.Bits64();
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A number as the display writes it: sign, digits grouped as the separator setting asks,
// the locale's decimal separator, and an exponent "E", its sign and digits.
inline bool IsNumberText(std::string_view s, TSeparator separator, const NumberLocale& loc) {
  size_t i = 0;
  const auto at = [&](std::string_view what) {
    return !what.empty() && s.substr(i, what.size()) == what;
  };
  if (i < s.size() && s[i] == '-') ++i;
  // The integer part as groups of digits between separators.
  std::vector<int> groups{0};
  std::vector<std::string> marks;
  static const char* const kJp[] = {"兆", "億", "万"};
  for (;;) {
    if (i < s.size() && IsDigit(s[i])) {
      ++groups.back();
      ++i;
      continue;
    }
    if (at(loc.decimalSep) || (i < s.size() && s[i] == 'E')) break;
    bool mark = false;
    if (separator == TSeparator::spThousand && at(loc.thousandSep)) {
      i += loc.thousandSep.size();
      marks.push_back(loc.thousandSep);
      mark = true;
    } else if (separator == TSeparator::spJp) {
      for (const char* m : kJp)
        if (!mark && at(m)) {
          i += std::strlen(m);
          marks.push_back(m);
          mark = true;
        }
    }
    if (!mark) break;
    groups.push_back(0);
  }
  if (groups.front() == 0) return false;
  const bool grouped = groups.size() > 1;
  for (size_t g = 1; g < groups.size(); ++g)
    if (groups[g] != (separator == TSeparator::spJp ? 4 : 3)) return false;
  if (separator == TSeparator::spThousand && grouped && groups.front() > 3) return false;
  if (separator == TSeparator::spJp) {
    // 兆, 億 and 万 each once, in this order.
    size_t next = 0;
    for (const std::string& m : marks) {
      while (next < 3 && m != kJp[next]) ++next;
      if (next == 3) return false;
      ++next;
    }
  }
  if (at(loc.decimalSep)) {
    i += loc.decimalSep.size();
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i < s.size() && s[i] == 'E') {
    if (grouped) return false;
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return i == s.size();
}

// What the value panel may show: a number, "Error." or "Syntax Error.".
inline bool DisplayOk(const TDentakuDisplay& calc) {
  const std::string& c = calc.Caption();
  return c == calc.Texts().errorText || c == calc.Texts().syntaxErrorText ||
         IsNumberText(c, calc.Separator(), calc.Locale());
}
inline void CheckDisplay(const TDentakuDisplay& calc, const std::string& after) {
  if (!DisplayOk(calc)) Fail("the display shows \"" + calc.Caption() + "\" after " + after);
}

// In the formula method the formula line shows the formula's tokens.
inline void CheckFormulaLine(const TDentakuDisplay& calc, const std::string& after) {
  if (calc.CalcOrder != TCalcOrder::clFormula) return;
  std::string line;
  for (const Token& t : calc.StIn()) line += t.text;
  const FormulaLine& f = calc.Formula();
  if (f.text != line || f.spans.size() != calc.StIn().size())
    Fail("the formula line shows \"" + f.text + "\" for the tokens \"" + line + "\" after " +
         after);
}

// The history window's list: what the host was told, newest last.
class FuzzHistory : public CalcListSource {
 public:
  int ItemCount() const override { return static_cast<int>(items_.size()); }
  Value ItemValue(int i) const override { return items_.at(i).first; }
  std::string ItemCaption(int i) const override { return items_.at(i).second; }
  void Add(Value v, std::string caption) {
    if (items_.size() >= 8) items_.erase(items_.begin());
    items_.emplace_back(v, std::move(caption));
  }

 private:
  std::vector<std::pair<Value, std::string>> items_;
};

class FuzzHost : public DentakuHost {
 public:
  bool HasClipboardText() override { return hasClipboard; }
  std::string ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::string& text) override {
    clipboard = text;
    hasClipboard = true;
  }
  void OnCommonCalculate(Value tisu, Value, Value, std::uint16_t, TOutSign) override {
    history.Add(tisu, FormatGeneral(tisu, 15) + "\r\n");
  }
  void OnInfixCalculate(Value tisu, const TokenList& expression) override {
    history.Add(tisu, FormulaText(expression));
  }

  bool hasClipboard = false;
  std::string clipboard;
  FuzzHistory history;
};

// A calculator as it is when made, for every input: one per set of key texts, reused,
// since building its key name list again for each input would cost more than the keys.
inline TDentakuDisplay& FreshCalculator(DentakuHost& host, bool english) {
  static TDentakuDisplay japanese, englishCalc;
  static const bool textsSet = (englishCalc.SetTexts(&EnglishKeyTexts()), true);
  (void)textsSet;
  TDentakuDisplay& calc = english ? englishCalc : japanese;
  const TDentakuDisplay made;
  calc.SetHost(&host);
  calc.CalcOrder = made.CalcOrder;
  calc.SmallValue = made.SmallValue;
  calc.Emode = made.Emode;
  calc.Ans = made.Ans;
  calc.TaxRates = made.TaxRates;
  calc.TaxRates2 = made.TaxRates2;
  calc.AngleUnit = made.AngleUnit;
  calc.RoundMode = made.RoundMode;
  calc.RoundToRange = made.RoundToRange;
  calc.RoundF = made.RoundF;
  calc.AddMode = made.AddMode;
  calc.TapeClearsOnNew = made.TapeClearsOnNew;
  calc.SetTapeKeep(made.Tape().Keep());
  calc.CalcList = nullptr;
  calc.SetLocale(made.Locale());
  calc.SetValueExt(0);
  calc.SetPrecision(made.Precision());
  calc.SetSeparator(made.Separator());
  calc.SetMemory(made.Memory());
  calc.VariableClear();
  calc.Key2 = calc.Key3 = calc.Key4 = 0;
  calc.OriginalValue = made.OriginalValue;
  calc.SeedRandom(1);
  if (calc.Caption() != made.Caption() || calc.ValueStr() != made.ValueStr() ||
      calc.StIn() != made.StIn() || calc.Formula().text != made.Formula().text)
    Fail("the calculator could not be brought back to its first state");
  return calc;
}

// Runs an engine call the way the main window does: a math fault shows "Error.", a syntax
// fault "Syntax Error." (the registers cleared first, but for the formula method), a
// silent abort nothing. Any other exception is a fault of the engine.
// A fresh calculator with the settings a target draws first: key texts, number locale,
// digits, grouping and input method.
inline TDentakuDisplay& CalculatorFromInput(DentakuHost& host, ByteReader& in) {
  TDentakuDisplay& calc = FreshCalculator(host, in.Bool());
  calc.SetLocale(PickLocale(in));
  calc.SetPrecision(in.Range(2, 18));
  calc.SetSeparator(static_cast<TSeparator>(in.Range(0, 2)));
  calc.CalcOrder = static_cast<TCalcOrder>(in.Range(0, 2));
  calc.VariableClear();
  return calc;
}

template <typename F>
void Guarded(TDentakuDisplay& calc, const char* what, F&& f) {
  const KeyTexts& texts = calc.Texts();
  const char* shown = nullptr;
  try {
    f();
  } catch (const MathFault&) {
    shown = texts.errorText.c_str();
  } catch (const SyntaxFault&) {
    shown = texts.syntaxErrorText.c_str();
  } catch (const SilentAbort&) {
  } catch (const std::exception& e) {
    Fail(std::string(what) + " threw " + e.what());
  } catch (...) {
    Fail(std::string(what) + " threw something unknown");
  }
  if (shown) {
    if (calc.CalcOrder != TCalcOrder::clFormula) calc.VariableClear();
    calc.ShowFault(shown);
  }
}

}  // namespace kobarin::fuzz
