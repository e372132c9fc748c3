// The settings catalog: what a stored value reads as, whatever the file holds.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "IniStore.h"
#include "Settings.h"

using namespace kobarin;

namespace {

// A store that lives in memory only (its file is never written here).
IniStore MemoryStore(std::initializer_list<std::pair<const char*, const char*>> option) {
  IniStore s("/nonexistent-kobarin-test/kobarin.ini");
  for (const auto& [key, value] : option) s.WriteString("Option", key, value);
  return s;
}

}  // namespace

TEST(Settings, StyleComesFromTheOlderFlagsOnlyWhenNotSet) {
  const struct {
    std::initializer_list<std::pair<const char*, const char*>> stored;
    int style;
    bool derived;
  } cases[] = {
      {{}, 2, true},
      // "ViewBtn" is on when absent and comes after "Precision15".
      {{{"Precision15", "1"}}, 2, true},
      {{{"Precision15", "1"}, {"ViewBtn", "0"}}, 1, true},
      {{{"Precision9", "1"}, {"ViewBtn", "0"}}, 0, true},
      {{{"ViewBtn", "1"}, {"ViewBtnF", "1"}}, 3, true},
      {{{"Precision9", "1"}, {"Skin", "1"}}, 4, true},
      {{{"ViewBtn", "0"}}, 2, true},
      {{{"DentakuStyle", "-1"}, {"ViewBtnF", "1"}}, 3, true},
      {{{"DentakuStyle", "9"}, {"ViewBtnF", "1"}}, 3, true},
      {{{"DentakuStyle", "x"}, {"Precision9", "1"}, {"ViewBtn", "0"}}, 0, true},
      {{{"DentakuStyle", "0"}, {"Skin", "1"}}, 0, false},
      {{{"DentakuStyle", "4"}}, 4, false},
  };
  for (const auto& c : cases) {
    const IniStore s = MemoryStore(c.stored);
    bool derived = false;
    EXPECT_EQ(settings::DentakuStyle(s, &derived), c.style);
    EXPECT_EQ(derived, c.derived);
  }
}

TEST(Settings, WrittenStyleSetsExactlyItsOwnFlag) {
  const char* flags[] = {"Precision9", "Precision15", "ViewBtn", "ViewBtnF", "Skin"};
  for (int style = 0; style <= 4; ++style) {
    IniStore s = MemoryStore({{"Precision9", "1"}, {"ViewBtn", "1"}, {"Skin", "1"}});
    settings::WriteDentakuStyle(s, style);
    EXPECT_EQ(s.ReadInteger("Option", "DentakuStyle", -1), style);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(s.ReadBool("Option", flags[k], !(k == style)), k == style);
    // An older program reading only the flags sees the same style.
    s.WriteInteger("Option", "DentakuStyle", -1);
    EXPECT_EQ(settings::DentakuStyle(s), style);
  }
}

TEST(Settings, StoredIntegersOutsideTheirRangeReadAsTheDefault) {
  const struct {
    const settings::IntSetting& setting;
    const char* stored;
    int read;
  } cases[] = {
      {settings::kSeparator, "2", 2},
      {settings::kSeparator, "3", 1},
      {settings::kSeparator, "-1", 1},
      {settings::kSeparator, "two", 1},
      {settings::kAlphaBlendValue, "255", 255},
      {settings::kAlphaBlendValue, "256", 128},
      {settings::kRoundMode, "4", 3},
      {settings::kRoundToRange, "-14", -14},
      {settings::kRoundToRange, "15", 2},
      {settings::kCalcOrder, "2", 2},
      {settings::kAngleUnit, "7", 1},
      // The windows' scale is held to its bounds rather than forgotten.
      {settings::kScaleByUpDown, "0", 10},
      {settings::kScaleByUpDown, "5000", 1000},
      {settings::kScaleByUpDown, "150", 150},
      {settings::kDentakuDisplayColor, "255", 255},
  };
  for (const auto& c : cases) {
    IniStore s("/nonexistent-kobarin-test/kobarin.ini");
    s.WriteString(c.setting.section, c.setting.key, c.stored);
    EXPECT_EQ(settings::Read(s, c.setting), c.read) << c.setting.key << "=" << c.stored;
  }
}

TEST(Settings, AbsentValuesReadAsTheirDefaults) {
  const IniStore s("/nonexistent-kobarin-test/kobarin.ini");
  EXPECT_EQ(settings::Read(s, settings::kDentakuDisplayColor), -16777211);  // clWindow
  EXPECT_EQ(settings::Read(s, settings::kFormulaValueColor), -16777208);    // clWindowText
  EXPECT_EQ(settings::Read(s, settings::kFormulaFunctionColor), 16711680);
  EXPECT_EQ(settings::Read(s, settings::kFormulaCalcColor), 255);
  EXPECT_EQ(settings::Read(s, settings::kFormulaCalcStyle), 1);
  EXPECT_EQ(settings::Read(s, settings::kTaxRates2), "0.10");
  EXPECT_EQ(settings::Read(s, settings::kDateTimeFormat), "c (ddd) (gge年)");
  // Copying and typing into another program read one key with different defaults.
  EXPECT_FALSE(settings::Read(s, settings::kCopyFormatVisibleForCopy));
  EXPECT_TRUE(settings::Read(s, settings::kCopyFormatVisibleForSend));
  EXPECT_EQ(settings::Read(s, settings::kCopyFormatForCopy), "0.###############");
  EXPECT_EQ(settings::Read(s, settings::kCopyFormatForSend), "");
  // The key is spelt as older files have it.
  IniStore t("/nonexistent-kobarin-test/kobarin.ini");
  t.WriteBool("Option", "ViaClipoard", false);
  EXPECT_FALSE(settings::Read(t, settings::kViaClipboard));
}

TEST(Settings, WindowPlacesUseTheirOwnKeys) {
  IniStore s("/nonexistent-kobarin-test/kobarin.ini");
  settings::WritePlace(s, "RecordForm", {10, -20, 300, 400});
  EXPECT_EQ(s.ReadInteger("Position", "RecordFormLeft", 0), 10);
  EXPECT_EQ(s.ReadInteger("Position", "RecordFormTop", 0), -20);
  EXPECT_EQ(s.ReadInteger("Position", "RecordFormWidth", 0), 300);
  EXPECT_EQ(s.ReadInteger("Position", "RecordFormHeight", 0), 400);
  s.WriteString("Position", "LoanFormTop", "77");
  const settings::StoredPlace loan = settings::ReadPlace(s, "LoanForm", {1, 2, 3, 4});
  EXPECT_EQ(loan.left, 1);
  EXPECT_EQ(loan.top, 77);
  EXPECT_EQ(loan.width, 3);
  EXPECT_EQ(loan.height, 4);
}
