#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "Arithmetic.h"
#include "FaultOf.h"
#include "Faults.h"

namespace kobarin {
namespace {

void ExpectClose(Value actual, Value expected, const std::string& what, Value rel = 1e-17L) {
  EXPECT_LE(std::fabs(actual - expected), rel * std::fabs(expected))
      << what << " gave " << Show(actual) << ", expected " << Show(expected);
}

struct DecimalCase {
  DecimalOp op;
  Value x, y, expected;
  const char* name;
};

const DecimalCase kDecimalCases[] = {
#include "decimal_cases.inc"
};

TEST(DecimalCalcTest, MatchesDecimalArithmetic) {
  for (const DecimalCase& c : kDecimalCases) {
    const Value r = DecimalCalc(c.op, c.x, c.y);
    EXPECT_EQ(r, c.expected) << c.name << " gave " << Show(r) << ", expected " << Show(c.expected);
  }
}

TEST(DecimalCalcTest, ExponentFormOperandsArePlainArithmetic) {
  // Not rounded to decimals, and the remainder keeps the sign of the quotient.
  ExpectClose(DecimalCalc(DecimalOp::Remainder, -7e20L, 3e20L), -1e20L, "-7E20 mod 3E20", 1e-18L);
  EXPECT_EQ(DecimalCalc(DecimalOp::Multiply, 1e-7L, 1e-7L), 1e-7L * 1e-7L);
}

TEST(DecimalCalcTest, Faults) {
  EXPECT_EQ(FaultOf([] { DecimalCalc(DecimalOp::Divide, 1, 0); }), "div0");
  EXPECT_EQ(FaultOf([] { DecimalCalc(DecimalOp::Divide, 0, 0); }), "invalid");
  EXPECT_EQ(FaultOf([] { DecimalCalc(DecimalOp::Remainder, 5, 0); }), "div0");
  EXPECT_EQ(FaultOf([] { DecimalCalc(DecimalOp::Multiply, 1e4000L, 1e4000L); }), "overflow");
}

TEST(PowerCalcTest, WholeExponentsAreExact) {
  struct {
    Value x, y, expected;
  } const cases[] = {
      {2, 10, 1024},
      {-8, 3, -512},
      {2, -2, 0.25L},
      {-2, -3, -0.125L},
      {0, 0, 1},
      {-2, 0, 1},
      {1.5L, 2, 2.25L},
      {10, -3, 0.001L},
      {0, 0.5L, 0},
      {0, -0.5L, 0},
      {3, 40, 12157665459056928801.0L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PowerCalc(c.x, c.y), c.expected) << Show(c.x) << " ^ " << Show(c.y);
  }
}

TEST(PowerCalcTest, FractionalExponentsAndRoots) {
  ExpectClose(PowerCalc(2, 0.5L), 1.414213562373095048801689L, "2 ^ 0.5");
  ExpectClose(PowerCalc(4, -0.5L), 0.5L, "4 ^ -0.5");
  ExpectClose(RootCalc(27, 3), 3, "27 root 3");
  ExpectClose(RootCalc(2, 0.5L), 4, "2 root 0.5");
  EXPECT_EQ(FaultOf([] { PowerCalc(-8, 0.5L); }), "invalid");
  EXPECT_EQ(FaultOf([] { RootCalc(-8, 3); }), "invalid");
  EXPECT_EQ(FaultOf([] { PowerCalc(0, -1); }), "div0");
  EXPECT_EQ(FaultOf([] { RootCalc(8, 0); }), "div0");
  EXPECT_EQ(FaultOf([] { PowerCalc(10, 5000); }), "overflow");
  EXPECT_EQ(FaultOf([] { PowerCalc(10, 5000.5L); }), "overflow");
}

using Counting = Value (*)(Value, Value);

TEST(CountingTest, TruncatedOperandsAndRoundedProducts) {
  struct {
    Counting f;
    const char* name;
    Value n, r, expected;
  } const cases[] = {
      {PermutationCalc, "nPr", 5, 2, 20},
      {CombinationCalc, "nCr", 5, 2, 10},
      {RepeatedCombinationCalc, "nHr", 5, 2, 15},
      {CombinationCalc, "nCr", 5.9L, 2.9L, 10},
      {PermutationCalc, "nPr", 5, 2.9L, 20},
      {PermutationCalc, "nPr", 0, 0, 1},
      {CombinationCalc, "nCr", 7, 0, 1},
      {PermutationCalc, "nPr", 20, 10, 670442572800.0L},
      {CombinationCalc, "nCr", 52, 5, 2598960},
      {CombinationCalc, "nCr", 60, 30, 118264581564861424.0L},
      // Above 2^63 the product is returned as it is (25! happens to be exact).
      {PermutationCalc, "nPr", 25, 25, 15511210043330985984000000.0L},
      // n + r - 1 does not wrap around at 32 bits.
      {RepeatedCombinationCalc, "nHr", 2147483647, 2, 2305843008139952128.0L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.f(c.n, c.r), c.expected) << Show(c.n) << " " << c.name << " " << Show(c.r);
  }
}

TEST(CountingTest, Faults) {
  struct {
    Counting f;
    Value n, r;
    const char* fault;
  } const cases[] = {
      {PermutationCalc, 2, 5, "invalid"},
      {CombinationCalc, 2, 5, "invalid"},
      {PermutationCalc, -1, 0, "invalid"},
      {CombinationCalc, 5, -1, "invalid"},
      {RepeatedCombinationCalc, 0, 0, "invalid"},
      {PermutationCalc, 1e19L, 1, "invalid"},
      {RepeatedCombinationCalc, 3e9L, 1, "invalid"},
      {PermutationCalc, 2000, 2000, "overflow"},
      {CombinationCalc, 100000, 50000, "overflow"},
      {CombinationCalc, 1e18L, 5e17L, "overflow"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaultOf([&] { c.f(c.n, c.r); }), c.fault) << Show(c.n) << ", " << Show(c.r);
  }
}

// Counts whose exact value is known come out as that value rounded once to the nearest
// extended number. Expectations: Python's exact integers rounded to 64 mantissa bits.
TEST(CountingTest, ExactCountsRoundedOnce) {
  const struct {
    Counting f;
    Value n, r, expected;
  } cases[] = {
      {CombinationCalc, 100, 50, 0x1.45ff5d3b1070380ep+96L},
      {CombinationCalc, 1000, 500, 0x1.9d4965077dfec7f6p+994L},
      {PermutationCalc, 170, 160, 0x1.7e414c086aee59fcp+997L},
      {PermutationCalc, 30, 30, 0x1.a27ec6e1f2d0cbbep+107L},
      {CombinationCalc, 1e18L, 1e18L - 1, 0x1.bc16d674ec800000p+59L},
      {CombinationCalc, 1e18L, 3, 0x1.bd75f601bb7bcb24p+176L},
      {RepeatedCombinationCalc, 100, 60, 0x1.103e789614d48582p+148L},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.f(c.n, c.r), c.expected) << Show(c.n) << ", " << Show(c.r);

  const struct {
    Value n, expected;
  } factorials[] = {
      {0, 1},
      {1, 1},
      {4, 0x1.8000000000000000p+4L},
      {5, 0x1.e000000000000000p+6L},
      {20, 0x1.0e1b3be415a00000p+61L},
      {25, 0x1.9a940c33f6120f78p+83L},
      {26, 0x1.4d9849ea37eeac92p+88L},
      {27, 0x1.19787e5d9f31619ap+93L},
      {100, 0x1.b30964ec395dc240p+524L},
      {170, 0x1.4ab7864418638f22p+1019L},
      {1000, 0x1.5153b999c4b4dba0p+8529L},
      {1754, 0x1.10914ec52a0f98dep+16378L},
  };
  for (const auto& c : factorials) EXPECT_EQ(Factorial(c.n), c.expected) << Show(c.n);
  EXPECT_EQ(FaultOf([] { Factorial(1755); }), "overflow");
  EXPECT_EQ(FaultOf([] { Factorial(-3); }), "div0");
  ExpectClose(Factorial(0.5L), 0.886226925452758013649L, "0.5!", 1e-16L);
}

TEST(LogNCalcTest, ValuesAndFaults) {
  ExpectClose(LogNCalc(2, 8), 3, "2 LogN 8");
  ExpectClose(LogNCalc(10, 1000), 3, "10 LogN 1000");
  ExpectClose(LogNCalc(0.5L, 4), -2, "0.5 LogN 4");
  EXPECT_EQ(FaultOf([] { LogNCalc(1, 8); }), "div0");
  EXPECT_EQ(FaultOf([] { LogNCalc(2, 0); }), "div0");
  EXPECT_EQ(FaultOf([] { LogNCalc(2, -1); }), "invalid");
  EXPECT_EQ(FaultOf([] { LogNCalc(-2, 8); }), "invalid");
  EXPECT_EQ(FaultOf([] { LogNCalc(1, 1); }), "invalid");
}

TEST(GammaTest, Values) {
  struct {
    Value x, expected;
  } const gamma[] = {
      {6, 120},
      {1.5L, 0.8862269254527580136490837L},
      {0.5L, 1.772453850905516027298167L},
      {3.7L, 4.170651783796603165393603L},
      {1e-5L, 99999.42279422556767349323L},
      {30, 8.841761993739701954543616e+30L},
      {171, 7.257415615307998967396728e+306L},
      {1000, 4.023872600770937735437024e+2564L},
      {1755, 1.979261890105010055381794e+4930L},
      {-0.5L, -3.544907701811032054596335L},
      {-1.5L, 2.363271801207354703064223L},
      {-2.5L, -0.9453087204829418812256893L},
  };
  for (const auto& c : gamma)
    ExpectClose(Gamma(c.x), c.expected, "Gamma(" + Show(c.x) + ")", 1e-15L);
  struct {
    Value x, expected;
  } const lnGamma[] = {
      {10, 12.80182748008146961120772L},
      {0.001L, 6.907178885383853682512345L},
      {100, 359.134205369575398776044L},
      {1e6L, 12815504.56914761165997697L},
  };
  for (const auto& c : lnGamma)
    ExpectClose(LnGamma(c.x), c.expected, "LnGamma(" + Show(c.x) + ")", 1e-16L);
}

TEST(GammaTest, Faults) {
  EXPECT_EQ(FaultOf([] { Gamma(0); }), "div0");
  EXPECT_EQ(FaultOf([] { Gamma(2001); }), "overflow");
  EXPECT_EQ(FaultOf([] { Gamma(1756); }), "overflow");
  EXPECT_EQ(FaultOf([] { LnGamma(-1); }), "invalid");
}

}  // namespace
}  // namespace kobarin
