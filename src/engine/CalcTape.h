// The calculation tape: every step since the last all-clear, what was put in to make each
// one (so that a corrected entry can be replayed), and the second keying of a re-check
// compared with the first. The calculator feeds it; it knows nothing of the input methods.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "KeyCodes.h"
#include "Types.h"

namespace kobarin {

// One thing put into the calculator: a key, a value sent in, or pasted text.
struct TapeInput {
  enum class Kind { Key, Value, Paste } kind = Kind::Key;
  DKCode key = 0;
  Value value = 0;
  std::string text;
};

// One line of the tape.
struct TapeStep {
  DKCode key = 0;         // the key that made the step
  bool hasValue = false;  // whether the value column is filled
  Value value = 0;
  std::string valueText;       // as the display showed it, or the fault text
  bool result = false;         // a result the key produced
  bool error = false;          // the key ended in "Error." or "Syntax Error."
  bool correctable = false;    // a number the user put in, which a correction may replace
  std::size_t firstInput = 0;  // the inputs that made the step: [firstInput, keyInput]
  std::size_t keyInput = 0;
  // The re-check keyed something else here: what the first keying had.
  bool mismatch = false;
  bool recordedHasValue = false;
  std::string recordedText;
  DKCode recordedKey = 0;
  bool recordedResult = false;
};

inline constexpr int kTapeMinSteps = 300;
inline constexpr int kTapeMaxSteps = 100000;
inline constexpr int kTapeDefaultSteps = 1000;
// Inputs kept for a correction's replay; past this the tape still shows its steps but
// can no longer be corrected.
inline constexpr std::size_t kTapeInputLimit = 2000000;

class CalcTape {
 public:
  // Steps shown (older ones drop off the tape, their inputs stay for a replay).
  void SetKeep(int steps);
  int Keep() const { return keep_; }

  void Clear();
  // Changes at every Clear (a new tape, or one keyed again): a view of the steps reads them
  // afresh.
  unsigned Generation() const { return generation_; }
  bool Empty() const { return inputs_.empty() && steps_.empty(); }
  const std::vector<TapeInput>& Inputs() const { return inputs_; }
  bool Replayable() const { return replayable_; }
  // Appends an input; its index.
  std::size_t AddInput(const TapeInput& in);
  void AddStep(TapeStep step) { steps_.push_back(std::move(step)); }
  // Every step since the clear, shown or not.
  std::vector<TapeStep>& AllSteps() { return steps_; }
  const std::vector<TapeStep>& AllSteps() const { return steps_; }
  // Steps before this one belong to an earlier calculation that the tape no longer shows.
  void StartShownAt(std::size_t step) { shownFrom_ = step; }
  // The shown steps: [First(), AllSteps().size()); step number n is AllSteps()[First() + n - 1].
  std::size_t First() const;
  int ShownCount() const { return static_cast<int>(steps_.size() - First()); }
  // The shown step of a number, nullptr when none.
  const TapeStep* Step(int number) const;
  int NumberOf(std::size_t index) const { return static_cast<int>(index - shownFrom_) + 1; }

 private:
  std::vector<TapeInput> inputs_;
  std::vector<TapeStep> steps_;
  std::size_t shownFrom_ = 0;
  int keep_ = kTapeDefaultSteps;
  bool replayable_ = true;
  unsigned generation_ = 0;
};

// The symbol printed beside a step: the key's label, × and ÷ for the operators, "*" for a
// result, "!" for a fault.
std::string TapeSymbol(const TapeStep& step, const KeyTexts& texts);
// The recorded side of a mismatch in the same form.
std::string TapeRecordedSymbol(const TapeStep& step, const KeyTexts& texts);
// Columns a text takes in a terminal (East Asian wide characters take two).
int TextColumns(std::string_view s);
// The shown steps as text, one line a step: the number, the value right-aligned, the symbol,
// and for a mismatch the recorded value and symbol after "≠".
std::vector<std::string> TapeLines(const CalcTape& tape, const KeyTexts& texts);

// The keys that type a number text: digits, the decimal point, E, and the sign key after the
// mantissa or the exponent. False when the text is no plain number ("-1.5E-3" is one).
bool SpellNumberKeys(std::string_view text, std::string_view decimalSep, std::vector<DKCode>& keys);

}  // namespace kobarin
