// The calculator's side of the calculation tape: recording every input from outside into
// steps, reviewing them on the display, correcting an entry by keying the calculation again,
// and the re-check of a second keying.
#include <algorithm>

#include "DentakuDisplay.h"

namespace kobarin {

namespace {

// Keys that move the formula caret or switch the display: they make no step.
bool SilentKey(DKCode k) {
  return k == 0 || (k >= dk::Left && k <= dk::End) || k == dk::FE;
}

// Keys that put a value on the display: the step shows the value they brought.
bool RecallKey(DKCode k) {
  return k == dk::MRC || k == dk::GT || k == dk::Ans || (k >= dk::FirstRec && k <= dk::Succ) ||
         k == dk::Dat;
}

bool MemoryKey(DKCode k) {
  return k == dk::MemPlus || k == dk::MemMinus || k == dk::MemSave;
}

// The keys a correction is typed with.
bool CorrectionKey(DKCode k) {
  return KeyClass(k) == kValueTag || k == dk::Back || k == dk::PlusMinus;
}

// Inside a key, value or paste: what is keyed there is not a step of its own.
struct InputDepth {
  int& depth;
  explicit InputDepth(int& d) : depth(d) { ++depth; }
  ~InputDepth() { --depth; }
  InputDepth(const InputDepth&) = delete;
  InputDepth& operator=(const InputDepth&) = delete;
};

// A replay tells the window nothing on the way; what it needs of the window still comes from
// it, and a pasted text from the input.
class ReplayHost : public DentakuHost {
 public:
  ReplayHost(DentakuHost* real, const std::string& clip) : real_(real), clip_(clip) {}
  bool HasClipboardText() override { return true; }
  std::string ClipboardText() override { return clip_; }
  bool ExponentTextFits(const std::string& text, TSeparator separator,
                        const NumberLocale& locale) override {
    return real_->ExponentTextFits(text, separator, locale);
  }

 private:
  DentakuHost* real_;
  const std::string& clip_;
};

}  // namespace

void TDentakuDisplay::InpDentakuKey(DKCode key) {
  if (inputDepth_ > 0 || key == 0) {
    KeyAction(key);
    return;
  }
  if (key == dk::AddMode) {
    // A setting rather than a calculator key: it is not a step of the tape.
    SwitchAddMode();
    return;
  }
  if (IsTapeKey(key)) {
    if (!replaying_) TapeKey(key);
    return;
  }
  if (review_ >= 0 && ReviewKey(key)) return;
  Record({TapeInput::Kind::Key, key, 0, {}}, [&] { return KeyAction(key); });
}

void TDentakuDisplay::InpValue(Value v) {
  if (inputDepth_ > 0) {
    InpValueAction(v);
    return;
  }
  if (review_ >= 0) LeaveReview();
  Record({TapeInput::Kind::Value, 0, v, {}}, [&] {
    InpValueAction(v);
    return true;
  });
}

void TDentakuDisplay::PasteFromClipboard() {
  if (!host_->HasClipboardText()) return;
  if (inputDepth_ > 0) {
    PasteAction();
    return;
  }
  if (review_ >= 0) LeaveReview();
  Record({TapeInput::Kind::Paste, 0, 0, host_->ClipboardText()}, [&] {
    PasteAction();
    return true;
  });
}

template <typename F>
void TDentakuDisplay::Record(TapeInput in, F&& action) {
  if (!TapeRecording) {
    InputDepth depth(inputDepth_);
    action();
    return;
  }
  if (!tapeStart_.taken) TakeTapeStart();
  entryCounted_ = false;
  if (!checking_) tapeStatus_.clear();
  const std::string before = caption_;
  const Value valueBefore = FValueExt;
  const unsigned clears = clearCount_;
  bool taken = true;
  try {
    InputDepth depth(inputDepth_);
    taken = action();
  } catch (const SyntaxFault&) {
    TapeInputDone(in, before, valueBefore, &texts_->syntaxErrorText);
    throw;
  } catch (const EngineFault&) {
    TapeInputDone(in, before, valueBefore, &texts_->errorText);
    throw;
  } catch (const SilentAbort&) {
    TapeInputDone(in, before, valueBefore, nullptr);
    throw;
  }
  if (!taken) return;  // refused at the error gate: as if never pressed
  if (in.kind == TapeInput::Kind::Key && in.key >= dk::Clear && in.key <= dk::CEC &&
      clearCount_ != clears) {
    RestartTape();
    return;
  }
  TapeInputDone(in, before, valueBefore, nullptr);
}

void TDentakuDisplay::TapeInputDone(const TapeInput& in, const std::string& before,
                                    Value valueBefore, const std::string* fault) {
  const std::size_t index = tape_.AddInput(in);
  const bool formula = CalcOrder == TCalcOrder::clFormula;
  const bool faulted =
      fault || caption_ == texts_->errorText || caption_ == texts_->syntaxErrorText;
  const DKCode k = in.kind == TapeInput::Kind::Key ? in.key : 0;
  if (in.kind == TapeInput::Kind::Key && SilentKey(k) && !faulted) return;
  const bool entry = in.kind != TapeInput::Kind::Key || KeyClass(k) == kValueTag ||
                     (entryPending_ && (k == dk::Back || (k == dk::PlusMinus && !formula)));
  if (entry && !faulted) {
    if (!entryPending_) {
      if (TapeClearsOnNew && calcCompleted_ && !checking_)
        tape_.StartShownAt(tape_.AllSteps().size());
      entryPending_ = true;
      entryBegin_ = index;
      entryCorrectable_ = true;
    }
    // A pasted expression is more than one number.
    if (in.kind == TapeInput::Kind::Paste && formula) entryCorrectable_ = false;
    calcCompleted_ = false;
    return;
  }

  std::vector<TapeStep> made;
  TapeStep step;
  step.key = k;
  step.keyInput = index;
  step.firstInput = entryPending_ ? entryBegin_ : index;
  if (entryPending_) {
    step.hasValue = true;
    step.value = entryCounted_ ? countedValue_ : valueBefore;
    step.valueText = entryCounted_ ? countedText_ : before;
    // The formula method shows the number typed on its formula line only: the tape shows it
    // as the display would.
    if (formula && tape_.Replayable()) {
      const auto& inputs = tape_.Inputs();
      const TapeInput* pasted = nullptr;
      std::vector<DKCode> keys;
      for (std::size_t i = entryBegin_; i < index; ++i) {
        if (inputs[i].kind == TapeInput::Kind::Key)
          keys.push_back(inputs[i].key);
        else
          pasted = &inputs[i];
      }
      if (pasted && pasted->kind == TapeInput::Kind::Paste) {
        step.valueText = pasted->text;
      } else {
        step.valueText = TypedCaption(keys, pasted ? &pasted->value : nullptr, step.value);
      }
    }
    step.correctable = entryCorrectable_ && tape_.Replayable();
  }
  entryPending_ = false;
  const bool recall = (RecallKey(k) || (MemoryKey(k) && !step.hasValue)) && !faulted;
  if (k != 0 && !(recall && !step.hasValue)) made.push_back(step);
  const auto line = [&](bool result) {
    TapeStep s;
    s.key = k;
    s.keyInput = s.firstInput = index;
    s.hasValue = true;
    s.value = FValueExt;
    s.valueText = caption_;
    s.result = result;
    made.push_back(std::move(s));
  };
  if (faulted) {
    TapeStep s;
    s.key = k;
    s.keyInput = s.firstInput = index;
    s.hasValue = true;
    s.error = true;
    s.valueText = fault ? *fault : caption_;
    made.push_back(std::move(s));
  } else if (recall) {
    line(false);
  } else if (k == dk::Equal || k == dk::Percent || IsTaxKey(k) ||
             (!formula && KeyClass(k) == kFunctionTag && k != dk::GT) ||
             (MemoryKey(k) && caption_ != (entryCounted_ ? countedText_ : before))) {
    line(true);
  }
  // A memory key after "=" keeps the calculation completed: the next number begins a new one.
  calcCompleted_ = !faulted && (k == dk::Equal || k == dk::Percent ||
                                (calcCompleted_ && (MemoryKey(k) || k == dk::MemClear)));
  for (TapeStep& s : made) {
    tape_.AddStep(std::move(s));
    if (checking_) CheckStep(tape_.AllSteps().size() - 1);
  }
}

void TDentakuDisplay::TakeTapeStart() {
  tapeStart_.taken = true;
  tapeStart_.memory = FMemory;
  tapeStart_.gt = FvalGT;
  tapeStart_.ans = Ans;
  tapeStart_.original = OriginalValue;
  tapeStart_.key2 = Key2;
  tapeStart_.key3 = Key3;
  tapeStart_.key4 = Key4;
  tapeStart_.emode = Emode;
  tapeStart_.rng = rng_;
}

void TDentakuDisplay::RestartTape() {
  tape_.Clear();
  tapeStart_.taken = false;
  entryPending_ = false;
  calcCompleted_ = false;
  review_ = -1;
  correction_.clear();
  reviewCaption_.clear();
  checking_ = false;
  checkReference_.clear();
  tapeStatus_.clear();
}

void TDentakuDisplay::Replay(std::vector<TapeInput> inputs) {
  const TapeStart start = tapeStart_;
  std::string clip;
  ReplayHost quiet(host_, clip);
  struct Restore {
    TDentakuDisplay& d;
    DentakuHost* host;
    ~Restore() {
      d.host_ = host;
      d.replaying_ = false;
    }
  } restore{*this, host_};
  host_ = &quiet;
  replaying_ = true;
  // The state the tape began with, as a fresh calculator keyed from there would have it.
  Emode = start.emode;
  VariableClear();
  SetMemory(start.memory);
  SetvalGT(start.gt);
  Ans = start.ans;
  OriginalValue = start.original;
  Key2 = start.key2;
  Key3 = start.key3;
  Key4 = start.key4;
  rng_ = start.rng;
  tape_.Clear();
  tapeStart_ = start;
  entryPending_ = false;
  calcCompleted_ = false;
  for (const TapeInput& in : inputs) {
    // What a window does with each input: a fault is shown and the next input goes on.
    try {
      RunCalculatorAction(*this, [&] {
        switch (in.kind) {
          case TapeInput::Kind::Key:
            InpDentakuKey(in.key);
            break;
          case TapeInput::Kind::Value:
            InpValue(in.value);
            break;
          case TapeInput::Kind::Paste:
            clip = in.text;
            PasteFromClipboard();
            break;
        }
      });
    } catch (const EngineFault&) {
      ShowCaughtFault(texts_->errorText);
    }
  }
  host_ = restore.host;
  host_->OnMemoryChange(FMemory);
  host_->OnParenCountChange(FParenCount);
  host_->OnFormulaChange();
  host_->OnChange();
}

bool TDentakuDisplay::CorrectTapeStep(int number, const std::vector<DKCode>& keys) {
  const TapeStep* s = tape_.Step(number);
  if (!s || !s->correctable || !tape_.Replayable() || keys.empty()) return false;
  if (!std::all_of(keys.begin(), keys.end(), CorrectionKey)) return false;
  std::vector<TapeInput> inputs = tape_.Inputs();
  const auto begin = inputs.begin() + static_cast<std::ptrdiff_t>(s->firstInput);
  const auto end = inputs.begin() + static_cast<std::ptrdiff_t>(s->keyInput);
  const auto at = inputs.erase(begin, end);
  std::vector<TapeInput> typed;
  for (DKCode k : keys) typed.push_back({TapeInput::Kind::Key, k, 0, {}});
  inputs.insert(at, typed.begin(), typed.end());
  review_ = -1;
  correction_.clear();
  reviewCaption_.clear();
  checking_ = false;
  checkReference_.clear();
  Replay(std::move(inputs));
  tapeStatus_ = texts_->tapeCorrectText + " " + texts_->tapeStepText + std::to_string(number);
  host_->OnChange();
  return true;
}

bool TDentakuDisplay::CorrectTapeStep(int number, std::string_view valueText) {
  std::vector<DKCode> keys;
  if (!SpellNumberKeys(valueText, locale_.decimalSep, keys)) return false;
  return CorrectTapeStep(number, keys);
}

int TDentakuDisplay::ReviewedStep() const {
  return review_ >= 0 ? tape_.NumberOf(static_cast<std::size_t>(review_)) : 0;
}

void TDentakuDisplay::TapeKey(DKCode key) {
  const auto& steps = tape_.AllSteps();
  const int first = static_cast<int>(tape_.First());
  const int last = static_cast<int>(steps.size()) - 1;
  switch (key) {
    case dk::TapeBack:
      if (last < first || review_ == first) {
        host_->Beep();
        return;
      }
      review_ = review_ < 0 ? last : review_ - 1;
      correction_.clear();
      ShowReview();
      return;
    case dk::TapeForward:
      if (last < first) {
        host_->Beep();
        return;
      }
      if (review_ >= last) {
        LeaveReview();
        return;
      }
      review_ = review_ < 0 ? first : review_ + 1;
      correction_.clear();
      ShowReview();
      return;
    case dk::TapeCorrect:
      if (review_ >= 0) {
        if (correction_.empty() || !CorrectTapeStep(ReviewedStep(), correction_)) host_->Beep();
        return;
      }
      // Outside a review: the last number put in, ready to be corrected.
      for (int i = last; i >= first; --i) {
        if (steps[static_cast<std::size_t>(i)].correctable) {
          review_ = i;
          correction_.clear();
          ShowReview();
          return;
        }
      }
      host_->Beep();
      return;
    case dk::TapeCheck:
      if (checking_) {
        EndCheck();
      } else {
        StartCheck();
      }
      return;
    default:
      return;  // the tape window is the host's
  }
}

bool TDentakuDisplay::ReviewKey(DKCode key) {
  const TapeStep& s = tape_.AllSteps()[static_cast<std::size_t>(review_)];
  if (CorrectionKey(key)) {
    if (!s.correctable || (key == dk::Back && correction_.empty())) {
      host_->Beep();
      return true;
    }
    correction_.push_back(key);
    ShowReview();
    return true;
  }
  if (key == dk::Equal && !correction_.empty()) {
    if (!CorrectTapeStep(ReviewedStep(), correction_)) host_->Beep();
    return true;
  }
  if (key == dk::ClearEntry || key == dk::CEC) {
    // Cancels the correction being typed, then the review; nothing of the calculation goes.
    if (!correction_.empty()) {
      correction_.clear();
      ShowReview();
    } else {
      LeaveReview();
    }
    return true;
  }
  LeaveReview();
  return false;
}

void TDentakuDisplay::ShowReview() {
  const TapeStep& s = tape_.AllSteps()[static_cast<std::size_t>(review_)];
  const std::string number = texts_->tapeStepText + std::to_string(ReviewedStep());
  if (!correction_.empty()) {
    Value v;
    reviewCaption_ = TypedCaption(correction_, nullptr, v);
    tapeStatus_ = texts_->tapeCorrectText + " " + number;
  } else {
    // A step without a number (CE, a second %) keeps the value shown: the display always
    // holds a number, and the note names the key.
    reviewCaption_ = s.hasValue && !s.valueText.empty() ? s.valueText : caption_;
    tapeStatus_ = number + " " + TapeSymbol(s, *texts_);
    if (s.mismatch) tapeStatus_ += " \u2260";
  }
  host_->OnChange();
}

std::string TDentakuDisplay::TypedCaption(const std::vector<DKCode>& keys, const Value* sent,
                                          Value& value) const {
  // One calculator does the typing for every step: making one costs more than the typing.
  if (!typist_) typist_ = std::make_unique<TDentakuDisplay>();
  TDentakuDisplay& typed = *typist_;
  typed.SetLocale(locale_);
  if (&typed.Texts() != texts_) typed.SetTexts(texts_);
  // Each setter redraws the display: only a changed setting is worth it.
  if (typed.Precision() != FPrecision) typed.SetPrecision(FPrecision);
  if (typed.Separator() != FSeparator) typed.SetSeparator(FSeparator);
  typed.SmallValue = SmallValue;
  typed.Emode = Emode;
  // Its keys are not steps of any tape: kept at depth, they skip the recording.
  InputDepth depth(typed.inputDepth_);
  typed.VariableClear();
  try {
    RunCalculatorAction(typed, [&] {
      if (sent) typed.InpValue(*sent);
      for (DKCode k : keys) typed.InpDentakuKey(k);
    });
  } catch (const EngineFault&) {
    typed.ShowCaughtFault(texts_->errorText);
  }
  value = typed.ValueExt();
  return typed.Caption();
}

void TDentakuDisplay::LeaveReview() {
  review_ = -1;
  correction_.clear();
  reviewCaption_.clear();
  if (!checking_) tapeStatus_.clear();
  host_->OnChange();
}

void TDentakuDisplay::StartCheck() {
  if (tape_.ShownCount() == 0 || !tape_.Replayable()) {
    host_->Beep();
    return;
  }
  review_ = -1;
  correction_.clear();
  reviewCaption_.clear();
  const auto& steps = tape_.AllSteps();
  checkReference_.assign(steps.begin() + static_cast<std::ptrdiff_t>(tape_.First()), steps.end());
  const std::size_t upTo = steps[tape_.First()].firstInput;
  // The calculator as it stood before the first keying: the second starts from there.
  Replay({tape_.Inputs().begin(), tape_.Inputs().begin() + static_cast<std::ptrdiff_t>(upTo)});
  checkFrom_ = tape_.AllSteps().size();
  // The second keying is shown from its first step, as the first keying was.
  if (TapeClearsOnNew) tape_.StartShownAt(checkFrom_);
  checkMismatch_ = 0;
  checking_ = true;
  ShowCheckStatus();
}

void TDentakuDisplay::CheckStep(std::size_t index) {
  TapeStep& s = tape_.AllSteps()[index];
  const std::size_t i = index - checkFrom_;
  bool differs = true;
  if (i < checkReference_.size()) {
    const TapeStep& r = checkReference_[i];
    // Results follow from the entries; only what was keyed is compared.
    differs = r.key != s.key || r.result != s.result || r.error != s.error ||
              r.hasValue != s.hasValue ||
              (s.hasValue && !s.result && !s.error && r.value != s.value);
    s.recordedHasValue = r.hasValue;
    s.recordedText = r.valueText;
    s.recordedKey = r.key;
    s.recordedResult = r.result;
  }
  if (differs) {
    s.mismatch = true;
    host_->Beep();
    if (checkMismatch_ == 0) checkMismatch_ = tape_.NumberOf(index);
  }
  if (i + 1 >= checkReference_.size()) {
    EndCheck();
  } else {
    ShowCheckStatus();
  }
}

void TDentakuDisplay::ShowCheckStatus() {
  const std::size_t done = tape_.AllSteps().size() - checkFrom_;
  tapeStatus_ = texts_->tapeCheckText + " " + std::to_string(done) + "/" +
                std::to_string(checkReference_.size());
  if (checkMismatch_ != 0)
    tapeStatus_ += " \u2260" + texts_->tapeStepText + std::to_string(checkMismatch_);
  host_->OnChange();
}

void TDentakuDisplay::EndCheck() {
  const std::size_t done = tape_.AllSteps().size() - checkFrom_;
  // Ended before the whole calculation was keyed again: the first step missing differs.
  if (checkMismatch_ == 0 && done < checkReference_.size())
    checkMismatch_ = tape_.NumberOf(checkFrom_ + done);
  checking_ = false;
  checkReference_.clear();
  tapeStatus_ = checkMismatch_ == 0 ? texts_->tapeCheckOkText
                                    : texts_->tapeCheckNgText + " " + texts_->tapeStepText +
                                          std::to_string(checkMismatch_);
  if (checkMismatch_ != 0) host_->ErrorBeep();
  host_->OnChange();
}

}  // namespace kobarin
