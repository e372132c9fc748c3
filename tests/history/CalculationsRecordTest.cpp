#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "CalcLogTemplate.h"
#include "CalculationsRecordCore.h"

namespace kobarin {
namespace {

const Value kNaN = NaNValue();

// A main window in miniature: every completed calculation goes into the history,
// and the engine browses the list in use.
struct HistoryHost : DentakuHost {
  CalculationsRecordStore store;
  TDentakuDisplay engine{this};
  HistoryHost() { store.SetEngine(&engine); }
  void OnCommonCalculate(Value tisu, Value enza, Value hienza, std::uint16_t code,
                         TOutSign outSign) override {
    store.CalculationsRecordADD(tisu, enza, hienza, code, outSign);
    engine.CalcList = store.ListView();
  }
  void OnInfixCalculate(Value tisu, const TokenList& expression) override {
    store.CalculationsRecordADD(tisu, expression);
    engine.CalcList = store.ListView();
  }
  void Keys(std::initializer_list<const char*> names) {
    for (const char* name : names) engine.InpDentakuKey(engine.StrToDKCode(name));
  }
};

std::vector<std::string> RowTexts(const RecordList& list, int row) {
  std::vector<std::string> texts;
  for (int c = 0; c < list.ColumnCount(); ++c) texts.push_back(list.ColumnText(row, c));
  return texts;
}

std::vector<int> AllRows(const RecordList& list) {
  std::vector<int> rows(list.Count());
  for (int i = 0; i < list.Count(); ++i) rows[i] = i;
  return rows;
}

RecordStatistics StatisticsOf(const std::vector<Value>& values) {
  CalculationsRecordStore store;
  for (Value v : values) store.CalculationsRecordADD(v, kNaN, kNaN, dk::Dat, TOutSign::Other);
  return store.UpdateStatistics();
}

// NaN compares equal to NaN here.
void ExpectSame(Value actual, Value expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " = " << static_cast<double>(actual);
  } else {
    EXPECT_EQ(actual, expected) << what;
  }
}

void ExpectSameStatistics(const RecordStatistics& a, const RecordStatistics& b) {
  ExpectSame(a.Sum, b.Sum, "sum");
  ExpectSame(a.Mean, b.Mean, "mean");
  ExpectSame(a.StdDev, b.StdDev, "standard deviation");
  ExpectSame(a.MaxValue, b.MaxValue, "maximum");
  ExpectSame(a.MinValue, b.MinValue, "minimum");
  EXPECT_EQ(a.Count, b.Count);
}

TEST(FormatRecordValue, Table) {
  const NumberLocale comma{",", "."};
  const struct {
    Value x;
    int precision;
    bool smallValue;
    const NumberLocale& loc;
    const char* expected;
  } cases[] = {
      {1234.5L, 15, false, {}, "1,234.5"},
      {-1234.5L, 15, false, {}, "-1234.5"},  // no grouping below 1
      {0.25L, 15, false, {}, "0.25"},
      {1000, 15, false, {}, "1,000"},
      {0, 15, false, {}, "0"},
      {1.0L / 3, 15, false, {}, "0.33333333333333"},  // 14 decimals below 1
      {2.0L / 3, 5, false, {}, "0.6667"},
      {1234.5L, 15, false, comma, "1.234,5"},
      {1000, 15, false, comma, "1.000"},
      {0.0000001L, 15, false, {}, "0.0000001"},
      {0.0000001L, 15, true, {}, "1E-7"},
      {1.0L / 3, 15, true, {}, "0.333333333333333"},
      {-0.5L, 15, true, {}, "-0.5"},
      {1e20L, 15, false, {}, "1E20"},
      {kNaN, 15, false, {}, "NAN"},
      {kNaN, 15, true, {}, "NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRecordValue(c.x, c.precision, c.smallValue, c.loc), c.expected)
        << static_cast<double>(c.x) << " P=" << c.precision;
  }
}

TEST(Statistics, Table) {
  const Value big = 1000000000000.0L;
  const struct {
    std::vector<Value> values;
    RecordStatistics expected;
  } cases[] = {
      {{}, {kNaN, kNaN, kNaN, kNaN, kNaN, 0}},
      {{5}, {5, 5, kNaN, 5, 5, 1}},
      {{7, 7}, {14, 7, 0, 7, 7, 2}},
      {{0.1L, 0.1L, 0.1L}, {0.1L + 0.1L + 0.1L, (0.1L + 0.1L + 0.1L) / 3, 0, 0.1L, 0.1L, 3}},
      {{1, 2, 3, 4}, {10, 2.5L, std::sqrt(5.0L / 3.0L), 4, 1, 4}},
      // Large amounts keep every digit of the deviation.
      {{big + 1, big + 2, big + 3}, {3 * big + 6, big + 2, 1, big + 3, big + 1, 3}},
      {{-3, 10, 2}, {9, 3, std::sqrt(43.0L), 10, -3, 3}},
      // An overflowing sum fails, and with it the mean and the deviation.
      {{1e4932L, 1e4932L}, {kNaN, kNaN, kNaN, 1e4932L, 1e4932L, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.values.size() << " values");
    ExpectSameStatistics(StatisticsOf(c.values), c.expected);
  }
}

TEST(Statistics, DeletionRecountsAsIfTheRowsHadBeenAddedAlone) {
  const std::vector<Value> values = {1e15L, 3, -2.5L, 1e15L + 1, 0.125L, 42, 7, 1e-3L};
  CalculationsRecordStore store;
  for (Value v : values) store.CalculationsRecordADD(v, 1, 1, dk::Add, TOutSign::Equal);
  store.CommonList.DeleteRows({6, 0, 99, -1, 3, 0});
  ExpectSameStatistics(store.UpdateStatistics(), StatisticsOf({3, -2.5L, 0.125L, 42, 1e-3L}));
  EXPECT_EQ(store.CommonList.ItemValue(4), 1e-3L);
  store.CommonList.Clear();
  ExpectSameStatistics(store.UpdateStatistics(), StatisticsOf({}));
}

TEST(Statistics, TextsFollowTheListInUse) {
  CalculationsRecordStore store;
  store.CalculationsRecordADD(1000, 1, 999, dk::Add, TOutSign::Equal);
  store.CalculationsRecordADD(1.0L / 3, {{"1", 2}, {"÷", 0}, {"3", 2}});
  EXPECT_EQ(store.StatisticText(StatItem::Sum), "1,000");
  EXPECT_EQ(store.StatisticText(StatItem::StdDev), "NAN");
  EXPECT_EQ(store.StatisticText(StatItem::Count), "1");
  EXPECT_EQ(store.StatisticCopyText(StatItem::Max), "1000");
  store.ChooseList(TCalcOrder::InfixNotation);
  EXPECT_EQ(store.CommonList.Count(), 0);
  EXPECT_EQ(store.StatisticText(StatItem::Mean), "0.33333333333333");
  EXPECT_EQ(store.StatisticCopyText(StatItem::Mean), "0.333333333333333");
  store.InfixList.Clear();
  EXPECT_EQ(store.StatisticText(StatItem::Count), "0");
  EXPECT_EQ(store.StatisticCopyText(StatItem::Sum), "NAN");
}

TEST(CommonRecords, RowsFromTheEngineAndTheirCopies) {
  HistoryHost h;
  h.Keys({"1", "+", "2", "="});
  h.Keys({"1", "0", "0", "Log"});
  h.Keys({"C", "5", "0", "0", "*", "1", "0", "%"});
  h.Keys({"C", "7", "Dat"});
  const CommonRecordList& list = h.store.CommonList;
  ASSERT_EQ(list.Count(), 4);
  using T = std::vector<std::string>;
  EXPECT_EQ(RowTexts(list, 0), (T{"=", "1", "+", "2", "3"}));
  EXPECT_EQ(RowTexts(list, 1), (T{"", "", "Log", "100", "2"}));
  EXPECT_EQ(RowTexts(list, 2), (T{"%", "10", "*", "500", "50"}));
  EXPECT_EQ(RowTexts(list, 3), (T{"", "", "Dat", "", "7"}));

  // Rows come in list order, whatever the order of the selection.
  const std::string defaults =
      list.CopyText({1, 0, 1}, kDefaultCalcLogCopyFormat, kDefaultCalcLogFCopyFormat);
  EXPECT_EQ(defaults, "3=1+2\r\n2=Log(100)");
  EXPECT_EQ(list.CopyText({}, kDefaultCalcLogCopyFormat, kDefaultCalcLogFCopyFormat), "");
  EXPECT_EQ(list.CopyText({0, 2}, kCalcLogCopyFormatPresets[1], ""),
            "\"=\",\"1\",\"+\",\"2\",\"3\"\r\n\"%\",\"10\",\"*\",\"500\",\"50\"");
  EXPECT_EQ(list.CopyHienzaText({0, 1}), "1\r\n\r\n");
  EXPECT_EQ(list.CopyEnzaText({1, 3}), "100\r\n\r\n");
  EXPECT_EQ(list.CopyValuesText({3, 1}), "2\r\n7\r\n");
  EXPECT_EQ(list.CopyExpressionsText({0, 1, 2}), "=\r\n\r\n%\r\n");

  Value v = 0;
  EXPECT_TRUE(list.HienzaInput(2, v));
  EXPECT_EQ(v, 10);
  EXPECT_FALSE(list.HienzaInput(1, v));
  EXPECT_FALSE(list.HasHienza(3));
  EXPECT_TRUE(list.EnzaInput(1, v));
  EXPECT_EQ(v, 100);
  EXPECT_FALSE(list.EnzaInput(3, v));
}

TEST(CommonRecords, AddEqPerOnlyKeepsEqualPercentAndDat) {
  HistoryHost h;
  h.store.AddEqPerOnly = true;
  h.Keys({"1", "+", "2", "+", "3", "="});
  h.Keys({"C", "4", "Dat"});
  h.Keys({"C", "2", "0", "0", "*", "5", "%"});
  h.Keys({"C", "9", "√"});
  const CommonRecordList& list = h.store.CommonList;
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(RowTexts(list, 0)[4], "6");
  EXPECT_EQ(list.OutSign(0), TOutSign::Equal);
  EXPECT_EQ(list.Code(1), dk::Dat);
  EXPECT_EQ(list.OutSign(2), TOutSign::Percent);
}

TEST(CommonRecords, ResultTextKeepsThePrecisionOfItsTime) {
  HistoryHost h;
  h.store.CalculationsRecordADD(2.0L / 3, kNaN, kNaN, dk::Dat, TOutSign::Other);
  h.engine.SetPrecision(5);
  h.store.CalculationsRecordADD(2.0L / 3, kNaN, kNaN, dk::Dat, TOutSign::Other);
  h.engine.SmallValue = true;
  h.store.CalculationsRecordADD(2.0L / 3, kNaN, kNaN, dk::Dat, TOutSign::Other);
  EXPECT_EQ(h.store.CommonList.ResultText(0), "0.66666666666667");
  EXPECT_EQ(h.store.CommonList.ResultText(1), "0.6667");
  EXPECT_EQ(h.store.CommonList.ResultText(2), "0.66667");
}

TEST(InfixRecords, RowsCopiesAndDeletion) {
  HistoryHost h;
  h.engine.CalcOrder = TCalcOrder::clFormula;
  h.store.ChooseList(TCalcOrder::clFormula);
  h.Keys({"C", "1", "+", "2", "="});
  h.Keys({"C", "(", "4", "-", "1", ")", "*", "2", "="});
  h.Keys({"C", "1", "0", "0", "0", "*", "5", "="});
  const InfixRecordList& list = h.store.InfixList;
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Expression(0), "1\r\n+\r\n2\r\n");
  EXPECT_EQ(RowTexts(list, 1)[1], "6");
  EXPECT_EQ(RowTexts(list, 2)[1], "5,000");
  EXPECT_EQ(h.store.CopyText({0}, "", ""), "3=1+2\r\n");
  EXPECT_EQ(list.CopyText(AllRows(list)), "3=1+2\r\n6=(4-1)*2\r\n5,000=1000*5\r\n");
  EXPECT_EQ(list.CopyExpressionsText({2, 1}), "(4-1)*2\r\n1000*5\r\n");
  EXPECT_EQ(list.CopyValuesText({2}), "5000\r\n");

  const std::string last = list.ItemCaption(2);
  h.store.InfixList.DeleteRows({1});
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemCaption(0), "1\r\n+\r\n2\r\n");
  EXPECT_EQ(list.ItemCaption(1), last);
  EXPECT_EQ(list.ItemValue(1), 5000);
  EXPECT_EQ(h.store.UpdateStatistics().Sum, 5003);
}

TEST(InfixRecords, EngineBrowsesTheListInUse) {
  HistoryHost h;
  h.engine.CalcOrder = TCalcOrder::clFormula;
  h.store.ChooseList(TCalcOrder::clFormula);
  h.Keys({"C", "1", "+", "2", "="});
  h.Keys({"C", "6", "*", "7", "="});
  h.Keys({"C", "9", "-", "4", "="});
  ASSERT_EQ(h.engine.CalcList, h.store.ListView());
  const struct {
    DKCode key;
    Value value;
    const char* formula;
  } steps[] = {
      {dk::FirstRec, 3, "1+2"}, {dk::Succ, 42, "6*7"}, {dk::LastRec, 5, "9-4"},
      {dk::Succ, 5, "9-4"},     {dk::Pred, 42, "6*7"},
  };
  for (const auto& s : steps) {
    h.engine.InpDentakuKey(s.key);
    EXPECT_EQ(h.engine.ValueExt(), s.value);
    EXPECT_EQ(h.engine.Formula().text, s.formula);
  }
}

TEST(Store, ChoosingAListEmptiesTheOther) {
  CalculationsRecordStore store;
  store.CalculationsRecordADD(3, 2, 1, dk::Add, TOutSign::Equal);
  store.ChooseList(TCalcOrder::InfixNotation);
  EXPECT_FALSE(store.CommonInUse());
  EXPECT_EQ(store.ListView(), &store.InfixList);
  EXPECT_EQ(store.CommonList.Count(), 0);
  // A common record while the infix list is in use waits in its own list.
  store.CalculationsRecordADD(3, 2, 1, dk::Add, TOutSign::Equal);
  store.CalculationsRecordADD(4, TokenList{{"4", 2}});
  EXPECT_EQ(store.UpdateStatistics().Sum, 4);
  store.ChooseList(TCalcOrder::Common);
  EXPECT_EQ(store.CommonList.Count(), 1);
  EXPECT_EQ(store.InfixList.Count(), 0);
  EXPECT_EQ(store.UpdateStatistics().Sum, 3);
}

TEST(FitColumns, AutoSizedColumnsShareTheRest) {
  const struct {
    int client;
    std::vector<ColumnPlan> plan;
    std::vector<int> expected;
  } cases[] = {
      {400, {{false, 20}, {true, 0}, {false, 30}, {true, 0}, {true, 0}}, {20, 116, 30, 116, 116}},
      {401, {{true, 0}, {true, 0}}, {200, 200}},
      {40, {{false, 50}, {true, 0}}, {50, 0}},
      {100, {{false, 50}}, {50}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitColumns(c.client, c.plan), c.expected);
}

// One unit per character, as a panel of `width` characters would measure.
TEST(FitRecordValue, ShortensToThePanel) {
  const auto chars = [](const std::string& t) { return static_cast<int>(t.size()); };
  const NumberLocale loc;
  EXPECT_EQ(FitRecordValue(1234.5L, 15, false, loc, chars, 100, "******"), "1,234.5");
  EXPECT_EQ(FitRecordValue(2.0L / 3, 15, false, loc, chars, 7, "******"), "0.6667");
  EXPECT_EQ(FitRecordValue(1234.5L, 15, false, loc, chars, 2, "******"), "******");
  EXPECT_EQ(FitRecordValue(kNaN, 15, false, loc, chars, 2, "******"), "NAN");
}

}  // namespace
}  // namespace kobarin
