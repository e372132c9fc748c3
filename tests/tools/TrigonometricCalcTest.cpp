#include <gtest/gtest.h>

#include "TrigonometricCalc.h"

namespace kobarin {
namespace {

// Right page items: 0 ∠A, 1 ∠C, 2 辺a, 3 辺b, 4 辺c. General page: 0 ∠A, 1 ∠B, 2 ∠C,
// 3 辺a, 4 辺b, 5 辺c. Angle units: 0 Cycle, 1 Deg, 2 Grad, 3 Rad.
using Rows = std::array<TTriangleRow, 3>;

struct RightCase {
  TTriangleGiven g1, g2;
  int unit;
  Rows rows;
  const char* area;
};

// Expected values: Python's math module, 15 significant digits.
const RightCase kRightCases[] = {
    {{0, "30"},
     {2, "1"},
     1,
     {{{"∠C：", "60"}, {"辺c：", "1.73205080756888"}, {"辺b：", "2"}}},
     "0.866025403784439"},
    {{2, "3"},
     {4, "4"},
     1,
     {{{"∠A：", "36.869897645844"}, {"∠C：", "53.130102354156"}, {"辺b：", "5"}}},
     "6"},
    {{4, "4"},
     {3, "5"},
     1,
     {{{"∠A：", "36.869897645844"}, {"∠C：", "53.130102354156"}, {"辺a：", "3"}}},
     "6"},
    // A leg longer than the hypotenuse.
    {{2, "5"}, {3, "3"}, 1, {{{"∠A：", "NAN"}, {"∠C：", "NAN"}, {"辺c：", "NAN"}}}, "NAN"},
    // Empty fields read as 0.
    {{0, ""}, {2, ""}, 1, {{{"∠C：", "90"}, {"辺c：", "NAN"}, {"辺b：", "NAN"}}}, "NAN"},
    // ∠C given: ∠A is its complement, then b with A.
    {{1, "60"},
     {3, "2"},
     1,
     {{{"∠A：", "30"}, {"辺a：", "1"}, {"辺c：", "1.73205080756888"}}},
     "0.866025403784439"},
    {{0, "0.5"},
     {4, "2"},
     3,
     {{{"∠C：", "1.0707963267949"}, {"辺a：", "1.09260497968758"}, {"辺b：", "2.2789878546491"}}},
     "1.09260497968758"},
    {{0, "50"},
     {2, "1"},
     2,
     {{{"∠C：", "50"}, {"辺c：", "1"}, {"辺b：", "1.4142135623731"}}},
     "0.5"},
    {{0, "0.125"},
     {3, "2"},
     0,
     {{{"∠C：", "0.125"}, {"辺a：", "1.4142135623731"}, {"辺c：", "1.4142135623731"}}},
     "1"},
    // Two angles, or one quantity twice: nothing to solve.
    {{0, "30"}, {1, "60"}, 1, {}, "NAN"},
    {{2, "3"}, {2, "4"}, 1, {}, "NAN"},
    // a / c with c = 0 is a division by zero: the angle fails, b does not.
    {{2, "3"}, {4, "0"}, 1, {{{"∠A：", "NAN"}, {"∠C：", "NAN"}, {"辺b：", "3"}}}, "0"},
    // No angle unit: given angles are unknown.
    {{0, "30"}, {2, "1"}, kNoAngleUnit, {}, "NAN"},
};

TEST(Trigonometric, RightTriangle) {
  for (const RightCase& c : kRightCases) {
    SCOPED_TRACE(c.g1.text + " / " + c.g2.text);
    const TTrianglePage page = SolveRightTriangle({c.g1, c.g2}, c.unit);
    EXPECT_EQ(page.rows, c.rows);
    EXPECT_EQ(page.area, c.area);
  }
}

struct GeneralCase {
  std::array<TTriangleGiven, 3> given;
  int unit;
  Rows rows;
  const char* area;
};

const GeneralCase kGeneralCases[] = {
    {{{{3, "3"}, {4, "4"}, {5, "5"}}},
     1,
     {{{"∠A：", "36.869897645844"}, {"∠B：", "53.130102354156"}, {"∠C：", "90"}}},
     "6"},
    {{{{3, "1"}, {4, "1"}, {5, "3"}}},
     1,
     {{{"∠A：", "NAN"}, {"∠B：", "NAN"}, {"∠C：", "NAN"}}},
     "NAN"},
    {{{{0, "30"}, {1, "60"}, {5, "2"}}},
     1,
     {{{"∠C：", "90"}, {"辺a：", "1"}, {"辺b：", "1.73205080756888"}}},
     "0.866025403784439"},
    {{{{0, "60"}, {4, "2"}, {5, "3"}}},
     1,
     {{{"∠B：", "40.8933946491309"}, {"∠C：", "79.1066053508691"}, {"辺a：", "2.64575131106459"}}},
     "2.59807621135332"},
    {{{{3, "2.64575131106459"}, {1, "40.8933946491309"}, {5, "3"}}},
     1,
     {{{"∠A：", "60"}, {"∠C：", "79.1066053508691"}, {"辺b：", "2"}}},
     "2.59807621135332"},
    // An angle the given sides do not enclose.
    {{{{0, "30"}, {3, "1"}, {4, "2"}}}, 1, {}, "NAN"},
    // A later field overrides an earlier one.
    {{{{3, "9"}, {3, "3"}, {4, "4"}}}, 1, {}, "NAN"},
};

TEST(Trigonometric, GeneralTriangle) {
  for (const GeneralCase& c : kGeneralCases) {
    SCOPED_TRACE(c.given[0].text + " / " + c.given[1].text + " / " + c.given[2].text);
    TTrianglePage page;
    SolveGeneralTriangle(page, c.given, c.unit);
    EXPECT_EQ(page.rows, c.rows);
    EXPECT_EQ(page.area, c.area);
  }
}

TEST(Trigonometric, GeneralRowsKeepLabelsTheSolvingDoesNotName) {
  TTrianglePage page;
  SolveGeneralTriangle(page, {{{0, "30"}, {1, "60"}, {5, "2"}}}, 1);
  // Three angles: row 1 keeps ∠C (recomputed as π − A − B), the side rows keep their
  // labels with no side to show.
  SolveGeneralTriangle(page, {{{0, "30"}, {1, "60"}, {2, "45"}}}, 1);
  EXPECT_EQ(page.rows, (Rows{{{"∠C：", "90"}, {"辺a：", "NAN"}, {"辺b：", "NAN"}}}));
  // From a new page the rows keep "-".
  TTrianglePage fresh;
  SolveGeneralTriangle(fresh, {{{0, "30"}, {1, "60"}, {2, "45"}}}, 1);
  EXPECT_EQ(fresh.rows, Rows{});
}

TEST(Trigonometric, ButtonsFollowTheRowValue) {
  const TTrianglePage page = SolveRightTriangle({{{2, "5"}, {3, "3"}}}, 1);
  EXPECT_FALSE(page.rows[0].Enabled());
  EXPECT_FALSE(page.AreaEnabled());
  EXPECT_TRUE(SolveRightTriangle({{{2, "3"}, {4, "4"}}}, 1).rows[2].Enabled());
}

TEST(Trigonometric, FieldTexts) {
  EXPECT_EQ(TriangleFieldText(1.0L / 3), "0.333333333333333");
  EXPECT_EQ(*TriangleResultValue("1.73205080756888"), 1.73205080756888L);
  EXPECT_FALSE(TriangleResultValue("NAN").has_value());
  // Typed separators are dropped; a 16th digit is refused.
  const TTrianglePage page = SolveRightTriangle({{{2, "1,000"}, {4, "1234567890123456"}}}, 1);
  EXPECT_TRUE(page.beeped);
  EXPECT_EQ(page.area, "6.17283945061725E16");
}

TEST(Trigonometric, PictureTurns) {
  const auto v = TriangleVertices(true, 100, 100, 10);
  EXPECT_EQ(v[0], (TTrianglePoint{10, 90}));
  EXPECT_EQ(v[2], (TTrianglePoint{90, 10}));
  EXPECT_EQ(TriangleVertices(false, 100, 100, 10)[2], (TTrianglePoint{50, 10}));
  // A quarter turn clockwise moves the lower left corner to the upper left.
  EXPECT_EQ(RotatePixel({10, 90}, 1, 100, 100), (TTrianglePoint{10, 10}));
  EXPECT_EQ(RotatePixel({10, 90}, 4, 100, 100), (TTrianglePoint{10, 90}));
  EXPECT_EQ(TrianglePictureIndex(5), 1);
}

}  // namespace
}  // namespace kobarin
