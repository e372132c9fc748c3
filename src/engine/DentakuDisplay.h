// TDentakuDisplay: the calculator. It owns the value on display, the registers of
// the calculation in progress, memory, grand total and the token list, takes key
// codes through InpDentakuKey and reports to its host. No toolkit dependency: the
// host draws Caption() and the formula line and supplies beeps and text widths.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "CalcTape.h"
#include "Faults.h"
#include "KeyCodes.h"
#include "NumberFormat.h"
#include "TokenEvaluation.h"
#include "TokenStore.h"
#include "Types.h"

namespace kobarin {

// The formula line as a widget draws it: the text of all tokens, one span per token
// (positions in characters), the caret and the selection.
struct FormulaSpan {
  int start = 0;
  int length = 0;
  int tag = 0;  // colour and style by tag are the host's choice
  bool operator==(const FormulaSpan&) const = default;
};
struct FormulaLine {
  std::string text;
  std::vector<FormulaSpan> spans;
  int selStart = 0;   // the caret when selLength is 0
  int selLength = 0;  // characters selected to the right of selStart
};

// What the component needs from the window that shows it. Every method has a
// harmless default, so an unassigned event is simply skipped.
class DentakuHost {
 public:
  virtual ~DentakuHost() = default;
  virtual void Beep() {}       // a refused key
  virtual void ErrorBeep() {}  // the "Error." state
  virtual void OnChange() {}
  virtual void OnMemoryChange(Value /*memory*/) {}
  virtual void OnParenCountChange(int /*count*/) {}
  // The add-mode key switched the add mode.
  virtual void OnAddModeChange(bool /*on*/) {}
  virtual void OnCommonCalculate(Value /*tisu*/, Value /*enza*/, Value /*hienza*/,
                                 std::uint16_t /*code*/, TOutSign /*outSign*/) {}
  virtual void OnInfixCalculate(Value /*tisu*/, const TokenList& /*expression*/) {}
  // The formula line's text, spans, caret or selection changed.
  virtual void OnFormulaChange() {}
  // The text clipboard.
  virtual bool HasClipboardText() { return false; }
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string& /*text*/) {}
  // Whether an exponent text fits the value panel. The default counts one unit per
  // character against the widest 15-digit number of the current grouping.
  virtual bool ExponentTextFits(const std::string& text, TSeparator separator,
                                const NumberLocale& locale);
};

// The history list the browsing keys walk through; Tag is the browsing cursor.
class CalcListSource {
 public:
  virtual ~CalcListSource() = default;
  virtual int ItemCount() const = 0;
  virtual Value ItemValue(int index) const = 0;
  virtual std::string ItemCaption(int index) const = 0;
  int Tag = 0;
};

// The widest number of `digits` digits in a grouping, which sizes the display.
std::string NumberTemplate(int digits, TSeparator separator, const NumberLocale& locale);
// Characters (code points) of a UTF-8 text.
inline int TextLength(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The precedence evaluator of the infix and formula methods.
int TokenPriority(const std::string& token);
std::vector<std::string> ToPostfix(const TokenList& list);
// Throws SyntaxFault when an operator finds too few operands.
Value EvalPostfix(const std::vector<std::string>& postfix, const NumberLocale& loc);
// The index of the "(" that matches the ")" at `close`.
int MatchingOpen(const TokenList& list, int close);
// Deletes a trailing parenthesised group and the function it belongs to.
void DropLastGroup(TokenList& list);

// A formula's text form: every token followed by CR LF.
std::string FormulaText(const TokenList& list);
// Characters of pasted text the calculator takes. A formula this long still evaluates at
// once; a longer text is cut here, with the error beep, rather than decoded whole.
inline constexpr std::size_t kPasteLimit = 10000;
// Clipboard text as it is pasted: at most kPasteLimit characters (`cut` tells whether
// there were more), ×, ÷ and ー replaced, full-width ASCII forms made half-width,
// malformed UTF-8 replaced.
std::string PasteText(std::string_view clip, bool* cut = nullptr);
// Splits text into tokens, the longest key name first; other characters vanish. `codes`, when
// given, receives the key code of every token (what StrToDKCode gives for its text).
void TextToStIn(std::string_view s, TokenList& list, const KeyNameList& names,
                std::vector<DKCode>* codes = nullptr);

// The pending operation on X (left) and Y (right), and its percent variant.
Value SignCalc(TSign sign, Value x, Value y);
Value PercentCalc(TSign sign, Value x, Value y);

class TDentakuDisplay final : private EvaluationHooks {
 public:
  explicit TDentakuDisplay(DentakuHost* host = nullptr);
  TDentakuDisplay(const TDentakuDisplay&) = delete;
  TDentakuDisplay& operator=(const TDentakuDisplay&) = delete;

  // The one entry for key codes. Math and syntax faults propagate (EngineFault);
  // a silent abort is swallowed here. Every key, value and paste from outside goes on the
  // tape.
  void InpDentakuKey(DKCode key);
  void VariableClear();
  // Store and show a value or a typed number text. May throw SilentAbort when the
  // value is NaN ("Error." is then shown) and OverflowFault for an infinite value or
  // one that rounds past the largest value.
  void SetValueExt(Value v);
  void SetValueStr(std::string_view text);
  // Enters a value as if it had been typed.
  void InpValue(Value v);
  // Formula mode.
  void InpValueForFormula(Value v);
  // Replaces the formula by its text form (one token per line) and shows it.
  void InpFormula(const std::string& text);
  void InfixToFormulaEdit(const TokenList& list);
  void TextToStIn(std::string_view s, TokenList& list);
  // Starts an empty formula that owes nothing to earlier keys: no pending
  // operation, no key history, no open parenthesis. Memory, Ans and GT stay.
  void NewFormula();
  // Clipboard, through the host.
  void PasteFromClipboard();
  void CopyToClipboard(const std::string& fmt);
  void CutToClipboard();
  void SelectAll();
  // The formula line (formula mode).
  const FormulaLine& Formula() const { return formula_; }
  // A selection made with the mouse in the formula line (characters), widened to
  // whole tokens.
  void SelectFormulaText(int start, int length);
  // The left button is dragged over the formula line: a token selection ends.
  void CancelTokenSelection();
  // Shows a fault text ("Error.", "Syntax Error.") the host caught.
  void ShowFault(const std::string& text);
  // What every host does with a math or syntax fault it caught: the error beep, a fresh
  // calculation outside the formula mode (whose formula stays to be mended), the text.
  void ShowCaughtFault(const std::string& text);
  Value RoundResult(Value x) const;

  // Name operations.
  std::string DKCodeToStr(DKCode code, int fmt) const {
    return kobarin::DKCodeToStr(code, fmt, *texts_);
  }
  std::string DKCodeToHint(DKCode code) const { return kobarin::DKCodeToHint(code, *texts_); }
  DKCode StrToDKCode(std::string_view s);
  std::string StrToNumericalStr(std::string_view text, int pre);
  std::string FloatToJpSeparator(Value v, int precision, int digits) const {
    return kobarin::FloatToJpSeparator(v, precision, digits, locale_);
  }

  // The calculation tape: every step since the last all-clear.
  const CalcTape& Tape() const { return tape_; }
  void SetTapeKeep(int steps) { tape_.SetKeep(steps); }
  // A new calculation (an entry after "=" or "%") starts the tape afresh.
  bool TapeClearsOnNew = false;
  // Off where nobody can see or correct the tape (one expression after another from a
  // file): the keys work alike and nothing is kept.
  bool TapeRecording = true;
  // The shown steps as text, one line a step.
  std::vector<std::string> TapeText() const { return TapeLines(tape_, *texts_); }
  // What the display tells beside the value: the reviewed step and its correction, the
  // re-check and its outcome; empty when nothing.
  const std::string& TapeStatus() const { return tapeStatus_; }
  // The number of the step on the display under review, 0 when none.
  int ReviewedStep() const;
  bool Checking() const { return checking_; }
  // Replaces the number of shown step `number` by what `keys` type and keys the whole
  // calculation again through the engine: every later result, the grand total and the memory
  // follow. False, with nothing changed, when the step holds no number the user put in or the
  // tape has grown too long to replay.
  bool CorrectTapeStep(int number, const std::vector<DKCode>& keys);
  // The same with a number text ("-1234.5", "1.5E-3"); false also when it is no number.
  bool CorrectTapeStep(int number, std::string_view valueText);

  // Properties. Under review the display shows the reviewed step instead of the value.
  const std::string& Caption() const { return review_ >= 0 ? reviewCaption_ : caption_; }
  Value ValueExt() const { return FValueExt; }
  const std::string& ValueStr() const { return FValueStr; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int p);
  TSeparator Separator() const { return FSeparator; }
  void SetSeparator(TSeparator s);
  Value Memory() const { return FMemory; }
  void SetMemory(Value v);
  Value valGT() const { return FvalGT; }
  void SetvalGT(Value v);
  int ParenCount() const { return FParenCount; }
  void SetParenCount(int n);
  const TokenList& StIn() const { return StIn_.list(); }

  bool SmallValue = false;
  bool Emode = false;
  Value Ans = 0;
  Value TaxRates = 0.08L;
  Value TaxRates2 = 0.10L;
  TAngleUnit AngleUnit = TAngleUnit::Deg;
  TRoundMode RoundMode = TRoundMode::JIS;
  int RoundToRange = 2;
  bool RoundF = true;
  // Common method only: amounts keyed without a point and added or subtracted are taken as
  // hundredths, and results are rounded to and shown with two decimals.
  bool AddMode = false;
  bool AddModeActive() const { return AddMode && CalcOrder == TCalcOrder::Common; }
  TCalcOrder CalcOrder = TCalcOrder::Common;
  CalcListSource* CalcList = nullptr;

  // Registers (visible for the host's history and for tests).
  Value Hienza = 0;
  Value Enza = 0;
  TSign Sign = TSign::None;
  TPointVariable PointVariable = TPointVariable::PoHienza;
  DKCode Key2 = 0, Key3 = 0, Key4 = 0;
  bool TisuClear = false;
  Value OriginalValue = 0;
  int SelItem = 0;
  int SelLengthItem = 0;

  void SetLocale(const NumberLocale& loc) { locale_ = loc; }
  const NumberLocale& Locale() const { return locale_; }
  void SetTexts(const KeyTexts* texts);
  const KeyTexts& Texts() const { return *texts_; }
  void SetHost(DentakuHost* host);
  void SeedRandom(std::uint32_t seed) { rng_.seed(seed); }
  std::uint32_t NextRandom() { return static_cast<std::uint32_t>(rng_()); }

 private:
  // What InpDentakuKey, InpValue and PasteFromClipboard do, without the tape. KeyAction is
  // false when the key was refused at the error gate.
  bool KeyAction(DKCode key);
  void SwitchAddMode();  // the add-mode key: a setting, never a step of the tape
  void InpValueAction(Value v);
  void PasteAction();
  // The tape (DentakuTape.cpp).
  template <typename F>
  void Record(TapeInput in, F&& action);
  void TapeInputDone(const TapeInput& in, const std::string& before, Value valueBefore,
                     const std::string* fault);
  void RestartTape();
  void TakeTapeStart();
  // Puts the state of the tape's start back and keys `inputs` again, quietly.
  void Replay(std::vector<TapeInput> inputs);
  void TapeKey(DKCode key);
  // A key while a step is reviewed: true when the review took it.
  bool ReviewKey(DKCode key);
  void ShowReview();
  void LeaveReview();
  // The display of a number typed with `keys` (after a value sent in, when given), and its value.
  std::string TypedCaption(const std::vector<DKCode>& keys, const Value* sent, Value& value) const;
  mutable std::unique_ptr<TDentakuDisplay> typist_;
  void StartCheck();
  void EndCheck();
  void CheckStep(std::size_t index);
  void ShowCheckStatus();
  struct TapeStart {
    bool taken = false;
    Value memory = 0, gt = 0, ans = 0, original = 0;
    DKCode key2 = 0, key3 = 0, key4 = 0;
    bool emode = false;
    std::mt19937 rng;
  } tapeStart_;
  CalcTape tape_;
  int inputDepth_ = 0;  // inside a key, value or paste from outside
  bool replaying_ = false;
  bool keepTape_ = false;  // a clear that is no all-clear (a fault shown)
  unsigned clearCount_ = 0;
  // The number being put in since the last step: where its inputs begin, whether a
  // correction may replace them.
  bool entryPending_ = false;
  std::size_t entryBegin_ = 0;
  // The entry as add mode counted it (hundredths), for the tape, during the key that did so.
  bool entryCounted_ = false;
  std::string countedText_;
  Value countedValue_ = 0;
  bool entryCorrectable_ = true;
  bool calcCompleted_ = false;  // the last step was "=" or "%"
  int review_ = -1;             // index in the tape's steps
  std::vector<DKCode> correction_;
  std::string reviewCaption_;
  std::string tapeStatus_;
  bool checking_ = false;
  std::vector<TapeStep> checkReference_;
  std::size_t checkFrom_ = 0;  // the first step of the second keying
  int checkMismatch_ = 0;      // the first mismatching step's number, 0 when none
  // Shared key handling.
  void CheckValue(Value& v);
  void EnterChar(const std::string& c);
  void NumberEntry(DKCode key);
  void BackSpace();
  void ToggleExponentSign();
  void ToggleEntrySign();
  bool InExponentEntry() const;
  void HistoryStep(DKCode key);
  void Redisplay() { SetValueExt(FValueExt); }

  // The input methods.
  void CommonKey(DKCode key);
  bool CommonOperator(DKCode key);
  void CommonCompletion(DKCode key);
  void CommonMemoryKey(DKCode key);
  // M+, M-, MRC, MC, MS and GT recall once the pending calculation is dealt with.
  void MemoryAction(DKCode key, Value recall);
  void RecallValue(Value v);
  void CommonTaxKey(DKCode key);
  // Add mode: an entry keyed without a point becomes hundredths, and its register follows.
  void EntryToHundredths();
  // The display holds digits keyed since the last value was shown (point and sign included).
  bool typedEntry_ = false;
  DKCode TaxCycle(DKCode key);
  void CompleteResult();
  Value CallFunction(int code, Value x);
  // Infix method.
  // Evaluates functions in place. With `kept`, the states of the evaluation are kept for
  // SplitLastOperation of the same list (when no function was replaced).
  Value EvalTokens(TokenList& list, ListEvaluation::Kept* kept = nullptr);
  // The evaluator the one-pass evaluation stands for, and falls back on where it cannot tell.
  Value EvalTokensReference(TokenList& list);
  void ReduceFunctions(const TokenList& list, const std::vector<int>& match, size_t b, size_t e,
                       TokenList& flat, size_t& at);
  // EvalTokens of a copy of list[first, last).
  Value EvalRange(const TokenList& list, size_t first, size_t last,
                  const ListEvaluation::Kept* kept = nullptr);
  // The same for the token list, from what was worked out before.
  Value EvalStored(size_t first, size_t last);
  // MatchingOpen(list, last token), and the same for the token list.
  int LastOpen(const TokenList& list, const ListEvaluation::Kept* kept = nullptr);
  int LastStoredOpen();
  // DropLastGroup of the token list.
  void DropLastTokenGroup();
  EvaluationContext Context() const;
  DKCode FunctionCode(const std::string& text) override { return StrToDKCode(text); }
  Value FunctionValue(DKCode code, Value x) override { return CallFunction(code, x); }
  void SplitLastOperation(const TokenList& list, const ListEvaluation::Kept* kept = nullptr);
  void SplitLastStoredOperation();
  template <typename List, typename Range, typename Open>
  void SplitLast(const List& list, Range range, Open open);
  void PutOperand();
  void EvalLastOperand();
  void CloseParens();
  TokenList OperationTokens() const;
  void InfixEqual();
  void InfixPercent();
  void InfixOperator(DKCode key);
  void InfixOpenParen();
  void InfixCloseParen();
  void InfixFunction(DKCode f);
  void InfixRecall(Value v);
  void InfixMemoryKey(DKCode key);
  // Formula method.
  void FormulaInput(DKCode k, bool firstOfInput);
  int LastIndex() const;
  void DeleteSelectedTokens();
  void InsertToken(const std::string& text, int tag);
  void InsertKey(DKCode k);
  void PlaceFormulaCaret();
  // The formula line of the token list, made again from its first changed token.
  void ShowTokens();
  template <typename List>
  void ShowFormula(const List& list, size_t from);
  void FormulaMemoryKey(DKCode k);
  // The formula as it is evaluated, made in `l`.
  void FormulaEvaluationList(TokenList& l);
  // Room kept for the lists made at every "=" and paste (lent out while in use, so that a
  // host calling back in gets its own).
  TokenList evaluationRoom_;
  std::vector<int> pasteRoom_;
  void FormulaEvaluate(DKCode k);
  std::string SelectedFormulaText() const;
  const KeyNameList& Names();
  // DKCodeToStr(code, 2), made once for every code.
  const std::string& TokenName(DKCode code);
  std::vector<std::string> tokenNames_;
  // Pasted formula text with the locale's separators turned into the key names' ".".
  // (`text` itself, or `out` holding the converted text)
  const std::string& FormulaSeparators(const std::string& text, std::string& out) const;
  void InfixKey(DKCode key);
  void FormulaKey(DKCode key);

  DentakuHost* host_;
  DentakuHost defaultHost_;
  const KeyTexts* texts_;
  NumberLocale locale_;
  std::string caption_;
  FormulaLine formula_;
  // Where each token of the formula line begins in its text (bytes), and whether the line
  // shows the token list as TokenStore last told it.
  std::vector<std::size_t> lineBytes_;
  bool lineShowsTokens_ = false;
  bool paintLocked_ = false;  // several keys enter as one input
  // The formula as it stood after its last evaluation, so that a memory key does not
  // evaluate (and total) the same formula twice.
  TokenList evaluated_;
  bool evaluatedValid_ = false;
  // "=" or "%" when the formula was completed by it, looking through the memory keys that
  // followed: after "= M+" the next key still begins a new formula.
  DKCode completedBy_ = 0;
  // After a completed formula: the next input begins a new one (the tokens go).
  bool FormulaCompleted() const { return completedBy_ == dk::Equal || completedBy_ == dk::Percent; }
  void ClearFormulaTokens() {
    StIn_.clear();
    SelItem = 0;
    SelLengthItem = 0;
  }
  // Types a value into the formula as one operand: in parentheses when negative or when
  // it would run on from a number.
  void InsertValueTokens(const std::string& text, bool byKeys);
  // The Digits18 of a value where they are known, and the value they are of: adding a result
  // to the grand total need not work out the digits of either again.
  struct KnownDigits {
    Value of = 0;
    DecimalDigits digits;
    bool known = false;
    const DecimalDigits* For(Value v) const;
  };
  KnownDigits valueDigits_, totalDigits_;
  void SetGrandTotal(Value v, const DecimalDigits* digits);
  // The last value SetValueExt showed without an exponent, and what it made of it.
  struct ShownValue {
    Value v = 0;
    bool small = false, emode = false, twoDecimals = false;
    int precision = 0;
    TSeparator separator = TSeparator::spNone;
    std::string decimalSep, thousandSep;
    Value valueExt = 0;
    std::string valueStr, caption;
    KnownDigits digits;
    bool valid = false;
    bool Same(Value value, const TDentakuDisplay& d) const;
  };
  ShownValue shown_;
  Value FValueExt = 0;
  std::string FValueStr;
  int FPrecision = 15;
  TSeparator FSeparator = TSeparator::spThousand;
  Value FMemory = 0;
  Value FvalGT = 0;
  int FParenCount = 0;
  TokenStore StIn_;
  ListEvaluation evaluation_{*this};
  std::unique_ptr<KeyNameList> StrKeyList;
  std::mt19937 rng_;
};

// How an action of the calculator ended. A math or syntax fault has been shown on the
// display the way every host shows it; other faults are left to the caller.
enum class TActionEnd { Done, Aborted, SyntaxError, MathError };
template <typename F>
TActionEnd RunCalculatorAction(TDentakuDisplay& calc, F&& action) {
  try {
    action();
    return TActionEnd::Done;
  } catch (const SilentAbort&) {
    return TActionEnd::Aborted;
  } catch (const SyntaxFault&) {
    calc.ShowCaughtFault(calc.Texts().syntaxErrorText);
    return TActionEnd::SyntaxError;
  } catch (const MathFault&) {
    calc.ShowCaughtFault(calc.Texts().errorText);
    return TActionEnd::MathError;
  }
}

}  // namespace kobarin
