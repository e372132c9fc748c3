#include <gtest/gtest.h>

#include <string>

#include "DateTimeCalcCore.h"

namespace kobarin {
namespace {

using namespace std::chrono;

year_month_day Ymd(int y, int m, int d) {
  return year_month_day{year{y}, month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
}

TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return MakeDateTime(Ymd(y, m, d), hours{h} + minutes{n} + seconds{s} + milliseconds{ms});
}

const TNengoList& Eras() {
  static const TNengoList list = BuildNengoList({});
  return list;
}

std::string Fmt(const char* format, TDateTime t) {
  return FormatDateTimeEx(format, t, Eras(), JapaneseFormatSettings());
}

TEST(DateTimeCalc, AddMonthsClampsAndKeepsTheTime) {
  EXPECT_EQ(AddMonths(At(2020, 1, 31, 7, 8, 9), 1), At(2020, 2, 29, 7, 8, 9));
  EXPECT_EQ(AddMonths(At(2020, 2, 29), -12), At(2019, 2, 28));
  EXPECT_EQ(AddMonths(At(2019, 3, 31), -13), At(2018, 2, 28));
  EXPECT_EQ(AddMonths(At(1, 1, 1), 9999 * 12 - 1), At(9999, 12, 1));
  // Before 1899-12-30 the time of day still counts forward within the day.
  EXPECT_EQ(AddMonths(At(1850, 5, 31, 18), 1), At(1850, 6, 30, 18));
  EXPECT_FALSE(AddMonths(At(9999, 12, 1), 1));
  EXPECT_FALSE(AddMonths(At(1, 1, 31), -1));
  EXPECT_FALSE(AddMonths(At(2020, 1, 1), INT64_MAX));
  EXPECT_FALSE(AddDuration(At(1, 1, 1), -1));
  EXPECT_EQ(AddDuration(At(1899, 12, 29, 23), 2 * 3'600'000), At(1899, 12, 30, 1));
}

TEST(DateTimeCalc, DateTimePlusAmounts) {
  struct Case {
    TDateTime base;
    bool plus;
    std::array<std::int64_t, 6> amounts;
    std::optional<TDateTime> expected;
  };
  const Case cases[] = {
      {At(2020, 1, 31), true, {0, 1, 0, 0, 0, 0}, At(2020, 2, 29)},
      // Months before days: 2020-01-31 + 1 month + 1 day.
      {At(2020, 1, 31), true, {0, 1, 1, 0, 0, 0}, At(2020, 3, 1)},
      {At(2020, 2, 29), false, {1, 0, 0, 0, 0, 0}, At(2019, 2, 28)},
      // A negative amount with "+" subtracts.
      {At(2020, 3, 1), true, {0, 0, -1, 0, 0, 0}, At(2020, 2, 29)},
      {At(2000, 1, 1, 12), false, {0, 0, 0, 36, 0, 0}, At(1999, 12, 31)},
      {At(1899, 12, 30), false, {0, 0, 0, 0, 0, 1}, At(1899, 12, 29, 23, 59, 59)},
      // Past 9999 on the way, back in range at the end.
      {At(9999, 12, 31), true, {0, 0, 2, 0, 0, -172800}, At(9999, 12, 31)},
      {At(9999, 12, 31), true, {0, 0, 2, 0, 0, -86400}, std::nullopt},
      {At(9999, 12, 31), true, {0, 0, 1, 0, 0, -1}, At(9999, 12, 31, 23, 59, 59)},
      {At(9999, 12, 31, 23, 59, 59), true, {0, 0, 0, 0, 0, 1}, std::nullopt},
      {At(1, 1, 1), false, {0, 0, 0, 0, 0, 1}, std::nullopt},
      {At(1, 1, 1), true, {0, 0, -1, 0, 0, 86400}, std::nullopt},  // before 0001 on the way
      {At(2020, 1, 1), true, {8000, 0, 0, 0, 0, 0}, std::nullopt},
      {At(2020, 1, 1), true, {INT64_MAX, 0, 0, 0, 0, 0}, std::nullopt},
      {At(2020, 1, 1), false, {0, INT64_MIN, 0, 0, 0, 0}, std::nullopt},
      {At(2020, 1, 1), true, {0, 0, INT64_MAX / 86'400'000, 0, 0, 0}, std::nullopt},
      {At(2020, 1, 1), true, {0, 0, 0, 0, 0, INT64_MAX}, std::nullopt},
  };
  for (const Case& c : cases) {
    const TDTInput in{DateOf(c.base), TimeOf(c.base), c.plus, c.amounts};
    const auto t = CalcDTTime(in);
    EXPECT_EQ(t, c.expected) << Fmt("yyyy/mm/dd hh:nn:ss", c.base);
  }
  const TDTInput fails{Ymd(1, 1, 1), {}, false, {0, 0, 1, 0, 0, 0}};
  const TDTResult r = CalcDT(fails, kDefaultDateTimeFormat, Eras(), JapaneseFormatSettings());
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.text, "計算不可能な値です。");
}

TEST(DateTimeCalc, AmountFieldText) {
  EXPECT_EQ(ParseAmountText("12"), 12);
  EXPECT_EQ(ParseAmountText("-5"), -5);
  EXPECT_EQ(ParseAmountText("-9223372036854775808"), INT64_MIN);
  for (const char* bad : {"", "-", "1.5", "1,000", " 1", "9223372036854775808", "x"})
    EXPECT_FALSE(ParseAmountText(bad)) << bad;
}

TEST(DateTimeCalc, DateMinusDate) {
  struct Case {
    TDateTime first, second;
    std::array<const char*, 5> panels;
  };
  const Case cases[] = {
      {At(2001, 3, 28),
       At(2000, 2, 29),
       {"1年1ヶ月0日 0:00:00", "393", "9432", "565920", "33955200"}},
      {At(2020, 3, 1, 6),
       At(2020, 1, 31, 12),
       {"0年1ヶ月0日 18:00:00", "29.75", "714", "42840", "2570400"}},
      {At(2020, 1, 2, 12), At(2020, 1, 1), {"0年0ヶ月1日 12:00:00", "1.5", "36", "2160", "129600"}},
      {At(2020, 1, 1),
       At(2020, 1, 2, 12),
       {"-0年0ヶ月1日 12:00:00", "-1.5", "-36", "-2160", "-129600"}},
      {At(9999, 6, 1),
       At(9998, 8, 1),
       {"0年10ヶ月0日 0:00:00", "304", "7296", "437760", "26265600"}},
      // The count of years stops at 9999 instead of failing there.
      {At(9999, 6, 1),
       At(9999, 1, 1),
       {"0年5ヶ月0日 0:00:00", "151", "3624", "217440", "13046400"}},
      {At(9999, 12, 31, 23, 59, 59),
       At(1, 1, 1),
       {"9998年11ヶ月30日 23:59:59", "3652058.99998843", "87649415.9997222", "5258964959.98333",
        "315537897599"}},
      // Whole seconds, ties to even.
      {At(2020, 1, 1, 0, 0, 0, 500), At(2020, 1, 1), {"0年0ヶ月0日 0:00:00", "0", "0", "0", "0"}},
      {At(2020, 1, 1, 0, 0, 1, 500),
       At(2020, 1, 1),
       {"0年0ヶ月0日 0:00:02", "0.0000231481481481481", "0.000555555555555556",
        "0.0333333333333333", "2"}},
      {At(2020, 1, 1), At(2020, 1, 1, 0, 0, 0, 400), {"0年0ヶ月0日 0:00:00", "0", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    const TPanelResult r = CalcDD(c.first, c.second, JapaneseFormatSettings());
    EXPECT_FALSE(r.failed);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.panels[k], c.panels[k]) << c.panels[0];
  }
  const TPanelResult bad = CalcDD(At(2020, 1, 1), At(9999, 12, 31) + days{1}, {});
  EXPECT_TRUE(bad.failed);
  EXPECT_EQ(bad.panels[0], "計算不可能な値です。");
  EXPECT_EQ(bad.panels[1], "");
}

TEST(DateTimeCalc, TimePlusMinusTime) {
  struct Case {
    TTTRow a, b;
    bool plus;
    std::array<const char*, 5> panels;
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, {1, 6, 0, 0}, false, {"-0日 6:00:00", "-0.25", "-6", "-360", "-21600"}},
      {{0, 0, 0, 0},
       {0, 0, 0, 90000},
       true,
       {"1日 1:00:00", "1.04166666666667", "25", "1500", "90000"}},
      {{2, -1, 0, 0}, {0, 0, 30, 0}, false, {"1日 22:30:00", "1.9375", "46.5", "2790", "167400"}},
      {{100000000000, 0, 0, 0},
       {0, 0, 0, 0},
       true,
       {"100000000000日 0:00:00", "100000000000", "2400000000000", "144000000000000", "8.64E15"}},
  };
  for (const Case& c : cases) {
    const TPanelResult r = CalcTT(c.a, c.b, c.plus, JapaneseFormatSettings());
    EXPECT_FALSE(r.failed);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.panels[k], c.panels[k]) << c.panels[0];
  }
  const TPanelResult bad = CalcTT({INT64_MAX, 0, 0, 0}, {}, true, {});
  EXPECT_TRUE(bad.failed);
  EXPECT_EQ(bad.panels[0], "計算不可能な値です。");
  EXPECT_EQ(bad.panels[4], "");
}

TEST(DateTimeCalc, FitFloatToWidth) {
  // Ten pixels a character; the text must be narrower than the panel less 5.
  auto fit = [](int width) {
    return TTextFit{[](const std::string& s) { return static_cast<int>(s.size()) * 10; }, width};
  };
  EXPECT_EQ(FitFloatToWidth(2.0L / 3, {}), "0.666666666666667");
  EXPECT_EQ(FitFloatToWidth(2.0L / 3, fit(176)), "0.666666666666667");
  EXPECT_EQ(FitFloatToWidth(2.0L / 3, fit(175)), "0.66666666666667");
  EXPECT_EQ(FitFloatToWidth(2.0L / 3, fit(36)), "0.7");
  EXPECT_EQ(FitFloatToWidth(123456, fit(40)), "1E5");
  EXPECT_EQ(FitFloatToWidth(123456, fit(30)), "******");
  EXPECT_EQ(FitFloatToWidth(-1.5L, {}, NumberLocale{",", "."}), "-1,5");
}

TEST(DateTimeCalc, FormatLanguage) {
  struct Case {
    const char* format;
    TDateTime t;
    const char* expected;
  };
  const TDateTime pm = At(2020, 7, 4, 15, 5, 9, 7);
  const Case cases[] = {
      {kDefaultDateTimeFormat, At(2020, 2, 29), "2020/02/29 (土) (令和2年)"},
      {kDefaultDateTimeFormat, At(2019, 4, 30, 8, 5, 3), "2019/04/30 8:05:03 (火) (平成31年)"},
      {kDefaultDateTimeFormat, At(1872, 1, 1), "1872/01/01 (月) (明治5年)"},
      {kDefaultDateTimeFormat, At(1500, 6, 1), "1500/06/01 (金) (1500年)"},
      {"ddddd|dddddd|dd/mm/yy|d-m-y|yyyy|yyy", At(805, 3, 9),
       "0805/03/09|0805年3月9日|09/03/05|9-3-05|0805|0805"},
      {"h:m:s hh:mm:ss h'x'm z zz zzz", pm, "15:5:9 15:05:09 15x5 7 07 007"},
      {"h am/pm AM/PM Am/pM a/p A/P ampm", pm, "3 pm PM pM p P 午後"},
      {"hh ampm", At(2020, 1, 1, 0, 30), "12 午前"},
      {"h 'am/pm'", pm, "15 am/pm"},
      {"t|tt|c", pm, "15:05|15:05:09|2020/07/04 15:05:09"},
      {"aaa aaaa ddd dddd mmm mmmm a", pm, "土 土曜日 土 土曜日 7 7月 a"},
      {"gg g e ee eee", At(2020, 7, 4), "令和 令 2 02 0002"},
      {"\"yyyy\" 'mm' \"open", pm, "yyyy mm open"},
      {"x=b!? 年", pm, "x=b!? 年"},
      // On or before 1899-12-30 the era specifiers are resolved first, also in quotes,
      // and "g" gives two characters.
      {"gg g \"gg\" ee E", At(1899, 12, 30), "明治 明治 明治 32 32"},
      {"gg g \"gg\" ee E", At(1899, 12, 30, 0, 0, 1), "明治 明 gg 32 32"},
      {"GGe eee", At(1700, 5, 5), "元禄13 1313"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fmt(c.format, c.t), c.expected) << c.format;
}

TEST(DateTimeCalc, RegionalSettingsFromTheLocale) {
  const TFormatSettings c = FormatSettingsFromLocale("C");
  EXPECT_EQ(c.shortDateFormat, "MM/dd/yy");
  EXPECT_EQ(c.longTimeFormat, "HH:nn:ss");
  EXPECT_EQ(c.shortTimeFormat, "HH:nn");
  EXPECT_EQ(c.longDayNames[0], "Sunday");
  EXPECT_EQ(c.shortMonthNames[11], "Dec");
  EXPECT_EQ(FormatDateTime("c ampm", At(2020, 7, 4, 15, 5, 9), Eras(), c), "07/04/20 15:05:09 PM");
  const TFormatSettings ja = FormatSettingsFromLocale("ja_JP.UTF-8");
  EXPECT_EQ(ja.shortDateFormat, "yyyy/MM/dd");
  EXPECT_EQ(ja.longTimeFormat, "H:mm:ss");
  EXPECT_EQ(ja.timeAMString, "午前");
}

// The words of the results come from the interface language; a format of any shape
// only ever takes the three numbers.
TEST(DateTimeCalc, ResultWordsOfAnotherLanguage) {
  const std::pair<const char*, const char*> formats[] = {
      {"%d年%dヶ月%d日 ", "1年2ヶ月3日 "},
      {"%dy %dmo %dd ", "1y 2mo 3d "},
      {"%d%%, %d", "1%, 2"},
      {"%d %d %d %d %s %n", "1 2 3 %d %s %n"},
      {"no numbers", "no numbers"},
      {"%", "%"},
      {"", ""},
  };
  for (const auto& [format, text] : formats)
    EXPECT_EQ(FormatYearsMonthsDays(format, 1, 2, 3), text);

  const TDateTimeTexts english{"Cannot be calculated.", "%dy %dmo %dd ", "d"};
  EXPECT_EQ(
      CalcDD(At(2001, 3, 28), At(2000, 2, 29), JapaneseFormatSettings(), {}, {}, english).panels[0],
      "1y 1mo 0d 0:00:00");
  EXPECT_EQ(CalcTT({0, 0, 0, 0}, {0, 0, 0, 90000}, true, JapaneseFormatSettings(), {}, {}, english)
                .panels[0],
            "1d 1:00:00");
  EXPECT_EQ(CalcTT({INT64_MAX, 0, 0, 0}, {}, true, {}, {}, {}, english).panels[0],
            "Cannot be calculated.");
  TDTInput far;
  far.date = std::chrono::year{9999} / 12 / 31;
  far.amounts = {1, 0, 0, 0, 0, 0};
  EXPECT_EQ(CalcDT(far, "c", {}, JapaneseFormatSettings(), english).text, "Cannot be calculated.");
}

}  // namespace
}  // namespace kobarin
