// The calculation tape. A correction keys the calculation again through the engine: what it
// leaves must be exactly what keying the corrected inputs afresh leaves, in every input
// method, on random sessions with faults, memory, GT, tax keys, functions and parentheses.
#include <gtest/gtest.h>

#include <random>

#include "DentakuDisplay.h"

namespace kobarin {
namespace {

// What a window does with one key: a fault is shown and the calculator goes on.
void Key(TDentakuDisplay& d, DKCode k) {
  try {
    RunCalculatorAction(d, [&] { d.InpDentakuKey(k); });
  } catch (const EngineFault&) {
    d.ShowCaughtFault(d.Texts().errorText);
  }
}

void Start(TDentakuDisplay& d, TCalcOrder mode, Value memory, bool clearsOnNew) {
  d.CalcOrder = mode;
  d.TapeClearsOnNew = clearsOnNew;
  d.SeedRandom(11);
  d.SetMemory(memory);
  d.VariableClear();
}

struct Outcome {
  std::string caption, formula, status;
  Value value, memory, gt, ans;
  int parens;
  std::vector<std::string> tape;
  bool operator==(const Outcome&) const = default;
};

Outcome Of(const TDentakuDisplay& d) {
  return {d.Caption(), d.Formula().text, d.TapeStatus(), d.ValueExt(), d.Memory(), d.valGT(),
          d.Ans,       d.ParenCount(),   d.TapeText()};
}

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << o.caption << " formula=" << o.formula << " memory=" << static_cast<double>(o.memory)
     << " gt=" << static_cast<double>(o.gt) << " ans=" << static_cast<double>(o.ans) << "\n";
  for (const auto& l : o.tape) os << l << "\n";
  return os;
}

void Number(std::mt19937& rng, std::vector<DKCode>& keys) {
  const int digits = std::uniform_int_distribution<int>(1, 6)(rng);
  for (int i = 0; i < digits; ++i)
    keys.push_back(static_cast<DKCode>(dk::Digit0 + std::uniform_int_distribution<int>(0, 9)(rng)));
  if (rng() % 4 == 0) {
    keys.push_back(dk::Decimal);
    keys.push_back(static_cast<DKCode>(dk::Digit0 + rng() % 10));
  }
  if (rng() % 8 == 0) keys.push_back(dk::PlusMinus);
  if (rng() % 10 == 0) keys.push_back(dk::Back);
}

std::vector<DKCode> Session(std::mt19937& rng, int steps) {
  static constexpr DKCode kAfter[] = {
      dk::Add,    dk::Add,     dk::Subtract,   dk::Multiply, dk::Divide,  dk::Equal,
      dk::Equal,  dk::Percent, dk::MemPlus,    dk::MemMinus, dk::MemSave, dk::MRC,
      dk::GT,     dk::TaxInc,  dk::TaxDed,     dk::Sqrt,     dk::Sqr,     dk::Reciprocal,
      dk::LParen, dk::RParen,  dk::ClearEntry, dk::Ans,      dk::MarkUp,  dk::Int};
  std::vector<DKCode> keys;
  for (int s = 0; s < steps; ++s) {
    if (rng() % 6 != 0) Number(rng, keys);
    if (rng() % 20 == 0) keys.push_back(dk::Digit0);  // a zero divisor now and then
    keys.push_back(kAfter[rng() % std::size(kAfter)]);
  }
  keys.push_back(dk::Equal);
  return keys;
}

std::vector<DKCode> Typed(std::mt19937& rng) {
  std::vector<DKCode> keys;
  Number(rng, keys);
  if (keys.back() == dk::Back) keys.pop_back();
  return keys;
}

class TapeReplay : public ::testing::TestWithParam<TCalcOrder> {};

TEST_P(TapeReplay, CorrectionIsKeyingAfresh) {
  std::mt19937 rng(20261214 + static_cast<int>(GetParam()));
  int corrected = 0;
  for (int session = 0; session < 120; ++session) {
    const bool clearsOnNew = session % 3 == 0;
    const Value memory = session % 2 ? 0 : 250;
    TDentakuDisplay live;
    Start(live, GetParam(), memory, clearsOnNew);
    // The tape begins at the last all-clear: keying afresh begins with the keys before it.
    const std::vector<DKCode> keyed = Session(rng, std::uniform_int_distribution<int>(3, 40)(rng));
    std::size_t prefix = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
      Key(live, keyed[i]);
      if (live.Tape().Inputs().empty()) prefix = i + 1;
    }
    // Two corrections in a row: the second replays what the first left.
    for (int round = 0; round < 2; ++round) {
      std::vector<int> numbers;
      for (int n = 1; n <= live.Tape().ShownCount(); ++n)
        if (live.Tape().Step(n)->correctable) numbers.push_back(n);
      if (numbers.empty()) break;
      const int number = numbers[rng() % numbers.size()];
      const std::vector<DKCode> typed = Typed(rng);
      const TapeStep step = *live.Tape().Step(number);
      std::vector<TapeInput> inputs = live.Tape().Inputs();
      ASSERT_TRUE(live.CorrectTapeStep(number, typed));
      ++corrected;

      // The same inputs with the entry replaced, keyed into a new calculator.
      inputs.erase(inputs.begin() + static_cast<std::ptrdiff_t>(step.firstInput),
                   inputs.begin() + static_cast<std::ptrdiff_t>(step.keyInput));
      std::vector<TapeInput> keys;
      for (DKCode k : typed) keys.push_back({TapeInput::Kind::Key, k, 0, {}});
      inputs.insert(inputs.begin() + static_cast<std::ptrdiff_t>(step.firstInput), keys.begin(),
                    keys.end());
      TDentakuDisplay afresh;
      Start(afresh, GetParam(), memory, clearsOnNew);
      for (std::size_t i = 0; i < prefix; ++i) Key(afresh, keyed[i]);
      for (const TapeInput& in : inputs) {
        ASSERT_EQ(in.kind, TapeInput::Kind::Key);
        Key(afresh, in.key);
      }
      Outcome want = Of(afresh);
      want.status = live.TapeStatus();  // the correction's own note
      ASSERT_EQ(Of(live), want) << "session " << session << " step " << number;
      // The corrected keys cleared everything part way: the tape begins there now.
      if (live.Tape().Inputs().size() != inputs.size()) break;
    }
  }
  EXPECT_GT(corrected, 150);
}

INSTANTIATE_TEST_SUITE_P(Methods, TapeReplay,
                         ::testing::Values(TCalcOrder::Common, TCalcOrder::InfixNotation,
                                           TCalcOrder::clFormula));

// Keys of a number and "+".
void Figure(TDentakuDisplay& d, long long n, DKCode after = dk::Add) {
  for (char c : std::to_string(n)) Key(d, static_cast<DKCode>(dk::Digit0 + (c - '0')));
  Key(d, after);
}

TEST(Tape, KeepsAtLeastThreeHundredStepsAndCorrectsTheFirst) {
  TDentakuDisplay d;
  d.SetTapeKeep(0);  // the least it keeps
  EXPECT_EQ(d.Tape().Keep(), kTapeMinSteps);
  long long sum = 0;
  for (int i = 1; i <= 400; ++i) {
    Figure(d, i * 7);
    sum += i * 7;
  }
  Key(d, dk::Equal);
  EXPECT_EQ(d.Tape().ShownCount(), kTapeMinSteps);
  // The oldest steps dropped off; numbers go on.
  EXPECT_EQ(d.Tape().Step(1), nullptr);
  const int first = 402 - kTapeMinSteps + 1;
  ASSERT_NE(d.Tape().Step(first), nullptr);
  EXPECT_EQ(sum, 561400);
  EXPECT_EQ(d.Tape().Step(402)->valueText, "561,400.");
  EXPECT_TRUE(d.Tape().Step(402)->result);

  TDentakuDisplay full;
  for (int i = 1; i <= 400; ++i) Figure(full, i * 7);
  Key(full, dk::Equal);
  ASSERT_EQ(full.Tape().ShownCount(), 402);
  ASSERT_TRUE(full.CorrectTapeStep(1, std::string_view("1007")));
  EXPECT_EQ(full.ValueExt(), static_cast<Value>(sum + 1000));
  EXPECT_EQ(full.valGT(), static_cast<Value>(sum + 1000));
}

// A column of 20 figures keyed twice; the second keying differs at one figure or none.
TEST(Tape, ReCheckReportsTheFirstMismatch) {
  struct Case {
    int wrongAt;  // 0: none
  };
  for (const Case c : {Case{0}, Case{1}, Case{13}, Case{20}}) {
    TDentakuDisplay d;
    for (int i = 1; i <= 20; ++i) Figure(d, 100 + i, i == 20 ? dk::Equal : dk::Add);
    Key(d, dk::TapeCheck);
    EXPECT_TRUE(d.Checking());
    EXPECT_EQ(d.ValueExt(), 0);
    for (int i = 1; i <= 20; ++i)
      Figure(d, 100 + i + (i == c.wrongAt ? 9 : 0), i == 20 ? dk::Equal : dk::Add);
    EXPECT_FALSE(d.Checking());
    const KeyTexts& t = d.Texts();
    EXPECT_EQ(d.TapeStatus(), c.wrongAt == 0 ? t.tapeCheckOkText
                                             : t.tapeCheckNgText + " " + t.tapeStepText +
                                                   std::to_string(c.wrongAt));
    for (int n = 1; n <= d.Tape().ShownCount(); ++n) {
      const TapeStep& s = *d.Tape().Step(n);
      EXPECT_EQ(s.mismatch, n == c.wrongAt) << n;
      if (s.mismatch) {
        EXPECT_EQ(s.recordedText, std::to_string(100 + n) + ".");
      }
    }
  }
}

// With a new calculation clearing the tape, the tape and its re-check are those of the last
// calculation only, numbered from 1; what came before is still keyed again for a correction.
TEST(Tape, NewCalculationStartsTheTape) {
  TDentakuDisplay d;
  d.TapeClearsOnNew = true;
  Figure(d, 10);
  Figure(d, 20, dk::Equal);
  Key(d, dk::MemPlus);
  Figure(d, 1);
  Figure(d, 2);
  Figure(d, 3, dk::Equal);
  ASSERT_EQ(d.Tape().ShownCount(), 4);
  EXPECT_EQ(d.Tape().Step(1)->valueText, "1.");
  ASSERT_TRUE(d.CorrectTapeStep(2, std::string_view("5")));
  EXPECT_EQ(d.ValueExt(), 9);
  EXPECT_EQ(d.Memory(), 30);
  EXPECT_EQ(d.valGT(), 39);
  Key(d, dk::TapeCheck);
  Figure(d, 1);
  Figure(d, 6);
  Figure(d, 3, dk::Equal);
  EXPECT_EQ(d.TapeStatus(), d.Texts().tapeCheckNgText + " " + d.Texts().tapeStepText + "2");
  EXPECT_EQ(d.Tape().ShownCount(), 4);
  EXPECT_EQ(d.Tape().Step(2)->recordedText, "5.");
}

}  // namespace
}  // namespace kobarin
