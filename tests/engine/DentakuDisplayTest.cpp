#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "DentakuDisplay.h"
#include "Faults.h"

using namespace kobarin;

namespace {

struct RecordingHost : DentakuHost {
  void Beep() override { ++beeps; }
  void ErrorBeep() override { ++errorBeeps; }
  void OnChange() override { ++changes; }
  void OnMemoryChange(Value m) override { memoryEvents.push_back(m); }
  void OnParenCountChange(int n) override { parenEvents.push_back(n); }
  int beeps = 0, errorBeeps = 0, changes = 0;
  std::vector<Value> memoryEvents;
  std::vector<int> parenEvents;
};

struct ListOfThree : CalcListSource {
  int ItemCount() const override { return 3; }
  Value ItemValue(int i) const override { return 10 * (i + 1); }
  std::string ItemCaption(int) const override { return {}; }
};

class Dentaku : public ::testing::Test {
 protected:
  // Keys by name, separated by spaces.
  void Keys(const std::string& names) {
    std::istringstream in(names);
    std::string name;
    while (in >> name) {
      const DKCode code = calc.StrToDKCode(name);
      ASSERT_NE(code, 0) << name;
      calc.InpDentakuKey(code);
    }
  }
  RecordingHost host;
  TDentakuDisplay calc{&host};
};

}  // namespace

TEST_F(Dentaku, ConstructionDefaults) {
  EXPECT_EQ(calc.Caption(), "0.");
  EXPECT_EQ(calc.ValueStr(), "0");
  EXPECT_EQ(calc.Precision(), 15);
  EXPECT_EQ(calc.Separator(), TSeparator::spThousand);
  EXPECT_EQ(calc.TaxRates, 0.08L);
  EXPECT_EQ(calc.TaxRates2, 0.10L);
  EXPECT_EQ(calc.AngleUnit, TAngleUnit::Deg);
  EXPECT_EQ(calc.RoundMode, TRoundMode::JIS);
  EXPECT_EQ(calc.RoundToRange, 2);
  EXPECT_TRUE(calc.RoundF);
  EXPECT_EQ(calc.CalcOrder, TCalcOrder::Common);
  EXPECT_EQ(calc.StIn(), (TokenList{{"0", 2}}));
  EXPECT_EQ(calc.PointVariable, TPointVariable::PoHienza);
}

TEST_F(Dentaku, DisplayTexts) {
  struct Case {
    TSeparator sep;
    bool small, emode;
    const char* value;
    const char* display;
  };
  const Case cases[] = {
      {TSeparator::spThousand, false, false, "1234567", "1,234,567."},
      {TSeparator::spThousand, false, false, "-0.5", "-0.5"},
      {TSeparator::spThousand, false, false, "1e15", "1E15"},
      {TSeparator::spThousand, false, false, "999999999999999", "999,999,999,999,999."},
      {TSeparator::spNone, false, false, "1234567", "1234567."},
      {TSeparator::spJp, false, false, "12345", "1万2345."},
      {TSeparator::spJp, false, false, "100000000", "1億0000万0000."},
      {TSeparator::spJp, false, false, "123456789.5", "1億2345万6789.5"},
      {TSeparator::spThousand, true, false, "1.5e-20", "1.5E-20"},
      {TSeparator::spThousand, false, false, "1.5e-20", "0."},
      {TSeparator::spThousand, false, true, "1234", "1.234E3"},
      {TSeparator::spThousand, false, false, "0.3333333333333333333", "0.33333333333333"},
      {TSeparator::spThousand, false, false, "-1.2e20", "-1.2E20"},
      // The widest mantissa that fits the panel of each grouping.
      {TSeparator::spThousand, false, false, "1.23456789012345678e20", "1.23456789012346E20"},
      {TSeparator::spNone, false, false, "1.23456789012345678e20", "1.23456789012E20"},
      {TSeparator::spThousand, false, false, "-1.23456789012345678e-5", "-0.0000123456789"},
      {TSeparator::spThousand, true, false, "-1.23456789012345678e-300", "-1.234567890123E-300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TDentakuDisplay d;
    d.SmallValue = c.small;
    d.Emode = c.emode;
    d.SetSeparator(c.sep);
    d.SetValueExt(std::strtold(c.value, nullptr));
    EXPECT_EQ(d.Caption(), c.display);
  }
}

TEST_F(Dentaku, CanonicalTextIsTheValue) {
  calc.SetValueExt(12);
  EXPECT_EQ(calc.ValueStr(), "12.");
  calc.SetValueExt(1.5L);
  EXPECT_EQ(calc.ValueStr(), "1.5");
  calc.SetValueExt(0.1L + 0.2L);
  EXPECT_EQ(calc.ValueStr(), "0.3");
  EXPECT_EQ(calc.ValueExt(), std::strtold("0.3", nullptr));
  calc.SetValueExt(-0.0L);
  EXPECT_EQ(calc.ValueStr(), "0");
  EXPECT_EQ(calc.Caption(), "0.");
}

TEST_F(Dentaku, NumberEntry) {
  struct Case {
    const char* keys;
    const char* display;
    const char* valueStr;
    int beeps;
  };
  const Case cases[] = {
      {"1 . 5", "1.5", "1.5", 0},
      {"1 . 5 Back", "1.", "1.", 0},
      {"1 . 5 Back Back", "1.", "1", 0},
      {". 5", "0.5", "0.5", 0},
      {"0 0 7", "7.", "7", 0},
      {"1 . 5 0", "1.50", "1.50", 0},
      {"1 . . 5", "1.5", "1.5", 1},
      {"1 000 00", "100,000.", "100000", 0},
      {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", "123,456,789,012,345.", "123456789012345", 1},
      {". 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5", "0.12345678901234", "0.12345678901234", 1},
      {"1 2 E 3", "12E3", "12E3", 0},
      {"1 2 E 3 +/-", "12E-3", "12E-3", 0},
      {"1 2 E 3 +/- +/-", "12E3", "12E3", 0},
      {"1 2 E", "12E", "12E", 0},
      {"1 2 E +/-", "12E-", "12E-", 0},
      {"1 . 5 E 3", "1.5E3", "1.5E3", 0},
      {"1 . E 3", "1E3", "1.E3", 0},
      {"1 2 E 3 E", "12E3", "12E3", 1},
      {"1 2 E 3 .", "12E3", "12E3", 1},
      {"Back", "0.", "0", 1},
      {"1 2 CE", "0.", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RecordingHost h;
    TDentakuDisplay d(&h);
    std::istringstream in(c.keys);
    std::string name;
    while (in >> name) d.InpDentakuKey(d.StrToDKCode(name));
    EXPECT_EQ(d.Caption(), c.display);
    EXPECT_EQ(d.ValueStr(), c.valueStr);
    EXPECT_EQ(h.beeps, c.beeps);
  }
  Keys("1 2 E 3");
  EXPECT_EQ(calc.ValueExt(), 12000);
  Keys("+/-");
  EXPECT_EQ(calc.ValueExt(), std::strtold("0.012", nullptr));
}

TEST_F(Dentaku, SeparatorsFromTheLocale) {
  calc.SetLocale({",", "."});
  calc.SetSeparator(TSeparator::spThousand);
  Keys("1 2 3 4 . 5");
  EXPECT_EQ(calc.Caption(), "1.234,5");
  EXPECT_EQ(calc.ValueExt(), 1234.5L);
  calc.SetValueExt(12);
  EXPECT_EQ(calc.ValueStr(), "12,");
}

TEST_F(Dentaku, EntryAfterAResultStartsANewNumber) {
  Keys("1 2 +");
  EXPECT_TRUE(calc.TisuClear);
  Keys("Back");
  EXPECT_EQ(calc.Caption(), "12.");
  EXPECT_EQ(host.beeps, 1);
  Keys("3");
  EXPECT_EQ(calc.Caption(), "3.");
}

TEST_F(Dentaku, ErrorGate) {
  calc.ShowFault("Error.");
  const int errorBeeps = host.errorBeeps;
  Keys("5");
  EXPECT_EQ(calc.Caption(), "Error.");
  EXPECT_EQ(host.errorBeeps, errorBeeps + 1);
  EXPECT_EQ(calc.Key2, 0);  // the key history does not move
  Keys("CE");
  EXPECT_EQ(calc.Caption(), "0.");
  Keys("5");
  EXPECT_EQ(calc.Caption(), "5.");
}

TEST_F(Dentaku, NaNShowsErrorAndAbandonsTheKey) {
  Keys("7");
  EXPECT_THROW(calc.SetValueExt(NaNValue()), SilentAbort);
  EXPECT_EQ(calc.Caption(), "Error.");
  EXPECT_EQ(host.errorBeeps, 1);
  EXPECT_EQ(calc.ValueExt(), 7);  // nothing was stored
  calc.InpValue(NaNValue());      // the host's entry swallows the abort
  EXPECT_EQ(calc.Caption(), "Error.");
}

TEST_F(Dentaku, ValuesRoundingPastTheLargestOverflow) {
  // Its 18 digits round up beyond the largest value: an overflow like any other.
  Keys("7");
  EXPECT_THROW(calc.SetValueExt(std::numeric_limits<Value>::max()), OverflowFault);
  EXPECT_EQ(calc.ValueExt(), 7);
  EXPECT_THROW(calc.InpValue(-std::numeric_limits<Value>::max()), OverflowFault);
  calc.SetValueExt(1e4932L);
  EXPECT_EQ(calc.Caption(), "1E4932");
}

TEST_F(Dentaku, VariableClearKeepsMemoryClearsGrandTotal) {
  calc.SetMemory(5);
  calc.SetvalGT(7);
  calc.Emode = true;
  Keys("3 C");
  EXPECT_EQ(calc.Memory(), 5);
  EXPECT_EQ(calc.valGT(), 0);
  EXPECT_TRUE(calc.Emode);
  EXPECT_EQ(calc.Sign, TSign::None);
  EXPECT_EQ(host.parenEvents.back(), 0);
  EXPECT_EQ(host.memoryEvents.back(), 5);  // the grand-total store reports the memory
}

TEST_F(Dentaku, SmallValues) {
  calc.SetValueExt(5e-15L);
  EXPECT_EQ(calc.ValueExt(), 0);
  EXPECT_EQ(calc.Caption(), "0.");
  calc.SetValueExt(1e-14L);
  EXPECT_NE(calc.ValueExt(), 0);
  EXPECT_EQ(calc.Caption(), "0.00000000000001");
  calc.SetMemory(1e-14L);  // the memory drops it (less or equal)
  EXPECT_EQ(calc.Memory(), 0);
  calc.SetMemory(std::strtold("0.1", nullptr) * 3);
  EXPECT_EQ(calc.Memory(), std::strtold("0.3", nullptr));  // 18 digits, read back
  calc.SmallValue = true;
  calc.SetValueExt(5e-15L);
  EXPECT_EQ(calc.Caption(), "5E-15");
}

TEST_F(Dentaku, HistoryNavigation) {
  ListOfThree list;
  calc.CalcList = &list;
  Keys("Pred");
  EXPECT_EQ(list.Tag, 0);
  EXPECT_EQ(calc.Caption(), "10.");
  Keys("LastRec Succ");
  EXPECT_EQ(list.Tag, 2);
  EXPECT_EQ(calc.Caption(), "30.");
  Keys("FirstRec Succ");
  EXPECT_EQ(calc.Caption(), "20.");
  list.Tag = 0;
  Keys("2 + 3 =");
  EXPECT_EQ(list.Tag, 2);
  list.Tag = 0;
  Keys("%");
  EXPECT_EQ(list.Tag, 0);
}

TEST_F(Dentaku, KeyHistoryShiftsAlsoOnAbort) {
  Keys("1 2");
  EXPECT_EQ(calc.Key2, 18);
  EXPECT_EQ(calc.Key3, 17);
  Keys("%");  // nothing pending: "Error."
  EXPECT_EQ(calc.Caption(), "Error.");
  EXPECT_EQ(calc.Key2, 34);
  EXPECT_EQ(calc.Key4, 17);
}

TEST_F(Dentaku, PrecisionLimitsEntryAndFlush) {
  calc.SetPrecision(3);
  Keys("1 2 3 4");
  EXPECT_EQ(calc.Caption(), "123.");
  EXPECT_EQ(host.beeps, 1);
  calc.SetValueExt(std::strtold("0.005", nullptr));
  EXPECT_EQ(calc.ValueExt(), 0);
  calc.SetValueExt(1234);
  EXPECT_EQ(calc.Caption(), "1.23E3");
}
