// Every value the program keeps in its settings store, each named once with its
// section, key, type, default and range. Code reads and writes settings through these
// entries only, so a default or a range cannot differ between two windows.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ColorValues.h"
#include "IniStore.h"

namespace kobarin {

// The calculator styles stored in "DentakuStyle".
enum TDentakuStyle : int {
  kStyleUnset = -1,     // not yet stored: the older flags decide
  kStyleDigits9 = 0,    // display only, 9 digits
  kStyleDigits15 = 1,   // display only, 15 digits
  kStyleButtons = 2,    // the normal buttons
  kStyleFunctions = 3,  // the buttons with the function panel
  kSkinStyle = 4,       // a skin picture
};
inline constexpr bool IsButtonlessStyle(int style) {
  return style == kStyleDigits9 || style == kStyleDigits15;
}

namespace settings {

struct BoolSetting {
  std::string_view section, key;
  bool def;
};
// An integer; a stored value outside [lo, hi] reads as the default, or as the nearer bound
// when `clamp` is set.
struct IntSetting {
  std::string_view section, key;
  int def;
  int lo = INT_MIN, hi = INT_MAX;
  bool clamp = false;
};
struct TextSetting {
  std::string_view section, key;
  std::string_view def;
};
struct BinarySetting {
  std::string_view section, key;
};

bool Read(const IniStore& store, const BoolSetting& s);
int Read(const IniStore& store, const IntSetting& s);
std::string Read(const IniStore& store, const TextSetting& s);
std::vector<std::uint8_t> Read(const IniStore& store, const BinarySetting& s);
// Reads with a default chosen by the caller (the window's current place, the font in use).
int Read(const IniStore& store, const IntSetting& s, int def);
std::string Read(const IniStore& store, const TextSetting& s, std::string_view def);
template <class S>
bool Exists(const IniStore& store, const S& s) {
  return store.ValueExists(s.section, s.key);
}

void Write(IniStore& store, const BoolSetting& s, bool value);
void Write(IniStore& store, const IntSetting& s, int value);
void Write(IniStore& store, const TextSetting& s, std::string_view value);
void Write(IniStore& store, const BinarySetting& s, const std::vector<std::uint8_t>& value);

// ---- The root section ----
inline constexpr BinarySetting kCustomKey{"", "CustomKey"};
inline constexpr TextSetting kVersion{"", "Version", "0"};
inline constexpr TextSetting kExeName{"", "ExeName", ""};

// ---- "Option" ----
inline constexpr IntSetting kDentakuStyle{"Option", "DentakuStyle", kStyleUnset, kStyleUnset,
                                          kSkinStyle};
// The older form of the style, one flag per style; the last set flag wins.
inline constexpr BoolSetting kStyleFlags[] = {
    {"Option", "Precision9", false}, {"Option", "Precision15", false}, {"Option", "ViewBtn", true},
    {"Option", "ViewBtnF", false},   {"Option", "Skin", false},
};
inline constexpr TextSetting kSkinDirectory{"Option", "SkinDirectory", ""};
inline constexpr TextSetting kSkinImage{"Option", "SkinImage", ""};
inline constexpr BoolSetting kShowTaxButton{"Option", "ShowTaxButton", true};
inline constexpr BoolSetting kNoTitleBar{"Option", "NoTitleBar", false};
inline constexpr IntSetting kDentakuDisplayColor{"Option", "DentakuDisplayColor", clWindow};
inline constexpr IntSetting kFormulaDisplayColor{"Option", "FormulaDisplayColor", clWindow};
inline constexpr IntSetting kSeparator{"Option", "Separator", 1, 0, 2};
inline constexpr IntSetting kCalcOrder{"Option", "CalcOrder", 0, 0, 2};
inline constexpr IntSetting kAngleUnit{"Option", "AngleUnit", 1, 0, 3};
inline constexpr IntSetting kRoundMode{"Option", "RoundMode", 3, 0, 3};
inline constexpr IntSetting kRoundToRange{"Option", "RoundToRange", 2, -14, 14};
inline constexpr BoolSetting kRoundF{"Option", "RoundF", true};
inline constexpr BoolSetting kSmallValue{"Option", "SmallValue", false};
inline constexpr BoolSetting kAddMode{"Option", "AddMode", false};
inline constexpr TextSetting kTaxRates{"Option", "TaxRates", "0.08"};
inline constexpr TextSetting kTaxRates2{"Option", "TaxRates2", "0.10"};
inline constexpr BoolSetting kSaveMemory{"Option", "SaveMemory", true};
// Copying the value and typing it into another program share these keys with different
// defaults: the value as shown is typed, while a copy takes the copy format.
inline constexpr BoolSetting kCopyFormatVisibleForCopy{"Option", "CopyFormatVisible", false};
inline constexpr BoolSetting kCopyFormatVisibleForSend{"Option", "CopyFormatVisible", true};
inline constexpr TextSetting kCopyFormatForCopy{"Option", "CopyFormat", "0.###############"};
inline constexpr TextSetting kCopyFormatForSend{"Option", "CopyFormat", ""};
inline constexpr IntSetting kBringShortCut{"Option", "BringShortCut", 0, 0, 0xFFFF};
inline constexpr IntSetting kSendKeyShortCut{"Option", "SendKeyShortCut", 0, 0, 0xFFFF};
inline constexpr BoolSetting kViaClipboard{"Option", "ViaClipoard", true};  // spelt so
inline constexpr BoolSetting kAlwaysOnTop{"Option", "AlwaysOnTop", false};
inline constexpr BoolSetting kAlphaBlend{"Option", "AlphaBlend", false};
inline constexpr IntSetting kAlphaBlendValue{"Option", "AlphaBlendValue", 128, 0, 255};
inline constexpr BoolSetting kNumLockOn{"Option", "NumLockOn", false};
inline constexpr BoolSetting kNoMouseCursor{"Option", "NoMouseCursor", false};
inline constexpr BoolSetting kScreenSnap{"Option", "ScreenSnap", false};
inline constexpr BoolSetting kTaskTray{"Option", "TaskTray", false};
inline constexpr BoolSetting kDeterrenceDoubleAP{"Option", "DeterrenceDoubleAP", false};
inline constexpr BoolSetting kNotDeterrenceDoubleAP{"Option", "notDeterrenceDoubleAP", false};
inline constexpr TextSetting kVCLStyle{"Option", "VCLStyle", ""};
// A stored 0 would leave the windows too small to use.
inline constexpr IntSetting kScaleByUpDown{"Option", "ScaleByUpDown", 100, 10, 1000, true};
inline constexpr BoolSetting kCalcHexFormVisible{"Option", "CalcHexFormVisible", false};
inline constexpr IntSetting kHexCopyForm{"Option", "HexCopyForm", 0, 0, 2};
inline constexpr TextSetting kDateTimeFormat{"Option", "DateTimeFormat", "c (ddd) (gge年)"};
inline constexpr BoolSetting kViewStatisticsBox{"Option", "ViewStatisticsBox", true};

// ---- "Font" ----
inline constexpr int kMinFontSize = 1, kMaxFontSize = 200;
inline constexpr TextSetting kFontName{"Font", "Font_FontName", "Tahoma"};
inline constexpr IntSetting kFontSize{"Font", "Font_FontSize", 12, kMinFontSize, kMaxFontSize};
inline constexpr TextSetting kFontColor{"Font", "Font_FontColor", "clWindowText"};
inline constexpr IntSetting kFontStyle{"Font", "Font_FontStyle", 0};
// The buttons' font defaults to the main window's own; its reader passes that name.
inline constexpr TextSetting kBtnFontName{"Font", "BtnFont_FontName", ""};
inline constexpr TextSetting kBtnFontColor{"Font", "BtnFont_FontColor", "clWindowText"};
inline constexpr IntSetting kBtnFontStyle{"Font", "BtnFont_FontStyle", 0};
inline constexpr TextSetting kFormulaFontName{"Font", "FormulaFont_FontName", "Arial"};
inline constexpr IntSetting kFormulaFontSize{"Font", "FormulaFont_FontSize", 9, kMinFontSize,
                                             kMaxFontSize};
inline constexpr IntSetting kFormulaValueColor{"Font", "FormulaFont_ValueColor", clWindowText};
inline constexpr IntSetting kFormulaFunctionColor{"Font", "FormulaFont_FunctionColor", clBlue};
inline constexpr IntSetting kFormulaCalcColor{"Font", "FormulaFont_CalcColor", clRed};
inline constexpr IntSetting kFormulaValueStyle{"Font", "FormulaFont_ValueStyle", 0};
inline constexpr IntSetting kFormulaFunctionStyle{"Font", "FormulaFont_FunctionStyle", 0};
inline constexpr IntSetting kFormulaCalcStyle{"Font", "FormulaFont_CalcStyle", 1};
// Written for other readers of the file; never read here.
inline constexpr IntSetting kFontCharsets[] = {
    {"Font", "Font_FontCharset", 1},
    {"Font", "BtnFont_FontCharset", 1},
    {"Font", "FormulaFont_FontCharset", 1},
};
inline constexpr IntSetting kFormulaFontColor{"Font", "FormulaFont_FontColor", clWindowText};
// Font style bits.
inline constexpr int kFontBold = 1, kFontItalic = 2;

// ---- "Position": the main window's own place ----
inline constexpr IntSetting kMainLeft{"Position", "Left", 0};
inline constexpr IntSetting kMainTop{"Position", "Top", 0};
inline constexpr IntSetting kMainWidth{"Position", "Width", 0};

// The four keys of a window's place: ident + "Left", "Top", "Width", "Height".
struct StoredPlace {
  int left, top, width, height;
};
// The stored place, each part defaulting to `current`'s.
StoredPlace ReadPlace(const IniStore& store, std::string_view ident, const StoredPlace& current);
void WritePlace(IniStore& store, std::string_view ident, const StoredPlace& place);
// One part of a window's place, for a window that restores only some of them.
int ReadPlacePart(const IniStore& store, std::string_view ident, std::string_view part, int def);
bool PlacePartExists(const IniStore& store, std::string_view ident, std::string_view part);

// ---- "Memory" ----
inline constexpr TextSetting kMemory{"Memory", "Memory", "0"};

// ---- "CalcLogOption" ----
inline constexpr BoolSetting kHistoryVisible{"CalcLogOption", "Visible", false};
inline constexpr BoolSetting kAddEqPerOnly{"CalcLogOption", "AddEqPerOnly", false};
inline constexpr BoolSetting kKeepHistory{"CalcLogOption", "KeepHistory", false};
inline constexpr IntSetting kKeepHistoryRows{"CalcLogOption", "KeepHistoryRows", 10000, 1, 1000000};
inline constexpr BoolSetting kViewEqPer{"CalcLogOption", "ViewEqPer", true};
inline constexpr BoolSetting kViewHienza{"CalcLogOption", "ViewHienza", true};
inline constexpr BoolSetting kViewSign{"CalcLogOption", "ViewSign", true};
inline constexpr BoolSetting kViewEnza{"CalcLogOption", "ViewEnza", true};
inline constexpr TextSetting kCalcLogCopyFormat{"CalcLogOption", "CalcLogCopyFormat",
                                                "初期値|%V=%H%C%E"};
inline constexpr TextSetting kCalcLogFCopyFormat{"CalcLogOption", "CalcLogFCopyFormat",
                                                 "初期値|%V=%C(%E)"};

// ---- "Tape": the calculation tape ----
inline constexpr IntSetting kTapeKeptSteps{"Tape", "KeptSteps", 1000, 300, 100000, true};
inline constexpr BoolSetting kTapeClearOnNew{"Tape", "ClearOnNewCalculation", false};
inline constexpr TextSetting kTapePrintFontName{"Tape", "PrintFontName", "Monospace"};
inline constexpr IntSetting kTapePrintFontSize{"Tape", "PrintFontSize", 10, kMinFontSize,
                                               kMaxFontSize};

// ---- "Conversion" ----
inline constexpr IntSetting kConvFamily{"Conversion", "ConvFamiliesComboBoxItemIndex", 0};
inline constexpr IntSetting kConvFrom{"Conversion", "FromListBoxItemIndex", 0};
inline constexpr IntSetting kConvTo{"Conversion", "ToListBoxItemIndex", 0};
inline constexpr IntSetting kConvPage{"Conversion", "PageControlTabIndex", 0};
inline constexpr TextSetting kConvCoefficient1{"Conversion", "CoefficientMemo1Text", ""};
inline constexpr TextSetting kConvCoefficient2{"Conversion", "CoefficientMemo2Text", ""};

// ---- "DateTimeCalc" ----
inline constexpr IntSetting kDateTimePage{"DateTimeCalc", "PageControlTabIndex", 0, 0, 2};

// ---- "CalcHex" ----
inline constexpr IntSetting kHexType{"CalcHex", "Type", 64};
inline constexpr BoolSetting kHexViewButton{"CalcHex", "ViewButton", true};

// ---- "Trigonometric" and "TrigonometricForm" ----
inline constexpr IntSetting kTrigPage{"Trigonometric", "PageControlTabIndex", 0, 0, 1};
inline constexpr IntSetting kTrigAngleUnit{"TrigonometricForm", "AngleUnit", 1, 0, 3};
inline constexpr IntSetting kTrigRightSides[] = {
    {"TrigonometricForm", "SideOfRightAngleComboBox1", 0},
    {"TrigonometricForm", "SideOfRightAngleComboBox2", 2},
};
inline constexpr IntSetting kTrigAngles[] = {
    {"TrigonometricForm", "AngleComboBox1", 0},
    {"TrigonometricForm", "AngleComboBox2", 1},
    {"TrigonometricForm", "AngleComboBox3", 2},
};

// ---- The language file beside the store: one key per executable path ----
inline constexpr std::string_view kLocalesSection = "Locales";

// The calculator style: "DentakuStyle" when it holds one, otherwise the older flags'.
// `derived` tells which.
int DentakuStyle(const IniStore& store, bool* derived = nullptr);
// Stores a style as "DentakuStyle" and the five flags, flag k set exactly when the style is k.
void WriteDentakuStyle(IniStore& store, int style);

}  // namespace settings
}  // namespace kobarin
