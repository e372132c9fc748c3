#include "KobarinLayout.h"

#include <algorithm>
#include <cmath>

namespace kobarin {

int Nearest(double x) {
  return static_cast<int>(std::nearbyint(x));
}

LayoutSizes ComputeLayout(const LayoutInput& in) {
  LayoutSizes out;
  const double s = in.fontSize;
  const int tw = in.templateWidth + 10;
  if (in.formulaMode) {
    out.valuePanelHeight = in.templateHeight + 2;
    out.componentHeight = out.valuePanelHeight + in.formulaFontPixels + 12;
  } else {
    out.valuePanelHeight = in.templateHeight + 4;
    out.componentHeight = out.valuePanelHeight;
  }
  out.buttonFontSize = Nearest(9.5 * s / 12);
  if (in.style <= 1) {
    out.clientWidth = tw;
    out.clientHeight =
        in.formulaMode ? in.templateHeight + in.formulaFontPixels + 12 : in.templateHeight + 4;
    // The display fills the window.
    out.componentHeight = out.clientHeight;
    return out;
  }
  out.clientHeight = Nearest(232 * s / 15) + out.componentHeight;
  if (in.style == 2) {
    if (in.showTax) {
      out.taxColumn = Nearest(218 * s / 15);
      out.clientWidth = Nearest(710 * s / 15);
    } else {
      out.clientWidth = std::max(Nearest(492 * s / 15), tw);
    }
  } else {
    out.functionColumn = Nearest(432 * s / 15);
    if (in.showTax) {
      out.taxColumn = Nearest(218 * s / 15);
      out.clientWidth = Nearest(1142 * s / 15);
    } else {
      out.clientWidth = Nearest(924 * s / 15);
    }
  }
  out.clientWidth = std::max(out.clientWidth, tw);
  return out;
}

std::string FitForWidth(Value v, int precision, bool smallValue, const NumberLocale& loc,
                        const std::function<int(const std::string&)>& width, int captionWidth,
                        const std::string& padding) {
  if (std::isnan(v)) return "NAN";
  std::string text;
  if (smallValue && v < 1) {
    for (int p = precision; p >= 0; --p) {
      text = FormatGeneral(v, p, loc);
      if (width(text) < captionWidth) break;
    }
  } else if (precision >= 2) {
    for (int n = precision; n >= 2; --n) {
      text =
          v >= 1 ? FormatNumber(v, n, precision - 1, loc) : FormatFixed(v, n, precision - 1, loc);
      if (text.find('E') == std::string::npos)
        while (!text.empty() && text.back() == '0') text.pop_back();
      if (width(text) < captionWidth) break;
    }
  }
  const std::string& sep = loc.decimalSep;
  if (!sep.empty() && text.size() >= sep.size() &&
      text.compare(text.size() - sep.size(), sep.size(), sep) == 0)
    text.erase(text.size() - sep.size());
  if (captionWidth < width("888")) return padding;
  return text;
}

}  // namespace kobarin
