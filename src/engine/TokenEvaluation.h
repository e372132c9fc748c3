// The evaluator of the infix and formula token lists in one pass: the precedence order of
// ToPostfix and the arithmetic of EvalPostfix at once, functions applied as their arguments
// close, numbers kept as numbers. It gives up (the state turns "bad") wherever the reference
// evaluator could throw, return NaN or read the list otherwise (any fault, a malformed
// list, a function with side effects), so that the reference alone decides those.
//
// The stacks are pools of nodes that keep their parents, so a state is a handful of numbers:
// states kept after every token of a list cost no copying, and going on from any of them
// leaves the others intact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "NumberFormat.h"
#include "TokenStore.h"
#include "Types.h"

namespace kobarin {

// What an evaluation asks of the calculator.
class EvaluationHooks {
 public:
  virtual DKCode FunctionCode(const std::string& text) = 0;
  // The function key's value; may throw.
  virtual Value FunctionValue(DKCode code, Value x) = 0;

 protected:
  ~EvaluationHooks() = default;
};

// A function with its argument at the top level of the list: tokens [first, last), and the
// value the reference evaluator writes in their place.
struct ReducedFunction {
  std::size_t first = 0;
  std::size_t last = 0;
  Value value = 0;
};

struct EvaluationState {
  int ops = -1;         // top of the operator stack (-1: empty)
  int values = -1;      // top of the value stack
  int depth = 0;        // values on the stack
  int floor = 0;        // the innermost function argument's values lie above this depth
  int frames = 0;       // function arguments open
  int closedOpen = -1;  // after a ")": the position of the "(" it closed
  int opNodes = 0;      // the pools' sizes when the state was made
  int valueNodes = 0;
  bool bad = false;
};

class TokenEvaluation {
 public:
  explicit TokenEvaluation(EvaluationHooks& hooks) : hooks_(hooks) {}

  // The empty state, on the pools as they are now.
  EvaluationState Start() const;
  // Goes on with the token at position pos.
  void Step(EvaluationState& s, const Token& t, std::size_t pos, const NumberLocale& loc);
  // Goes on over a parenthesised group or a function with its argument whose value is known:
  // what it leaves is that value. Not after a function still waiting for its argument.
  void StepOverKnown(EvaluationState& s, Value v, int closedOpen);
  bool WaitsForArgument(const EvaluationState& s) const;
  // The value when the list ends after state s (the list's end is at `end`); false when only
  // the reference evaluator can tell. Leaves nodes behind: see Mark and Release.
  bool Finish(EvaluationState s, std::size_t end, const NumberLocale& loc, Value& out);

  // Forgets every node made after the state was (its pools' sizes).
  void Release(const EvaluationState& s);
  EvaluationState Mark() const { return Start(); }

  Value Top(const EvaluationState& s) const { return values_[s.values].v; }
  int Below(int valueNode) const { return values_[valueNode].parent; }

  // When set, each function at the top level is written here as it closes.
  std::vector<ReducedFunction>* reduced = nullptr;

 private:
  struct OpNode {
    int parent;
    std::uint8_t kind;
    std::uint8_t op;
    DKCode code;
    bool topLevel;
    int pos;   // the function's token
    int open;  // the "(" of an open parenthesis or of a function's argument
    int base;
    int savedFloor;
  };
  struct ValueNode {
    int parent;
    bool known;  // digits holds the Digits18 of v
    DecimalDigits digits;
    Value v;
  };

  void Bad(EvaluationState& s) const { s.bad = true; }
  void PushOp(EvaluationState& s, const OpNode& n);
  void PopOp(EvaluationState& s) { s.ops = ops_[s.ops].parent; }
  void PushValue(EvaluationState& s, Value v, const DecimalDigits* digits = nullptr);
  void PopValue(EvaluationState& s) {
    s.values = values_[s.values].parent;
    --s.depth;
  }
  void ApplyTop(EvaluationState& s, const NumberLocale& loc);
  void CloseFrame(EvaluationState& s, std::size_t end, const NumberLocale& loc);
  void Call(EvaluationState& s, const OpNode& frame, Value x, std::size_t end,
            const NumberLocale& loc);
  void Sizes(EvaluationState& s) const;

  EvaluationHooks& hooks_;
  std::vector<OpNode> ops_;
  std::vector<ValueNode> values_;
};

// What the values of a token list depend on besides its tokens: the function keys' settings
// and the texts that numbers and key names are read with.
struct EvaluationContext {
  TAngleUnit angleUnit = TAngleUnit::Deg;
  Value taxRates = 0, taxRates2 = 0, ans = 0, originalValue = 0;
  int precision = 0;
  bool roundF = false, smallValue = false;
  TRoundMode roundMode = TRoundMode::JIS;
  int roundToRange = 0;
  NumberLocale locale;
  const void* texts = nullptr;
  bool operator==(const EvaluationContext& o) const;
};

// The evaluation of the calculator's token list kept along it: the state after each token,
// so that a key at the end of a long calculation costs what the tokens it changed cost, and
// the value of the last operand, so that wrapping it in one more function (a function key
// held down) costs one function. Everything the list's store reports as changed, and
// everything after it, is worked out again; a change of context throws all away.
class ListEvaluation {
 public:
  explicit ListEvaluation(EvaluationHooks& hooks) : eval_(hooks), fresh_(hooks) {}

  // The states of a list evaluated with Fresh, kept for evaluating parts of it without
  // going over it again (the calculator's "=" evaluates the formula, then the operation
  // before its last operand).
  class Kept {
   public:
    explicit Kept(ListEvaluation& owner) : owner_(owner) {}
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() { Drop(); }
    void Drop();
    // The list they are the states of, and its length then.
    const TokenList* list = nullptr;
    std::size_t size = 0;

   private:
    friend class ListEvaluation;
    ListEvaluation& owner_;
    EvaluationState mark_;
  };

  // The value of the tokens [0, end), as the reference evaluator gives it for a copy of
  // them; false when only the reference can tell.
  bool Prefix(TokenStore& store, const EvaluationContext& ctx, std::size_t end, Value& out);
  // The same for the tokens [first, size). Kept as the store's known operand when they are
  // a parenthesised group or a function with its argument in parentheses.
  bool Tail(TokenStore& store, const EvaluationContext& ctx, std::size_t first, Value& out);
  // The position of the "(" that the last token, a ")", closes; -1 when unknown.
  int LastOpen(TokenStore& store, const EvaluationContext& ctx);
  // The value of list[first, last) on its own, nothing kept; the functions at its top level
  // are written to `reduced` (positions counted from `first`).
  bool Fresh(const TokenList& list, std::size_t first, std::size_t last, const NumberLocale& loc,
             Value& out, std::vector<ReducedFunction>* reduced = nullptr);
  bool Fresh(const TokenStore& store, std::size_t first, std::size_t last, const NumberLocale& loc,
             Value& out);
  // Fresh for the whole list, its states kept in `kept` (when it succeeds).
  bool FreshKept(const TokenList& list, const NumberLocale& loc, Value& out,
                 std::vector<ReducedFunction>* reduced, Kept& kept);
  // Prefix, Tail and LastOpen for the list whose states are kept.
  bool KeptPrefix(const Kept& kept, std::size_t end, const NumberLocale& loc, Value& out);
  bool KeptTail(const Kept& kept, std::size_t first, const NumberLocale& loc, Value& out);
  int KeptLastOpen(const Kept& kept) const;

 private:
  void Sync(TokenStore& store, const EvaluationContext& ctx);
  // Remembers the tokens [first, size), which came to one value on their own (state e after
  // them), as the store's known operand when they are a group or a function with its own.
  void Keep(TokenStore& store, std::size_t first, const EvaluationState& e);
  const EvaluationState& StateAt(const TokenStore& store, std::size_t k);

  // Whether the states after [begin, k) and after [begin, end) show the tokens [k, end) to
  // come to one value on their own: what was before them is left as it was, and one value
  // more.
  bool StandsAlone(const TokenEvaluation& ev, const EvaluationState& before,
                   const EvaluationState& after) const;
  template <typename List>
  bool FreshOf(const List& list, std::size_t first, std::size_t last, const NumberLocale& loc,
               Value& out, std::vector<ReducedFunction>* reduced);

  TokenEvaluation eval_;                     // the states along the store
  TokenEvaluation fresh_;                    // lists evaluated on their own
  std::vector<EvaluationState> keptStates_;  // of the list a Kept stands for
  std::vector<EvaluationState> states_;      // states_[k]: after the tokens [0, k)
  std::size_t valid_ = 0;                    // states_[0 … valid_] hold, but for skipped ones
  // Known operands stepped over: (first, last), the states strictly between never worked out.
  std::vector<std::pair<std::size_t, std::size_t>> skipped_;
  // The start of the skipped run k lies inside, or k.
  std::size_t OutsideSkipped(std::size_t k) const;
  EvaluationContext context_;
  bool hasContext_ = false;
  Value knownValue_ = 0;  // of the store's known operand
  int knownOpen_ = 0;     // the "(" its last token closes, from its start
};

}  // namespace kobarin
