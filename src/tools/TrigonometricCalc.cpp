#include "TrigonometricCalc.h"

#include <cmath>
#include <numbers>

#include "Functions.h"

namespace kobarin {
namespace {

constexpr Value kPi = std::numbers::pi_v<Value>;
const Value kNaN = NaNValue();

enum Quantity { qA, qB, qC, qa, qb, qc, kQuantities };

const char* const kLabels[kQuantities] = {QT_TRANSLATE_NOOP("TrigonometricCalc", "∠A："),
                                          QT_TRANSLATE_NOOP("TrigonometricCalc", "∠B："),
                                          QT_TRANSLATE_NOOP("TrigonometricCalc", "∠C："),
                                          QT_TRANSLATE_NOOP("TrigonometricCalc", "辺a："),
                                          QT_TRANSLATE_NOOP("TrigonometricCalc", "辺b："),
                                          QT_TRANSLATE_NOOP("TrigonometricCalc", "辺c：")};

bool Known(Value v) {
  return !std::isnan(v);
}

// A failed step (overflow included) leaves the quantity unknown.
Value Checked(Value v) {
  return std::isfinite(v) ? v : kNaN;
}

// A division by zero fails instead of giving an infinity.
Value Div(Value x, Value y) {
  return y == 0 ? kNaN : Checked(x / y);
}

bool IsAngle(int q) {
  return q <= qC;
}

Value ReadGiven(const TTriangleGiven& g, int q, int angleUnit, const NumberLocale& loc,
                bool& beeped) {
  bool b = false;
  const std::string clean = StrToNumericalStr(g.text, 15, loc, &b);
  beeped = beeped || b;
  Value v = 0;
  if (!TryEntryToFloat(clean, v, loc)) v = 0;
  if (!IsAngle(q)) return v;
  if (angleUnit < 0 || angleUnit > 3) return kNaN;
  return Checked(AngleUnitToRad(v, static_cast<TAngleUnit>(angleUnit)));
}

std::string Show(Value v, int q, int angleUnit, const NumberLocale& loc) {
  if (IsAngle(q) && Known(v) && angleUnit >= 0 && angleUnit <= 3)
    v = RadToAngleUnit(v, static_cast<TAngleUnit>(angleUnit));
  return FormatGeneral(Checked(v), 15, loc);
}

class Solver {
 public:
  Solver(int angleUnit, const NumberLocale& loc) : unit_(angleUnit), loc_(loc) {}

  void Give(const TTriangleGiven& g, const int* itemToQuantity, int items, bool& beeped) {
    if (g.item < 0 || g.item >= items) return;
    const int q = itemToQuantity[g.item];
    v[q] = ReadGiven(g, q, unit_, loc_, beeped);
  }
  bool K(int q) const { return Known(v[q]); }
  TTriangleRow Row(int q) const { return {kLabels[q], Show(v[q], q, unit_, loc_)}; }
  std::string Area(Value area) const { return FormatGeneral(Checked(area), 15, loc_); }

  // The quantity a row label names, or -1.
  static int QuantityOf(const std::string& label) {
    for (int q = 0; q < kQuantities; ++q)
      if (label == kLabels[q]) return q;
    return -1;
  }

  Value v[kQuantities] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};

 private:
  int unit_;
  const NumberLocale& loc_;
};

Value Complement(Value angle) {
  return Checked(kPi - angle - kPi / 2);
}

// The angle opposite side `opp` between sides x and y (law of cosines).
Value AngleFromSides(Value x, Value y, Value opp) {
  return Checked(std::acos(Div(x * x + y * y - opp * opp, 2 * x * y)));
}

// The side opposite the angle enclosed by sides x and y.
Value SideFromAngle(Value x, Value y, Value angle) {
  return Checked(std::sqrt(Checked(x * x + y * y - 2 * x * y * std::cos(angle))));
}

}  // namespace

TTrianglePage SolveRightTriangle(const std::array<TTriangleGiven, 2>& given, int angleUnit,
                                 const NumberLocale& loc) {
  static const int kItems[] = {qA, qC, qa, qb, qc};
  TTrianglePage page;
  Solver s(angleUnit, loc);
  for (const TTriangleGiven& g : given) s.Give(g, kItems, 5, page.beeped);
  Value& A = s.v[qA];
  Value& C = s.v[qC];
  Value& a = s.v[qa];
  Value& b = s.v[qb];
  Value& c = s.v[qc];
  auto& rows = page.rows;

  if (s.K(qC) && !s.K(qA)) {
    A = Complement(C);
    rows[0] = s.Row(qA);
  } else if (s.K(qA) && !s.K(qC)) {
    C = Complement(A);
    rows[0] = s.Row(qC);
  }
  if (s.K(qa) && s.K(qc)) {
    A = Checked(std::atan(Div(a, c)));
    b = Checked(std::sqrt(Checked(a * a + c * c)));
    C = Complement(A);
    rows = {s.Row(qA), s.Row(qC), s.Row(qb)};
  } else if (s.K(qa) && s.K(qb)) {
    A = Checked(std::asin(Div(a, b)));
    c = Checked(std::sqrt(Checked(b * b - a * a)));
    C = Complement(A);
    rows = {s.Row(qA), s.Row(qC), s.Row(qc)};
  } else if (s.K(qc) && s.K(qb)) {
    A = Checked(std::acos(Div(c, b)));
    a = Checked(std::sqrt(Checked(b * b - c * c)));
    C = Complement(A);
    rows = {s.Row(qA), s.Row(qC), s.Row(qa)};
  } else if (s.K(qa) && s.K(qA)) {
    c = Div(a, std::tan(A));
    b = Div(a, std::sin(A));
    rows[1] = s.Row(qc);
    rows[2] = s.Row(qb);
  } else if (s.K(qc) && s.K(qA)) {
    a = Checked(std::tan(A) * c);
    b = Div(c, std::cos(A));
    rows[1] = s.Row(qa);
    rows[2] = s.Row(qb);
  } else if (s.K(qb) && s.K(qA)) {
    a = Checked(std::sin(A) * b);
    c = Checked(std::cos(A) * b);
    rows[1] = s.Row(qa);
    rows[2] = s.Row(qc);
  } else {
    rows = {};
  }
  page.area = s.Area(c * a / 2);
  return page;
}

void SolveGeneralTriangle(TTrianglePage& page, const std::array<TTriangleGiven, 3>& given,
                          int angleUnit, const NumberLocale& loc) {
  static const int kItems[] = {qA, qB, qC, qa, qb, qc};
  page.beeped = false;
  Solver s(angleUnit, loc);
  for (const TTriangleGiven& g : given) s.Give(g, kItems, 6, page.beeped);
  Value& A = s.v[qA];
  Value& B = s.v[qB];
  Value& C = s.v[qC];
  Value& a = s.v[qa];
  Value& b = s.v[qb];
  Value& c = s.v[qc];
  auto& rows = page.rows;

  const int angles = s.K(qA) + s.K(qB) + s.K(qC);
  if (angles <= 1) {
    // The three results of a case stand or fall together.
    auto solved = [&](std::array<int, 3> q) {
      if (!s.K(q[0]) || !s.K(q[1]) || !s.K(q[2])) {
        for (int i : q) s.v[i] = kNaN;
      }
      rows = {s.Row(q[0]), s.Row(q[1]), s.Row(q[2])};
    };
    if (s.K(qA) && s.K(qb) && s.K(qc)) {
      a = SideFromAngle(b, c, A);
      B = AngleFromSides(c, a, b);
      C = AngleFromSides(b, a, c);
      solved({qB, qC, qa});
    } else if (s.K(qB) && s.K(qa) && s.K(qc)) {
      b = SideFromAngle(c, a, B);
      A = AngleFromSides(c, b, a);
      C = AngleFromSides(a, b, c);
      solved({qA, qC, qb});
    } else if (s.K(qC) && s.K(qa) && s.K(qb)) {
      c = SideFromAngle(b, a, C);
      A = AngleFromSides(b, c, a);
      B = AngleFromSides(a, c, b);
      solved({qA, qB, qc});
    } else if (s.K(qa) && s.K(qb) && s.K(qc)) {
      A = AngleFromSides(b, c, a);
      B = AngleFromSides(c, a, b);
      C = AngleFromSides(b, a, c);
      solved({qA, qB, qC});
    } else {
      rows = {};
    }
  } else {
    if (!s.K(qA)) rows[0].label = kLabels[qA];
    if (!s.K(qB)) rows[0].label = kLabels[qB];
    if (!s.K(qC)) rows[0].label = kLabels[qC];
    if (s.K(qa)) rows[1].label = kLabels[qb], rows[2].label = kLabels[qc];
    if (s.K(qb)) rows[1].label = kLabels[qa], rows[2].label = kLabels[qc];
    if (s.K(qc)) rows[1].label = kLabels[qa], rows[2].label = kLabels[qb];
    if (s.K(qA) && s.K(qB)) C = Checked(kPi - A - B);
    if (s.K(qA) && s.K(qC)) B = Checked(kPi - A - C);
    if (s.K(qB) && s.K(qC)) A = Checked(kPi - B - C);
    for (int round = 0; round < 2; ++round) {
      if (s.K(qc)) a = Div(c * std::sin(A), std::sin(C));
      if (s.K(qa)) b = Div(a * std::sin(B), std::sin(A));
      if (s.K(qb)) c = Div(b * std::sin(C), std::sin(B));
    }
    for (TTriangleRow& row : rows) {
      const int q = Solver::QuantityOf(row.label);
      if (q >= 0) row.value = Show(s.v[q], q, angleUnit, loc);
    }
  }
  const Value half = (c + b + a) / 2;
  const Value area = std::sqrt(Checked(half * (half - a) * (half - b) * (half - c)));
  // Only a real triangle is a solution: positive sides, angles between 0 and a half turn,
  // some area. An impossible or degenerate one (∠A 100°, ∠B 100°; a negative side; sides
  // 1, 2, 3) shows "NAN" throughout, never a negative angle or side.
  // What is still unknown fails nothing.
  bool real = !s.K(qa) || !s.K(qb) || !s.K(qc) || area > 0;
  for (int q : {qa, qb, qc}) real = real && (!s.K(q) || s.v[q] > 0);
  for (int q : {qA, qB, qC}) real = real && (!s.K(q) || (s.v[q] > 0 && s.v[q] < kPi));
  if (!real) {
    for (TTriangleRow& row : rows) row.value = kTriangleNaN;
    page.area = kTriangleNaN;
    return;
  }
  page.area = s.Area(area);
}

std::string TriangleFieldText(Value v, const NumberLocale& loc) {
  return FormatGeneral(v, 15, loc);
}

std::optional<Value> TriangleResultValue(const std::string& text, const NumberLocale& loc) {
  Value v = 0;
  if (!TryStrToFloat(text, v, loc) || std::isnan(v)) return std::nullopt;
  return v;
}

std::array<TTrianglePoint, 3> TriangleVertices(bool right, int w, int h, int margin) {
  return {{{margin, h - margin}, {w - margin, h - margin}, {right ? w - margin : w / 2, margin}}};
}

TTrianglePoint RotatePixel(TTrianglePoint p, int quarterTurns, int w, int h) {
  static const int kCos[] = {1, 0, -1, 0};
  static const int kSin[] = {0, 1, 0, -1};
  const int k = TrianglePictureIndex(quarterTurns);
  const int cx = w / 2, cy = h / 2;
  return {cx + kCos[k] * (p.x - cx) - kSin[k] * (p.y - cy),
          cy + kSin[k] * (p.x - cx) + kCos[k] * (p.y - cy)};
}

}  // namespace kobarin
