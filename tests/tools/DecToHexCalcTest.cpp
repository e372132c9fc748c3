#include <gtest/gtest.h>

#include "DecToHexCalc.h"
#include "Faults.h"

namespace kobarin {
namespace {

struct ShowCase {
  Value v;
  THexMode mode;
  const char* text;  // nullptr: out of range
};

// Expected texts are the two's complement of the truncated value, written by hand.
const ShowCase kShowCases[] = {
    {5, THexMode::Byte, "5"},
    {0, THexMode::Word, "0"},
    {127, THexMode::Byte, "7F"},
    {128, THexMode::Byte, nullptr},
    {-128, THexMode::Byte, "80"},
    {-129, THexMode::Byte, nullptr},
    {2.9L, THexMode::Byte, "2"},
    {-2.9L, THexMode::Byte, "FE"},
    {-1, THexMode::Word, "FFFF"},
    {-32768, THexMode::Word, "8000"},
    {32768, THexMode::Word, nullptr},
    {2147483647, THexMode::Dword, "7FFFFFFF"},
    {-2147483648.0L, THexMode::Dword, "80000000"},
    {4294967295.0L, THexMode::Dword, nullptr},
    {-1, THexMode::Qword, "FFFFFFFFFFFFFFFF"},
    {-9223372036854775808.0L, THexMode::Qword, "8000000000000000"},
    {9223372036854775807.0L, THexMode::Qword, "7FFFFFFFFFFFFFFF"},
    {9223372036854775808.0L, THexMode::Qword, nullptr},
    {NaNValue(), THexMode::Qword, nullptr},
    {10.5L, THexMode::Decimal, "A.8"},
    {-10.5L, THexMode::Decimal, "-A.8"},
    {255, THexMode::Decimal, "FF"},
    {0.1L, THexMode::Decimal, "0.199999999999"},
    {1e20L, THexMode::Decimal, nullptr},
};

TEST(DecToHex, ValueToPanelText) {
  for (const ShowCase& c : kShowCases) {
    SCOPED_TRACE(FormatGeneral(c.v, 18) + " mode " + std::to_string(static_cast<int>(c.mode)));
    const auto text = HexFromValue(c.v, c.mode, "", 15);
    if (c.text) {
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.text);
      // Every shown text reads back as the truncated value (the fraction is cut short).
      if (c.mode != THexMode::Decimal) {
        EXPECT_EQ(*HexToValue(*text, c.mode), std::trunc(c.v));
      }
    } else {
      EXPECT_FALSE(text.has_value());
    }
  }
  // An exponent on the calculator's display is out of range for the fraction.
  EXPECT_FALSE(HexFromValue(5, THexMode::Decimal, "5E10", 15).has_value());
  EXPECT_EQ(*HexFromValue(10.5L, THexMode::Decimal, "", 15, {",", "."}), "A,8");
}

TEST(DecToHex, PanelTextToValue) {
  EXPECT_EQ(*HexToValue("80", THexMode::Byte), -128);
  EXPECT_EQ(*HexToValue("FF", THexMode::Byte), -1);
  EXPECT_EQ(*HexToValue("7FFF", THexMode::Word), 32767);
  EXPECT_EQ(*HexToValue("FFFFFFFF", THexMode::Dword), -1);
  EXPECT_EQ(*HexToValue("8000000000000000", THexMode::Qword), -9223372036854775808.0L);
  EXPECT_EQ(*HexStrToFloat("-A.8"), -10.5L);
  EXPECT_EQ(*HexStrToFloat("0.08"), 0.03125L);
  EXPECT_EQ(*HexStrToFloat("1F"), 31);
  for (const char* bad : {"", "G", "OVERFLOW", "1.2.3", "-", "12345678901234567"})
    EXPECT_FALSE(HexStrToFloat(bad).has_value()) << bad;
  EXPECT_FALSE(HexToValue("", THexMode::Byte).has_value());
}

TEST(DecToHex, PasteFilter) {
  struct {
    const char* clip;
    THexMode mode;
    const char* text;
  } cases[] = {
      {"0x1f", THexMode::Word, "1F"},
      {"000", THexMode::Word, "0"},
      {"12345", THexMode::Byte, "12"},
      {"$dead_beef!", THexMode::Dword, "DEADBEEF"},
      {"1.8", THexMode::Word, "18"},
      {".8", THexMode::Decimal, "0.8"},
      {"00.8.1", THexMode::Decimal, "0.81"},
      {"xyz", THexMode::Qword, ""},
      {"123456789ABCDEF0.1", THexMode::Decimal, "123456789ABCDEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexPasteFilter(c.clip, c.mode), c.text) << c.clip;
}

TEST(DecToHex, SettingsValues) {
  EXPECT_EQ(HexModeFromType(8), THexMode::Byte);
  EXPECT_EQ(HexModeFromType(-1), THexMode::Decimal);
  EXPECT_EQ(HexModeFromType(12), THexMode::Dword);
  EXPECT_EQ(HexModeToType(THexMode::Qword), 64);
  EXPECT_EQ(HexModeToType(THexMode::Decimal), -1);
  EXPECT_EQ(HexCopyFormatFromTag(7), THexCopyFormat::C);
}

class CalcHexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hex.OnBeep = [this] { ++beeps; };
  }
  void Type(const std::string& keys) {
    for (char c : keys) EXPECT_TRUE(hex.HexKeyChar(c)) << c;
  }
  TDentakuDisplay calc;
  TCalcHex hex{calc};
  int beeps = 0;
};

TEST_F(CalcHexTest, ByteEntryStopsAtTwoDigits) {
  hex.SetMode(THexMode::Byte);
  Type("FFF");
  EXPECT_EQ(hex.PanelText(), "FF");
  EXPECT_EQ(calc.ValueExt(), -1);
  EXPECT_EQ(hex.Caption(), "16進数演算  Byte");
}

TEST_F(CalcHexTest, DecimalEntry) {
  hex.SetMode(THexMode::Decimal);
  EXPECT_TRUE(hex.DecimalEnabled());
  Type("0.8");
  EXPECT_EQ(calc.ValueExt(), 0.5L);
  EXPECT_EQ(hex.PanelText(), "0.8");
  Type(".");  // a second separator is not added
  EXPECT_EQ(hex.PanelText(), "0.8");
  EXPECT_EQ(hex.Caption(), "16進数演算  小数付");
}

TEST_F(CalcHexTest, DecimalKeyIgnoredInIntegerModes) {
  hex.SetMode(THexMode::Word);
  Type("1.2");
  EXPECT_EQ(hex.PanelText(), "12");
  EXPECT_EQ(calc.ValueExt(), 18);
}

TEST_F(CalcHexTest, FinishedNumberIsReplacedByTyping) {
  hex.SetMode(THexMode::Word);
  Type("A");
  calc.InpDentakuKey(dk::Add);
  hex.DentakuDisplayChange();
  ASSERT_TRUE(calc.TisuClear);
  Type("5");
  EXPECT_EQ(hex.PanelText(), "5");
  calc.InpDentakuKey(dk::Equal);
  EXPECT_EQ(calc.ValueExt(), 15);
}

TEST_F(CalcHexTest, BackSpace) {
  hex.SetMode(THexMode::Word);
  Type("1F");
  EXPECT_TRUE(hex.HexKey(THexKey::BackSpace));
  EXPECT_EQ(hex.PanelText(), "1");
  EXPECT_EQ(calc.ValueExt(), 1);
  EXPECT_TRUE(hex.HexKey(THexKey::BackSpace));
  EXPECT_EQ(hex.PanelText(), "0");
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(hex.HexKey(THexKey::BackSpace));  // on "0"
  EXPECT_EQ(beeps, 1);
  calc.TisuClear = true;           // a finished number is not edited
  hex.HexKey(THexKey::BackSpace);  // on "0" as well
  EXPECT_EQ(beeps, 3);
}

TEST_F(CalcHexTest, OverflowPassesKeysToTheMainWindow) {
  hex.SetMode(THexMode::Byte);
  calc.InpValue(300);
  hex.DentakuDisplayChange();
  EXPECT_EQ(hex.PanelText(), "OVERFLOW");
  EXPECT_EQ(hex.Caption(), "16進数演算 ");
  EXPECT_FALSE(hex.HexKeyChar('1'));
  EXPECT_FALSE(hex.HexKey(THexKey::None));
}

TEST_F(CalcHexTest, FaultPassesKeysToTheMainWindow) {
  Type("1A");
  hex.ShowFault("Error.");
  // Back Space on the fault text was read as a number and failed at every press.
  EXPECT_FALSE(hex.HexKeyChar('\b'));
  EXPECT_FALSE(hex.HexKeyChar('1'));
  EXPECT_EQ(hex.PanelText(), "Error.");
  calc.InpDentakuKey(dk::CEC);
  hex.DentakuDisplayChange();
  EXPECT_TRUE(hex.HexKeyChar('1'));
  EXPECT_EQ(hex.PanelText(), "1");
}

TEST_F(CalcHexTest, CopyAndPaste) {
  hex.SetMode(THexMode::Word);
  hex.Paste("0x1f");
  EXPECT_EQ(hex.PanelText(), "1F");
  EXPECT_EQ(calc.ValueExt(), 31);
  EXPECT_EQ(hex.CopyText(), "0x1F");
  hex.CopyFormat = THexCopyFormat::Pascal;
  EXPECT_EQ(hex.CopyText(), "$1F");
  hex.CopyFormat = THexCopyFormat::None;
  EXPECT_EQ(hex.CopyText(), "1F");
  hex.Paste("zz");  // nothing left: nothing changes
  EXPECT_EQ(hex.PanelText(), "1F");
  hex.SetMode(THexMode::Decimal);
  hex.CopyFormat = THexCopyFormat::C;
  hex.Paste("-");
  EXPECT_EQ(hex.CopyText(), "1F");
}

TEST_F(CalcHexTest, FormulaNumberIsReplacedWhileTyping) {
  calc.CalcOrder = TCalcOrder::clFormula;
  calc.VariableClear();
  calc.InpDentakuKey(dk::Digit0 + 1);
  calc.InpDentakuKey(dk::Add);
  hex.SetMode(THexMode::Word);
  Type("FF");
  EXPECT_EQ(calc.Formula().text, "1+255");
  calc.InpDentakuKey(dk::Equal);
  EXPECT_EQ(calc.ValueExt(), 256);
}

}  // namespace
}  // namespace kobarin
