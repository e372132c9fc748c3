// The arithmetic of the date and time calculator: a millisecond time line, date plus or
// minus an amount, the difference of two dates, sums of durations, and the date format
// language with its era specifiers. No widgets: the window hands in the values of its
// pickers and fields and shows the texts that come back.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Nengo.h"
#include "NumberFormat.h"
#include "TranslationMark.h"

namespace kobarin {

// A point on the time line: milliseconds, continuous across 1899-12-30 and valid from
// 0001-01-01 to 9999-12-31. A picker's date gives its whole day, the time picker its time.
using TDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// Texts of the results; the window shows them translated (scope "DateTimeCalcCore").
inline constexpr const char* kDateTimeFailText =
    QT_TRANSLATE_NOOP("DateTimeCalcCore", "計算不可能な値です。");
inline constexpr const char* kDefaultDateTimeFormat =
    QT_TRANSLATE_NOOP("DateTimeCalcCore", "c (ddd) (gge年)");
// Years, months and days in this order, each "%d" taking one of them.
inline constexpr const char* kDDFormatText =
    QT_TRANSLATE_NOOP("DateTimeCalcCore", "%d年%dヶ月%d日 ");
inline constexpr const char* kDayUnitText = QT_TRANSLATE_NOOP("DateTimeCalcCore", "日");

// The words of the result texts in the interface language.
struct TDateTimeTexts {
  std::string failText = kDateTimeFailText;
  std::string ymdFormat = kDDFormatText;
  std::string dayUnit = kDayUnitText;
};

TDateTime MakeDateTime(std::chrono::year_month_day date,
                       std::chrono::milliseconds timeOfDay = std::chrono::milliseconds{0});
std::chrono::year_month_day DateOf(TDateTime t);
std::chrono::milliseconds TimeOf(TDateTime t);

// ---- Regional settings of the format language ----

struct TFormatSettings {
  std::string shortDateFormat = "yyyy/MM/dd";
  std::string longDateFormat = "yyyy'年'M'月'd'日'";
  std::string shortTimeFormat = "H:mm";
  std::string longTimeFormat = "H:mm:ss";
  std::string dateSeparator = "/";
  std::string timeSeparator = ":";
  std::string timeAMString = "午前";
  std::string timePMString = "午後";
  std::array<std::string, 12> shortMonthNames{"1", "2", "3", "4",  "5",  "6",
                                              "7", "8", "9", "10", "11", "12"};
  std::array<std::string, 12> longMonthNames{"1月", "2月", "3月", "4月",  "5月",  "6月",
                                             "7月", "8月", "9月", "10月", "11月", "12月"};
  std::array<std::string, 7> shortDayNames{"日", "月", "火", "水", "木", "金", "土"};
  std::array<std::string, 7> longDayNames{"日曜日", "月曜日", "火曜日", "水曜日",
                                          "木曜日", "金曜日", "土曜日"};  // Sunday first
  int eraAbbreviation = 1;  // characters of the era name that "g" writes
};

// The values of Japanese regional settings (the defaults above).
TFormatSettings JapaneseFormatSettings();
// Names, formats and separators of a C library locale ("" for the environment's);
// a Japanese locale, or none that loads, gives the Japanese values.
TFormatSettings FormatSettingsFromLocale(const std::string& localeName);

// ---- Formatting ----

// The date format language with the era specifiers taken from the table.
std::string FormatDateTime(std::string_view format, TDateTime t, const TNengoList& eras,
                           const TFormatSettings& fs);
// FormatDateTime; on or before 1899-12-30 0:00 the era specifiers are resolved first
// (everywhere, quoted text included), "g" then writing two characters of the era name.
std::string FormatDateTimeEx(std::string_view format, TDateTime t, const TNengoList& eras,
                             const TFormatSettings& fs);
// The time of day of a duration in milliseconds: the part below one day of its size,
// in the long time format.
std::string TimeOfDayText(std::int64_t ms, const TFormatSettings& fs);

// How a result panel measures text. Without textWidth every text fits.
struct TTextFit {
  std::function<int(const std::string&)> textWidth;
  int panelWidth = 0;
};
// General format with the most significant digits (15 down to 0) whose text is narrower
// than the panel less 5 pixels; "******" when none is.
std::string FitFloatToWidth(long double x, const TTextFit& fit, const NumberLocale& loc = {});

// ---- The time line's primitive operations (nullopt: out of range) ----

// Keeps the day of month, clamped to the target month, and the time of day; the year
// must stay within 1..9999.
std::optional<TDateTime> AddMonths(TDateTime t, std::int64_t months);
// An exact duration; the result must not fall before 0001-01-01.
std::optional<TDateTime> AddDuration(TDateTime t, std::int64_t ms);

// ---- "日付+/-時間" ----

// An amount field's text as its whole number; nullopt means the window clears the field.
std::optional<std::int64_t> ParseAmountText(std::string_view text);

struct TDTInput {
  std::chrono::year_month_day date;   // DateTimePickerDTdate
  std::chrono::milliseconds time{0};  // DateTimePickerDTtime
  bool plus = true;                   // PlusRadioButtonDT
  // years, months, days, hours, minutes, seconds: the spinners' values
  std::array<std::int64_t, 6> amounts{};
};
std::optional<TDateTime> CalcDTTime(const TDTInput& in);

struct TDTResult {
  std::string text;     // ResultPanelDT
  bool failed = false;  // the window plays the sound and selects the focused field
};
TDTResult CalcDT(const TDTInput& in, std::string_view format, const TNengoList& eras,
                 const TFormatSettings& fs, const TDateTimeTexts& texts = {});

// ---- "日付-日付" and "時間+/-時間": five result panels in tag order ----

struct TPanelResult {
  std::array<std::string, 5> panels;  // format, days, hours, minutes, seconds
  bool failed = false;                // panels[0] is the failure text, the others are empty
};

// First row minus second row.
TPanelResult CalcDD(TDateTime first, TDateTime second, const TFormatSettings& fs,
                    const TTextFit& fit = {}, const NumberLocale& loc = {},
                    const TDateTimeTexts& texts = {});

struct TTTRow {
  std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
};
TPanelResult CalcTT(const TTTRow& row1, const TTTRow& row2, bool plus, const TFormatSettings& fs,
                    const TTextFit& fit = {}, const NumberLocale& loc = {},
                    const TDateTimeTexts& texts = {});

// The years/months/days text: each "%d" of the format, in order, takes the next of the
// numbers; "%%" writes "%". Any other text is copied, so a translated format cannot
// read beyond the three numbers.
std::string FormatYearsMonthsDays(std::string_view format, std::int64_t years, std::int64_t months,
                                  std::int64_t days);

}  // namespace kobarin
