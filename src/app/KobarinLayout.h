// The sizes of the main window's looks, computed from the display font: kept apart
// from the widgets so that they can be checked without a screen.
#pragma once

#include <functional>
#include <string>

#include "NumberFormat.h"
#include "Settings.h"
#include "Types.h"
#include "WindowPlacement.h"

namespace kobarin {

class IniStore;

struct LayoutInput {
  int style = 2;  // 0..3
  bool showTax = true;
  bool formulaMode = false;
  int fontSize = 12;      // s: points of the value panel font
  int templateWidth = 0;  // pixels of the number template in that font
  int templateHeight = 0;
  int formulaFontPixels = 0;  // pixel height of the formula line font (-Font.Height)
};

struct LayoutSizes {
  int clientWidth = 0, clientHeight = 0;
  int componentHeight = 0;   // the display
  int valuePanelHeight = 0;  // in formula mode; the whole display otherwise
  int taxColumn = 0, functionColumn = 0;
  int buttonFontSize = 0;
};

// x to the nearest integer, halves to the even neighbour.
int Nearest(double x);
LayoutSizes ComputeLayout(const LayoutInput& in);

// The text of `v` in as many digits as fit `captionWidth` pixels, as measured by
// `width`; `padding` when even "888" does not fit.
std::string FitForWidth(Value v, int precision, bool smallValue, const NumberLocale& loc,
                        const std::function<int(const std::string&)>& width, int captionWidth,
                        const std::string& padding);

}  // namespace kobarin
