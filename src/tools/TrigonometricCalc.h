// Triangle solving for the triangle calculator: a right triangle from two given
// values, any triangle from three, and the area. No widgets: the window hands in its
// combo selections and field texts and shows the rows that come back.
//
// Naming: vertex A lower left, B lower right, C at the top; side a = BC, b = CA,
// c = AB. In the right triangle the right angle is at B, so b is the hypotenuse.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "NumberFormat.h"
#include "TranslationMark.h"
#include "Types.h"

namespace kobarin {

// Items of the combo boxes, by index.
// The side names are shown translated (scope "TrigonometricCalc"), as are the labels.
inline constexpr std::array<const char*, 5> kRightTriangleItems = {
    "∠A", "∠C", QT_TRANSLATE_NOOP("TrigonometricCalc", "辺a"),
    QT_TRANSLATE_NOOP("TrigonometricCalc", "辺b"), QT_TRANSLATE_NOOP("TrigonometricCalc", "辺c")};
inline constexpr std::array<const char*, 6> kGeneralTriangleItems = {
    "∠A", "∠B", "∠C", kRightTriangleItems[2], kRightTriangleItems[3], kRightTriangleItems[4]};
// AngleUnitComboBox, indexes 0..3 as TAngleUnit; kNoAngleUnit when nothing is selected.
inline constexpr std::array<const char*, 4> kTriangleAngleUnitItems = {"Cycle", "Deg", "Grad",
                                                                       "Rad"};
inline constexpr int kNoAngleUnit = -1;

// The choices a fresh window starts with, as the command line takes them too.
inline constexpr int kDefaultAngleUnit = 1;
inline constexpr int kDefaultRightItems[2] = {0, 2};
inline constexpr int kDefaultGeneralItems[3] = {0, 1, 2};

inline constexpr const char* kTriangleNoLabel = "-";
inline constexpr const char* kTriangleNaN = "NAN";

// One given value: the combo box's index (-1 for no selection) and the field's text.
struct TTriangleGiven {
  int item = -1;
  std::string text;
};

// A result row: label ("∠A：" … "辺c：" or "-") and value text ("NAN" when unknown).
struct TTriangleRow {
  std::string label = kTriangleNoLabel;
  std::string value = kTriangleNaN;
  // The row's copy and input buttons.
  bool Enabled() const { return value != kTriangleNaN; }
  bool operator==(const TTriangleRow&) const = default;
};

// What one page shows: three result rows and the area. A new window starts with
// this default.
struct TTrianglePage {
  std::array<TTriangleRow, 3> rows;
  std::string area = kTriangleNaN;
  bool AreaEnabled() const { return area != kTriangleNaN; }
  // A typed digit beyond the 15-digit limit was dropped: the window sounds the beep.
  bool beeped = false;
};

// RightAngleValueChange.
TTrianglePage SolveRightTriangle(const std::array<TTriangleGiven, 2>& given, int angleUnit,
                                 const NumberLocale& loc = {});
// AngleValueChange. Rows keep a label or value the solving does not name, so the
// page shown so far is passed in and updated.
void SolveGeneralTriangle(TTrianglePage& page, const std::array<TTriangleGiven, 3>& given,
                          int angleUnit, const NumberLocale& loc = {});

// The fetch buttons: the calculator's value as a field text.
std::string TriangleFieldText(Value v, const NumberLocale& loc = {});
// The input buttons: a result text as a value, nullopt for "NAN".
std::optional<Value> TriangleResultValue(const std::string& text, const NumberLocale& loc = {});

// Pictures: the vertices of picture 0 in a W×H box with margin m (y grows downwards),
// and where picture k (k quarter turns clockwise about the centre) takes pixel (x, y).
struct TTrianglePoint {
  int x = 0;
  int y = 0;
  bool operator==(const TTrianglePoint&) const = default;
};
std::array<TTrianglePoint, 3> TriangleVertices(bool right, int w, int h, int margin);
// The picture's margin around the triangle: the corner labels stand in it, a whole line
// of text high (a Japanese face is taller than two letters are wide).
inline int TriangleMargin(int letterWidth, int lineHeight) {
  return letterWidth * 2 > lineHeight + 3 ? letterWidth * 2 : lineHeight + 3;
}
TTrianglePoint RotatePixel(TTrianglePoint p, int quarterTurns, int w, int h);
// The picture a paint box shows after `clicks` clicks.
inline int TrianglePictureIndex(int clicks) {
  return ((clicks % 4) + 4) % 4;
}

}  // namespace kobarin
