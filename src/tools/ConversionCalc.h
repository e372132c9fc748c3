// Unit conversion: ten families of units with their factors and the temperature
// procedures, the conversion of the units page, and the free-coefficient page.
// No widgets: the window shows the names and texts these functions give.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "NumberFormat.h"
#include "TranslationMark.h"
#include "Types.h"

namespace kobarin {

// A unit: a factor to its family's base unit, or a pair of procedures.
struct TConvUnit {
  std::string name;
  double factor = 1;
  double (*toBase)(double) = nullptr;
  double (*fromBase)(double) = nullptr;
};

struct TConvFamily {
  std::string name;
  std::vector<TConvUnit> units;  // registration order
  const TConvUnit* Find(const std::string& unit) const;
};

// Every family in the order of the family box (ConvFamiliesComboBox).
const std::vector<TConvFamily>& ConvFamilies();
const TConvFamily* FindConvFamily(const std::string& name);
std::vector<std::string> ConvFamilyNames();
// The names of a family's units as the sorted lists show them.
std::vector<std::string> ConvUnitNames(const TConvFamily& family);
// The lists' order: ASCII letters without regard to case before everything else, the
// rest by code point. A list of translated names sorts by the same rule.
bool ConvUnitNameLess(const std::string& x, const std::string& y);
// The unit both lists select when the family is chosen (ConvFamiliesComboBoxSelect).
std::string ConvDefaultUnit(const TConvFamily& family);
// x in unit `from` expressed in unit `to`, in double precision. nullopt for a unit
// that is not in the family.
std::optional<double> Convert(const TConvFamily& family, const std::string& from,
                              const std::string& to, double x);

// ConvValueChange: the value box's text converted. `text` is ResultPanel's line:
// the value (15 digits) and the target unit's name; `value` is what the input button
// enters into the calculator.
struct TConvResult {
  double value = 0;
  std::string number;  // the value's text alone
  std::string text;
  // A typed digit beyond the 15-digit limit was dropped: the window sounds the beep.
  bool beeped = false;
};
std::optional<TConvResult> ConvValueChange(const std::string& family, const std::string& from,
                                           const std::string& to, const std::string& valueText,
                                           const NumberLocale& loc = {});

// The free-coefficient page: number 1 = number 2 × coefficient in both groups. The
// window writes a box's text here, calls its change step, then shows all four texts
// and the label (with its own change handlers off while it does).
class TCoefficientConverter {
 public:
  explicit TCoefficientConverter(const NumberLocale& loc = {}) : loc_(loc) {}

  std::string coefficientText1;  // CoefficientMemo1
  std::string coefficientText2;  // CoefficientMemo2
  std::string convertText1;      // ConvertMemo1
  std::string convertText2;      // ConvertMemo2

  // CoefficientMemoChange (either box of 係数の設定), then ConvertMemo1Change.
  void CoefficientMemoChange();
  // Rewrites convertText2 from convertText1.
  void ConvertMemo1Change();
  // Rewrites convertText1 from convertText2. An overflow of the product throws
  // OverflowFault, which the general fault handling reports.
  void ConvertMemo2Change();

  Value Coefficient() const { return coefficient_; }
  // CoefficientLabel: the prefix and CoefficientText.
  std::string CoefficientLabel() const;
  std::string CoefficientText() const;
  // The copy buttons (tags 1..4): the box's text unchanged.
  const std::string& BoxText(int tag) const;
  // The input buttons: the box's text read as a number, 0 when it is none.
  Value InputValue(int tag) const;

 private:
  Value ReadNormalized(const std::string& text) const;
  NumberLocale loc_;
  Value coefficient_ = NaNValue();
};

inline constexpr const char* kCoefficientLabelPrefix =
    QT_TRANSLATE_NOOP("ConversionCalc", "[数値1] = [数値2] * ");

}  // namespace kobarin
