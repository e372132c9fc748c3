#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "FaultOf.h"
#include "Faults.h"
#include "Functions.h"

namespace kobarin {
namespace {

constexpr Value kInf = std::numeric_limits<Value>::infinity();
constexpr Value kPiL = 3.14159265358979323846264338L;
constexpr Value kSqrtPi = 1.77245385090551602729816748L;

FunctionContext Context(TAngleUnit unit) {
  FunctionContext ctx;
  ctx.angleUnit = unit;
  return ctx;
}

constexpr TAngleUnit kCycle = TAngleUnit::Cycle, kDeg = TAngleUnit::Deg, kGrad = TAngleUnit::Grad,
                     kRad = TAngleUnit::Rad;

TEST(FunctionCalcTest, Values) {
  struct {
    int code;
    TAngleUnit unit;
    Value x, expected;
  } const cases[] = {
      // Angles in and out, in every unit.
      {65, kDeg, 30, 0.5L},
      {66, kDeg, 60, 0.5L},
      {67, kDeg, 45, 1},
      {58, kDeg, 45, 1},
      {60, kDeg, 30, 2},
      {62, kDeg, 60, 2},
      {68, kDeg, 0.5L, 30},
      {69, kDeg, 0.5L, 60},
      {70, kDeg, 1, 45},
      {52, kDeg, 0, 90},
      {52, kDeg, 1e-17L, 90},
      {52, kDeg, -1, -45},
      {54, kDeg, 2, 30},
      {56, kDeg, 2, 60},
      {65, kGrad, 100, 1},
      {68, kGrad, 1, 100},
      {66, kCycle, 0.5L, -1},
      {70, kCycle, 1, 0.125L},
      {65, kRad, kPiL / 2, 1},
      {69, kRad, -1, kPiL},
      // Hyperbolic functions take plain numbers whatever the unit.
      {59, kDeg, 1, 1.313035285499331303636161L},
      {59, kRad, 1, 1.313035285499331303636161L},
      {74, kDeg, 1, 0.8813735870195430252326093L},
      {74, kCycle, 1, 0.8813735870195430252326093L},
      {71, kGrad, 1, 1.175201193643801456882382L},
      {72, kDeg, 1, 1.543080634815243778477906L},
      {73, kDeg, 0.5L, 0.4621171572600097585023185L},
      {61, kDeg, 1, 0.8509181282393215451338428L},
      {63, kDeg, 1, 0.6480542736638853995749774L},
      {75, kDeg, 2, 1.316957896924816708625046L},
      {76, kDeg, 0.5L, 0.5493061443340548456976226L},
      {53, kDeg, 2, 0.5493061443340548456976226L},
      {55, kDeg, 2, 0.4812118250596034474977589L},
      {55, kDeg, -2, -0.4812118250596034474977589L},
      {57, kDeg, 0.5L, 1.316957896924816708625046L},
      {57, kDeg, 1, 0},
      // Far from 1 the inverse hyperbolics keep their digits.
      {74, kDeg, -1e10L, -23.71899811050040214959965L},
      {74, kDeg, 1e-10L, 9.999999999999999999983333e-11L},
      {76, kDeg, 1e-10L, 1.000000000000000000003333e-10L},
      {53, kDeg, 1e10L, 1.000000000000000000003333e-10L},
      // Logarithms, powers and the rest.
      {77, kDeg, 2.718281828459045235360287L, 1},
      {78, kDeg, 1000, 3},
      {90, kDeg, 8, 3},
      {82, kDeg, 1, 2.718281828459045235360287L},
      {83, kDeg, 3, 1000},
      {83, kDeg, -2, 0.01L},
      {93, kDeg, 10, 1024},
      {93, kDeg, 0.5L, 1.414213562373095048801689L},
      {64, kDeg, 2, 1.414213562373095048801689L},
      {87, kDeg, -1.5L, 2.25L},
      {88, kDeg, 4, 0.25L},
      {80, kDeg, -2.5L, -2},
      {81, kDeg, -2.5L, -0.5L},
      {50, kDeg, 3, -3},
      {84, kDeg, 7, kPiL},
      {85, kDeg, 7, 2 * kPiL},
      {240, kDeg, 7, 7},
  };
  for (const auto& c : cases) {
    const Value r = FunctionCalc(c.code, c.x, Context(c.unit));
    EXPECT_LE(std::fabs(r - c.expected), 1e-17L * std::fabs(c.expected) + 1e-30L)
        << "code " << c.code << " unit " << static_cast<int>(c.unit) << " of " << Show(c.x)
        << " gave " << Show(r) << ", expected " << Show(c.expected);
  }
  // The factorial is Γ(x + 1) for every real x, good to the digits on display.
  struct {
    Value x, expected;
  } const fact[] = {{5, 120}, {0.5L, 0.8862269254527580136490837L}, {-0.5L, kSqrtPi}};
  for (const auto& c : fact) {
    const Value r = FunctionCalc(86, c.x, FunctionContext{});
    EXPECT_LE(std::fabs(r - c.expected), 1e-15L * c.expected) << "Fact " << Show(c.x);
  }
}

TEST(FunctionCalcTest, DefinedInfinities) {
  struct {
    int code;
    Value x, expected;
  } const cases[] = {
      {56, 0, kInf},   {54, 0, kInf},          {57, 0, kInf},          {55, 1e-17L, kInf},
      {76, 1, kInf},   {76, -1, -kInf},        {76, 1 - 1e-18L, kInf}, {53, 1, kInf},
      {53, -1, -kInf}, {53, 1 + 1e-18L, kInf},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FunctionCalc(c.code, c.x, Context(kDeg)), c.expected)
        << "code " << c.code << " of " << Show(c.x);
  }
}

TEST(FunctionCalcTest, Faults) {
  struct {
    int code;
    Value x;
    const char* fault;
  } const cases[] = {
      {64, -1, "invalid"},       {77, 0, "div0"},         {77, -1, "invalid"},
      {78, 0, "div0"},           {90, -2, "invalid"},     {88, 0, "div0"},
      {58, 0, "div0"},           {60, 0, "div0"},         {59, 0, "div0"},
      {61, 0, "div0"},           {82, 12000, "overflow"}, {86, 2000, "overflow"},
      {86, -1, "div0"},          {68, 2, "invalid"},      {69, -1.5L, "invalid"},
      {54, 0.5L, "invalid"},     {56, -0.5L, "invalid"},  {75, 0.5L, "invalid"},
      {76, 2, "invalid"},        {53, 0.5L, "invalid"},   {53, 0, "invalid"},
      {57, 2, "invalid"},        {57, -0.5L, "invalid"},  {71, 20000, "overflow"},
      {87, 1e3000L, "overflow"}, {83, 5000, "overflow"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaultOf([&] { FunctionCalc(c.code, c.x, Context(kDeg)); }), c.fault)
        << "code " << c.code << " of " << Show(c.x);
  }
}

TEST(FunctionCalcTest, UnknownCodesGiveNaN) {
  for (const int code : {0, 1, 4, 42, 51, 79, 94, 95, 100, 106, 113, 255})
    EXPECT_TRUE(std::isnan(FunctionCalc(code, 1, Context(kDeg)))) << "code " << code;
}

TEST(FunctionCalcTest, TaxKeysUseTheirRateAndRoundTheResult) {
  FunctionContext ctx;
  ctx.taxRates = 0.08L;
  ctx.taxRates2 = 0.10L;
  struct {
    int code;
    Value x, expected;
  } const cases[] = {
      {96, 1000, 1080},  {97, 1080, 1000},  {98, 1000, 80},   {99, 1080, 80},
      {102, 1000, 1100}, {103, 1100, 1000}, {104, 1000, 100}, {105, 1100, 100},
  };
  for (const auto& c : cases) {
    const Value r = FunctionCalc(c.code, c.x, ctx);
    EXPECT_LE(std::fabs(r - c.expected), 1e-15L) << "code " << c.code << " gave " << Show(r);
  }
  int rounded = 0;
  ctx.roundResult = [&](Value v) {
    ++rounded;
    return std::round(v);
  };
  EXPECT_EQ(FunctionCalc(98, 1005, ctx), 80);    // 80.4
  EXPECT_EQ(FunctionCalc(104, 1005, ctx), 101);  // 100.5
  EXPECT_EQ(rounded, 2);
  EXPECT_EQ(FunctionCalc(64, 2, ctx), FunctionCalc(64, 2, FunctionContext{}));
  EXPECT_EQ(rounded, 2);
  ctx.taxRates = -1;
  EXPECT_EQ(FaultOf([&] { FunctionCalc(97, 1, ctx); }), "div0");
}

TEST(FunctionCalcTest, ValuesFromTheCalculator) {
  FunctionContext ctx;
  ctx.ans = 12.5L;
  ctx.originalValue = 99;
  std::uint32_t next = 0x80000000u;
  ctx.random32 = [&] { return next; };
  EXPECT_EQ(FunctionCalc(114, 3, ctx), 12.5L);
  EXPECT_EQ(FunctionCalc(241, 3, ctx), 99);
  EXPECT_EQ(FunctionCalc(89, 3, ctx), 0.5L);
  next = 0xFFFFFFFFu;
  EXPECT_EQ(FunctionCalc(89, 3, ctx), 1 - 0x1p-32L);
  next = 0;
  EXPECT_EQ(FunctionCalc(89, 3, ctx), 0);
}

TEST(DMSTest, DegreesMinutesSeconds) {
  struct {
    Value deg, dms;
  } const cases[] = {
      {12.5125L, 12.3045L},           {0.5L, 0.3L}, {1.2345L, 1.14042L},
      {30.263888888888889L, 30.155L}, {100, 100},   {-12.5125L, -12.3045L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FunctionCalc(91, c.deg, FunctionContext{}), c.dms) << Show(c.deg);
    const Value back = FunctionCalc(92, c.dms, FunctionContext{});
    EXPECT_LE(std::fabs(back - c.deg), 1e-16L * std::fabs(c.deg)) << Show(c.dms);
  }
  // Seconds that round to 60 carry into the minutes and those into the degrees.
  EXPECT_EQ(DegToDMS(1.99999999999999L, 15), 2);
  EXPECT_EQ(DegToDMS(2.0166666666666666L, 15), 2.01L);
  // Below 0.01 the digits are seconds.
  EXPECT_LE(std::fabs(DMSToDeg(0.003L, 15) - 30.0L / 3600), 1e-20L);
  // Too large for the layout: unchanged.
  EXPECT_EQ(DegToDMS(1e15L, 15), 1e15L);
  EXPECT_EQ(DMSToDeg(1e15L, 15), 1e15L);
  EXPECT_EQ(DegToDMS(999999999999999999.0L, 18), 999999999999999999.0L);  // 1E18 in 15 digits
  EXPECT_EQ(DegToDMS(123456789.5L, 15), 123456789.3L);
  // A missing operand stays missing both ways.
  EXPECT_TRUE(std::isnan(DegToDMS(NaNValue(), 15)));
  EXPECT_TRUE(std::isnan(DMSToDeg(NaNValue(), 15)));
  // The locale's separator changes the texts, not the values.
  const NumberLocale comma{",", "."};
  EXPECT_EQ(DegToDMS(1.2345L, 15, comma), 1.14042L);
  EXPECT_LE(std::fabs(DMSToDeg(12.3045L, 15, comma) - 12.5125L), 1e-17L);
}

}  // namespace
}  // namespace kobarin
