#include <gtest/gtest.h>

#include <string>

#include "Nengo.h"

namespace kobarin {
namespace {

using namespace std::chrono;

struct EraRef {
  const char* name;
  int y, m, d;
  int gannen;
};

// Computed by Python's datetime, not by the code under test.
const EraRef kEraRefs[] = {
#include "date_refs.inc"
};

year_month_day Ymd(int y, int m, int d) {
  return year_month_day{year{y}, month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
}

TEST(Nengo, BuiltInTableMatchesIndependentCalendar) {
  const TNengoList list = BuildNengoList({});
  ASSERT_EQ(list.size(), std::size(kEraRefs));
  ASSERT_EQ(list.size(), 44u);
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].Nengo, kEraRefs[i].name);
    EXPECT_EQ(list[i].Gannen, kEraRefs[i].gannen);
    EXPECT_EQ(DateOfDayNumber(list[i].Gannen), Ymd(kEraRefs[i].y, kEraRefs[i].m, kEraRefs[i].d));
    if (i > 0) {
      EXPECT_LT(list[i].Gannen, list[i - 1].Gannen);
    }
  }
}

TEST(Nengo, FindNengoAndNengoToYear) {
  const TNengoList list = BuildNengoList({});
  struct Case {
    year_month_day date;
    const char* text;
  };
  const Case cases[] = {
      {Ymd(2019, 4, 30), "平成31"}, {Ymd(2019, 5, 1), "令和1"},      {Ymd(1989, 1, 7), "昭和64"},
      {Ymd(1900, 1, 1), "明治33"},  {Ymd(1868, 10, 22), "慶応4"},    {Ymd(1868, 10, 23), "明治1"},
      {Ymd(1573, 8, 25), "天正1"},  {Ymd(1573, 8, 24), "1573"},      {Ymd(1500, 6, 1), "1500"},
      {Ymd(1, 1, 1), "1"},          {Ymd(9999, 12, 31), "令和7981"},
  };
  for (const Case& c : cases) {
    const TNengoPos pos = FindNengo(list, c.date);
    EXPECT_EQ(NengoText(list, pos), c.text);
    // The era year leads back to the date's own year.
    EXPECT_EQ(NengoToYear(list, pos.index, pos.eraYear), static_cast<int>(c.date.year()));
  }
  EXPECT_EQ(NengoToYear(list, 0, 0), 2018);
  EXPECT_EQ(NengoToYear(list, 0, INT64_MAX), INT64_MAX);
  EXPECT_EQ(NengoToYear(list, 0, INT64_MIN), INT64_MIN + 2018);
}

TEST(Nengo, SystemListReplacesItsOldestEraWithTheFixedRows) {
  // Listed oldest first, as a system may enumerate them.
  const TNengoList system = {{"明治", DayNumber(Ymd(1868, 1, 1))},
                             {"大正", DayNumber(Ymd(1912, 7, 30))},
                             {"昭和", DayNumber(Ymd(1926, 12, 25))},
                             {"平成", DayNumber(Ymd(1989, 1, 8))}};
  const TNengoList list = BuildNengoList(system);
  ASSERT_EQ(list.size(), 43u);
  EXPECT_EQ(list[0].Nengo, "平成");
  EXPECT_EQ(list[3].Nengo, "明治");
  EXPECT_EQ(list[3].Gannen, -11390);
  EXPECT_EQ(NengoText(list, FindNengo(list, Ymd(2020, 6, 1))), "平成32");
  EXPECT_EQ(NengoText(list, FindNengo(list, Ymd(1868, 6, 1))), "慶応4");
}

TEST(Nengo, ParsesTheCLibraryEraEntries) {
  // The layout of the C library's Japanese era data; later segments of an era and eras
  // counted backwards do not start an era.
  const std::string entries[] = {
      "+:2:2020/01/01:+*:令和:%EC%Ey年",         "+:1:2019/05/01:2019/12/31:令和:%EC元年",
      "+:2:1990/01/01:2019/04/30:平成:%EC%Ey年", "+:1:1989/01/08:1989/12/31:平成:%EC元年",
      "+:2:1927/01/01:1989/01/07:昭和:%EC%Ey年", "+:1:1926/12/25:1926/12/31:昭和:%EC元年",
      "+:2:1913/01/01:1926/12/24:大正:%EC%Ey年", "+:1:1912/07/30:1912/12/31:大正:%EC元年",
      "+:6:1873/01/01:1912/07/29:明治:%EC%Ey年", "+:1:0001/01/01:1872/12/31:西暦:%EC%Ey年",
      "+:1:-0001/12/31:-*:紀元前:%EC%Ey年",
  };
  std::string nulSeparated, semicolonSeparated;
  for (const std::string& e : entries) {
    nulSeparated += e + '\0';
    semicolonSeparated += (semicolonSeparated.empty() ? "" : ";") + e;
  }
  for (const std::string& text : {nulSeparated, semicolonSeparated}) {
    const TNengoList eras = ParseLocaleEras(text);
    ASSERT_EQ(eras.size(), 5u);
    EXPECT_EQ(eras[0].Nengo, "令和");
    EXPECT_EQ(eras[0].Gannen, 43586);
    EXPECT_EQ(eras[4].Nengo, "西暦");
    const TNengoList list = BuildNengoList(eras);
    ASSERT_EQ(list.size(), BuildNengoList({}).size());
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list[i].Gannen, BuildNengoList({})[i].Gannen);
  }
  // One broken entry discards the whole list.
  EXPECT_TRUE(ParseLocaleEras("+:1:2019/05/01:+*:令和:x;+:1:1989/02/30:+*:平成:x").empty());
  EXPECT_TRUE(ParseLocaleEras("+:1:2019/05/01").empty());
  EXPECT_TRUE(ParseLocaleEras("").empty());
}

TEST(Nengo, EraFieldsAndLabels) {
  const TNengoList list = BuildNengoList({});
  const std::vector<std::string> items = NengoComboItems(list);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(items.front(), "令和");
  EXPECT_EQ(items.back(), "明和");

  EXPECT_EQ(WarekiFieldsOf(list, Ymd(2024, 7, 15)).comboIndex, 0);
  EXPECT_EQ(WarekiFieldsOf(list, Ymd(2024, 7, 15)).eraYear, 6);
  EXPECT_EQ(WarekiFieldsOf(list, Ymd(1764, 7, 1)).comboIndex, 19);
  // An era beyond the combo box: no selection, and the label always names it.
  const TWarekiFields old = WarekiFieldsOf(list, Ymd(1760, 1, 1));
  EXPECT_EQ(old.comboIndex, -1);
  EXPECT_EQ(old.eraYear, 10);
  EXPECT_EQ(EssentiallyLabelText(list, old.comboIndex, Ymd(1760, 1, 1)), "宝暦10");
  EXPECT_EQ(EssentiallyLabelText(list, 0, Ymd(2024, 7, 15)), "");
}

TEST(Nengo, EraEntry) {
  const TNengoList list = BuildNengoList({});
  using K = TWarekiEntry::Kind;
  struct Case {
    int combo;
    const char* eraYear;
    year_month_day picker;
    K kind;
    year_month_day date;
    const char* label;  // beside the new date, with the typed era still selected
  };
  const Case cases[] = {
      {0, "0", Ymd(2024, 7, 15), K::Date, Ymd(2018, 7, 15), "平成30"},
      {1, "31", Ymd(2024, 6, 3), K::Date, Ymd(2019, 6, 3), "令和1"},
      {2, "80", Ymd(2024, 5, 5), K::Date, Ymd(2005, 5, 5), "平成17"},
      {1, "2", Ymd(2020, 2, 29), K::Failed, {}, ""},  // February 29 in a common year
      {1, "x", Ymd(2024, 3, 1), K::Date, Ymd(1988, 3, 1), "昭和63"},
      {-1, "5", Ymd(2024, 3, 1), K::None, {}, ""},
      {19, "-12", Ymd(2024, 3, 1), K::Failed, {}, ""},  // 1752-03-01: before the pickers
      {0, "8000", Ymd(2024, 3, 1), K::Failed, {}, ""},  // year 10018
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eraYear);
    const TWarekiEntry e = WarekiEntry(list, c.combo, c.eraYear, c.picker);
    EXPECT_EQ(e.kind, c.kind);
    if (c.kind != K::Date) continue;
    EXPECT_EQ(e.date, c.date);
    EXPECT_EQ(EssentiallyLabelText(list, c.combo, e.date), c.label);
  }
  EXPECT_EQ(WarekiEntry(list, 19, "-11", Ymd(2024, 9, 14)).kind, K::Date);  // 1752-09-14
  EXPECT_EQ(WarekiEntry(list, 19, "-11", Ymd(2024, 9, 13)).kind, K::Failed);
}

}  // namespace
}  // namespace kobarin
