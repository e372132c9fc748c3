#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CalculationsRecordCore.h"
#include "HistoryFile.h"

namespace kobarin {
namespace {

struct Session : DentakuHost {
  CalculationsRecordStore store;
  TDentakuDisplay engine{this};
  Session() { store.SetEngine(&engine); }
  void OnCommonCalculate(Value tisu, Value enza, Value hienza, std::uint16_t code,
                         TOutSign outSign) override {
    store.CalculationsRecordADD(tisu, enza, hienza, code, outSign);
  }
  void OnInfixCalculate(Value tisu, const TokenList& expression) override {
    store.CalculationsRecordADD(tisu, expression);
  }
  void Keys(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      const DKCode code = engine.StrToDKCode(n);
      ASSERT_NE(code, 0) << n;
      RunCalculatorAction(engine, [&] { engine.InpDentakuKey(code); });
    }
  }
};

// Every column of every row as the window shows it, and the values' bytes.
std::vector<std::string> Shown(const RecordList& list) {
  std::vector<std::string> out;
  for (int r = 0; r < list.Count(); ++r) {
    for (int c = 0; c < list.ColumnCount(); ++c) out.push_back(list.ColumnText(r, c));
    const Value v = list.ItemValue(r);
    out.emplace_back(reinterpret_cast<const char*>(&v), 10);
    out.push_back(list.ItemCaption(r));
  }
  return out;
}

TEST(HistoryFile, CommonRowsReadBackAsTheyWereShown) {
  Session s;
  // Precision and small values change between rows: each row keeps its own texts.
  s.Keys({"1", "2", "3", "4", "5", "+", "6", "7", "8", "=", "2", "*", "=", "%"});
  s.engine.SetPrecision(8);
  s.Keys({"1", "/", "7", "=", "2", "Sqrt", "1", "0", "0", "0", "TaxInc", "Dat"});
  s.engine.SmallValue = true;
  s.Keys({"1", "/", "3", "E", "2", "0", "=", "5", "PlusMinus", "-", "=", "9", "+", "8", "%"});
  ASSERT_GE(s.store.CommonList.Count(), 10);
  const std::string text = HistoryFileText(s.store, 1000000);

  Session next;
  next.engine.SetPrecision(15);
  std::string why;
  ASSERT_TRUE(ReadHistoryFileText(text, next.store, &why)) << why;
  EXPECT_TRUE(next.store.CommonInUse());
  EXPECT_EQ(Shown(next.store.CommonList), Shown(s.store.CommonList));
  for (int r = 0; r < s.store.CommonList.Count(); ++r) {
    EXPECT_EQ(next.store.CommonList.Code(r), s.store.CommonList.Code(r));
    EXPECT_EQ(next.store.CommonList.OutSign(r), s.store.CommonList.OutSign(r));
  }
  EXPECT_EQ(next.store.UpdateStatistics().Count, s.store.UpdateStatistics().Count);
  // And written again, the same file.
  EXPECT_EQ(HistoryFileText(next.store, 1000000), text);
}

TEST(HistoryFile, FormulaRowsKeepTheirExpressions) {
  Session s;
  s.engine.CalcOrder = TCalcOrder::clFormula;
  s.engine.VariableClear();
  s.store.ChooseList(TCalcOrder::clFormula);
  s.Keys({"LParen", "1", "+", "2", "RParen", "*", "3", "=", "Sqrt", "2", "=", "1", "/", "0", "="});
  // Line breaks and backslashes inside an expression stay as they are.
  s.store.InfixList.Add(42, std::string_view("a\\r\\\\\r\n\n\rb\r\n"));
  ASSERT_GE(s.store.InfixList.Count(), 3);
  const std::string text = HistoryFileText(s.store, 1000);

  Session next;
  std::string why;
  ASSERT_TRUE(ReadHistoryFileText(text, next.store, &why)) << why;
  EXPECT_FALSE(next.store.CommonInUse());
  EXPECT_EQ(Shown(next.store.InfixList), Shown(s.store.InfixList));
  EXPECT_EQ(next.store.CommonList.Count(), 0);
}

TEST(HistoryFile, KeepsTheNewestRowsUpToTheLimit) {
  Session s;
  for (int i = 1; i <= 30; ++i) s.Keys({std::to_string(i % 10), "+", "1", "="});
  Session next;
  ASSERT_TRUE(ReadHistoryFileText(HistoryFileText(s.store, 4), next.store, nullptr));
  ASSERT_EQ(next.store.CommonList.Count(), 4);
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(next.store.CommonList.ResultText(r), s.store.CommonList.ResultText(26 + r));
}

TEST(HistoryFile, DamagedTextsLeaveTheListAsItWas) {
  Session s;
  s.Keys({"1", "+", "2", "=", "5", "*", "6", "="});
  const std::string good = HistoryFileText(s.store, 100);
  const size_t firstRow = good.find('\n', good.find("\n2\n") + 1) + 1;
  std::vector<std::string> damaged = {
      "",
      "garbage",
      good.substr(0, good.size() - 4),                     // cut before "end"
      good.substr(0, good.size() - 1),                     // no final line break
      good + "1 00\n",                                     // something after the end
      std::string("Kobarin history 2") + good.substr(17),  // a later format
      std::string(good).replace(good.find("common"), 6, "other"),
      std::string(good).replace(good.find("\n2\n"), 3, "\n3\n"),  // a row missing
      std::string(good).replace(good.find("\n2\n"), 3, "\n1\n"),  // a row too many
      std::string(good).replace(good.find("\n2\n"), 3, "\n-1\n"),
      std::string(good).replace(firstRow, 2, "99"),                      // no precision
      std::string(good).replace(firstRow + 4, 1, "g"),                   // not hexadecimal
      std::string(good).insert(firstRow + 4, "0"),                       // a value too long
      std::string(good).insert(good.find('\n', firstRow), " 7"),         // a field too many
      std::string(good).replace(good.find('\n', firstRow) - 1, 1, "3"),  // no such kind
      std::string(good).insert(firstRow, std::string(1, '\0')),
  };
  for (const std::string& text : damaged) {
    Session next;
    next.Keys({"7", "+", "8", "="});
    const std::vector<std::string> before = Shown(next.store.CommonList);
    std::string why;
    EXPECT_FALSE(ReadHistoryFileText(text, next.store, &why)) << text;
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Shown(next.store.CommonList), before);
  }
  // The undamaged text reads.
  Session next;
  EXPECT_TRUE(ReadHistoryFileText(good, next.store, nullptr));
  EXPECT_EQ(next.store.CommonList.Count(), 2);
}

TEST(HistoryFile, AnEmptyHistoryIsAFileToo) {
  Session s;
  Session next;
  next.Keys({"7", "+", "8", "="});
  ASSERT_TRUE(ReadHistoryFileText(HistoryFileText(s.store, 10), next.store, nullptr));
  EXPECT_EQ(next.store.CommonList.Count(), 0);
}

}  // namespace
}  // namespace kobarin
