#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "ConversionCalc.h"
#include "Faults.h"

namespace kobarin {
namespace {

struct UnitRef {
  const char* family;
  const char* unit;
  const char* gnuExpression;
  double inBase;
};
const UnitRef kUnitRefs[] = {
#include "conversion_refs.inc"
};

struct TemperatureRef {
  const char* unit;
  double x, toCelsius, fromCelsius;
};
const TemperatureRef kTemperatureRefs[] = {
#define KOBARIN_TEMPERATURE_REFS
#include "conversion_refs.inc"
};

// Within the 15 digits the reference was printed with.
void ExpectClose(double got, double want) {
  EXPECT_NEAR(got, want, std::fabs(want) * 2e-14);
}

std::string Base(const TConvFamily& f) {
  for (const TConvUnit& u : f.units)
    if (u.factor == 1 && !u.toBase) return u.name;
  return {};
}

TEST(Conversion, EveryFactorAgainstGnuUnits) {
  size_t checked = 0;
  for (const TConvFamily& f : ConvFamilies()) {
    if (f.name == "温度") continue;
    for (const TConvUnit& u : f.units) {
      const UnitRef* ref = nullptr;
      for (const UnitRef& r : kUnitRefs)
        if (f.name == r.family && u.name == r.unit) ref = &r;
      ASSERT_NE(ref, nullptr) << f.name << " " << u.name << " has no reference";
      SCOPED_TRACE(u.name + " = " + ref->gnuExpression);
      ExpectClose(*Convert(f, u.name, Base(f), 1), ref->inBase);
      ++checked;
    }
  }
  EXPECT_EQ(checked, std::size(kUnitRefs));
}

TEST(Conversion, TemperaturesAgainstGnuUnits) {
  const TConvFamily& f = *FindConvFamily("温度");
  for (const TemperatureRef& r : kTemperatureRefs) {
    SCOPED_TRACE(std::string(r.unit) + " " + std::to_string(r.x));
    ExpectClose(*Convert(f, r.unit, "摂氏", r.x), r.toCelsius);
    ExpectClose(*Convert(f, "摂氏", r.unit, r.x), r.fromCelsius);
  }
}

TEST(Conversion, ResultLines) {
  struct {
    const char *family, *from, *to, *value, *line;
  } cases[] = {
      {"長さ", "メートル", "尺", "1", "3.3 尺"},
      {"面積", "坪", "平方メートル", "1", "3.30578512396694 平方メートル"},
      {"体積", "升", "リットル", "1", "1.80390683696469 リットル"},
      {"温度", "摂氏", "華氏", "0", "32 華氏"},
      {"温度", "摂氏", "ケルビン", "100", "373.15 ケルビン"},
      {"温度", "列氏", "摂氏", "0", "0 摂氏"},
      {"情報量", "GB", "MB", "1", "1024 MB"},
      {"情報量", "Byte", "bit", "1", "8 bit"},
      {"速さ・速度", "ノット", "キロメートル毎時", "10", "18.52 キロメートル毎時"},
      {"長さ", "光年", "キロメートル", "1", "9460730472580.8 キロメートル"},
      {"長さ", "パーセク", "光年", "1", "3.26156377716743 光年"},
      {"エネルギー", "電子ボルト", "ジュール", "1", "1.602176634E-19 ジュール"},
      {"長さ", "メートル", "メートル", "", "0 メートル"},
      {"長さ", "メートル", "センチメートル", "1,234.5", "123450 センチメートル"},
  };
  for (const auto& c : cases) {
    const auto r = ConvValueChange(c.family, c.from, c.to, c.value);
    ASSERT_TRUE(r.has_value()) << c.line;
    EXPECT_EQ(r->text, c.line);
  }
  EXPECT_FALSE(ConvValueChange("時間", "秒", "分", "1").has_value());
  EXPECT_FALSE(ConvValueChange("長さ", "メートル", "坪", "1").has_value());
}

TEST(Conversion, SixteenthDigitIsRefused) {
  const auto r = ConvValueChange("長さ", "メートル", "メートル", "1234567890123456");
  EXPECT_TRUE(r->beeped);
  EXPECT_EQ(r->value, 123456789012345.0);
}

TEST(Conversion, FamiliesUnitsAndDefaults) {
  const std::vector<std::string> families = {"長さ", "面積",   "体積", "質量",       "温度",
                                             "角度", "情報量", "圧力", "速さ・速度", "エネルギー"};
  EXPECT_EQ(ConvFamilyNames(), families);
  const std::map<std::string, std::string> defaults = {
      {"長さ", "メートル"},      {"面積", "平方メートル"}, {"体積", "立方メートル"},
      {"質量", "グラム"},        {"温度", "摂氏"},         {"角度", "Rad"},
      {"情報量", "MB"},          {"圧力", "パスカル"},     {"速さ・速度", "キロメートル毎時"},
      {"エネルギー", "カロリー"}};
  for (const TConvFamily& f : ConvFamilies()) {
    EXPECT_EQ(ConvDefaultUnit(f), defaults.at(f.name));
    const auto names = ConvUnitNames(f);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), f.units.size())
        << f.name << " has a duplicate unit";
  }
  EXPECT_EQ(FindConvFamily("長さ")->units.size(), 40u);
  const auto info = ConvUnitNames(*FindConvFamily("情報量"));
  EXPECT_EQ(info, (std::vector<std::string>{"bit", "Byte", "GB", "KB", "MB", "PB", "TB"}));
}

TEST(Conversion, CoefficientPage) {
  TCoefficientConverter c;
  c.CoefficientMemoChange();
  EXPECT_EQ(c.CoefficientLabel(), "[数値1] = [数値2] * NAN");
  c.coefficientText1 = "2";
  c.coefficientText2 = "4";
  c.CoefficientMemoChange();
  EXPECT_EQ(c.CoefficientLabel(), "[数値1] = [数値2] * 0.5");
  c.convertText1 = "10";
  c.ConvertMemo1Change();
  EXPECT_EQ(c.convertText2, "20");
  c.convertText2 = "3";
  c.ConvertMemo2Change();
  EXPECT_EQ(c.convertText1, "1.5");
  // Text that is no number (yet) stays as typed; the other box shows what it counts as.
  for (const char* typing : {"abc", "-", ".", "1e", "1,"}) {
    c.convertText2 = typing;
    c.ConvertMemo2Change();
    EXPECT_EQ(c.convertText2, typing);
    EXPECT_FALSE(c.convertText1.empty()) << typing;
    c.convertText1 = typing;
    c.ConvertMemo1Change();
    EXPECT_EQ(c.convertText1, typing);
    EXPECT_FALSE(c.convertText2.empty()) << typing;
  }
  // What they become reads as typed.
  for (const auto& [typed, half] :
       {std::pair{"-5", "-10"}, {"1,000", "2000"}, {".5", "1"}, {"1e5", "200000"}}) {
    c.convertText1 = typed;
    c.ConvertMemo1Change();
    EXPECT_EQ(c.convertText2, half) << typed;
  }
  c.convertText2 = "abc";
  EXPECT_EQ(c.InputValue(4), 0);
  EXPECT_EQ(c.InputValue(1), 2);
  // A zero number 1 gives coefficient 0: dividing by it fails, the other box stays.
  c.coefficientText1 = "0";
  c.convertText2 = "7";
  c.CoefficientMemoChange();
  EXPECT_EQ(c.convertText2, "7");
  EXPECT_TRUE(std::isnan(c.Coefficient()));
  // A zero number 2.
  c.coefficientText1 = "1";
  c.coefficientText2 = "0";
  c.CoefficientMemoChange();
  EXPECT_EQ(c.convertText2, "NAN");
  EXPECT_EQ(c.InputValue(4), 0);
}

TEST(Conversion, CoefficientProductOverflowIsAFault) {
  TCoefficientConverter c;
  c.coefficientText1 = "1E4000";
  c.coefficientText2 = "1";
  c.CoefficientMemoChange();
  c.convertText2 = "1E4000";
  EXPECT_THROW(c.ConvertMemo2Change(), OverflowFault);
}

}  // namespace
}  // namespace kobarin
