// The Japanese era calendar of the date and time calculator: the era table, the two
// conversions between Western and era years, and the rules of the era fields that sit
// beside each date. No widgets: a window hands in its field values and shows the results.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobarin {

// Day 0 of the day numbers: the day whole-day numbers count from (negative before it).
inline constexpr std::chrono::sys_days kDayZero =
    std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

// Whole day number of a calendar day, and back.
std::int32_t DayNumber(std::chrono::year_month_day date);
std::chrono::year_month_day DateOfDayNumber(std::int64_t day);

// One era: its name and its first day as a day number (2019-05-01 is 43586).
struct TNengo {
  std::string Nengo;
  std::int32_t Gannen = 0;
};

// Newest era first, strictly decreasing first days; the last row is an unnamed
// sentinel from 0001-01-01, so every date from then on belongs to some row.
using TNengoList = std::vector<TNengo>;

// The fixed rows appended to every table: 明治 from 1868-10-23 down to 天正, then the
// sentinel (40 rows).
const TNengoList& OlderNengoRows();
// 令和, 平成, 昭和, 大正, 明治: the recent eras when the system supplies none.
const TNengoList& BuiltInRecentNengo();

// The table from a system era list (any order): newest first, its oldest row replaced by
// the fixed rows. An empty system list stands for the built-in recent eras.
TNengoList BuildNengoList(TNengoList systemEras);

// Parses the C library's era entries ("direction:offset:start:end:name:format", entries
// separated by ';' or NUL). An era's first day is the start of its segment with offset 1;
// eras counted backwards, eras before 0001-01-01 and eras whose first year lies outside
// the data are left out.
// Empty when any entry is malformed, so a broken list never mixes with the built-in one.
TNengoList ParseLocaleEras(std::string_view entries);

// The Japanese locale's era list of the C library (sorted newest first), empty when
// no Japanese locale is installed or it has no era data.
TNengoList SystemNengoList();

// The table a date window builds at its creation: the system eras, else the built-in ones.
TNengoList LoadNengoList();

struct TNengoPos {
  int index = -1;            // row of NengoList, -1 when the date precedes every row
  std::int64_t eraYear = 0;  // the date's year within that era
};

// The era that contains the day: the first row whose first day is not after it.
TNengoPos FindNengo(const TNengoList& list, std::chrono::year_month_day date);
// Western year of an era year; era year 0 is the year before the era's first year.
std::int64_t NengoToYear(const TNengoList& list, int index, std::int64_t eraYear);

// The era label form: the era's name immediately followed by the era year ("令和1").
std::string NengoText(const TNengoList& list, TNengoPos pos);

// ---- The era fields (combo box, era-year field with its spinner, label) ----

// The era combo boxes list the names of the first rows only.
inline constexpr int kNengoComboCount = 20;
std::vector<std::string> NengoComboItems(const TNengoList& list);

// The era fields for a date: the combo box selection (-1 for none: the era is beyond
// the combo box's entries) and the era year for the spinner.
struct TWarekiFields {
  int comboIndex = -1;
  std::int64_t eraYear = 0;
};
TWarekiFields WarekiFieldsOf(const TNengoList& list, std::chrono::year_month_day date);

// The era label beside a date: empty when the combo box shows the date's own era, else
// the date's real era and year (so "昭和80" typed in shows 平成17 next to it).
std::string EssentiallyLabelText(const TNengoList& list, int comboIndex,
                                 std::chrono::year_month_day date);

// The date pickers' lower limit.
inline constexpr std::chrono::year_month_day kPickerMinDate{
    std::chrono::year{1752}, std::chrono::September, std::chrono::day{14}};

// An era entry typed by the user: the combo box selection and the era-year field text,
// applied to the picker's current date.
struct TWarekiEntry {
  enum class Kind { None, Failed, Date };
  Kind kind = Kind::None;              // None: no era selected, nothing happens
  std::chrono::year_month_day date{};  // the picker's new date (time of day unchanged)
};
TWarekiEntry WarekiEntry(const TNengoList& list, int comboIndex, std::string_view eraYearText,
                         std::chrono::year_month_day pickerDate);

}  // namespace kobarin
