#include "TokenEvaluation.h"

#include <cmath>
#include <cstring>

#include "Arithmetic.h"
#include "FloatOps.h"
#include "KeyCodes.h"

namespace kobarin {
namespace {

enum Kind : std::uint8_t {
  kOpen,          // "("
  kBinary,        // a binary operator
  kWaitingFrame,  // a function whose argument has not begun
  kParenFrame,    // a function and the "(" of its argument
  kChainedFrame,  // a function whose argument is the function after it
};

enum Op : std::uint8_t {
  kAdd,
  kSub,
  kMul,
  kDiv,
  kPow,
  kRoot,
  kMarkUp,
  kNPr,
  kNCr,
  kNHr,
  kMod,
  kLogN
};

constexpr DKCode kRandomCode = 89;

// TokenPriority's classes: ")" 1, "+" "-" 2, "*" "/" 3, the other operators 4, "(" 5,
// anything else (a number) 6.
struct Class {
  int priority;
  Op op;
};

Class Classify(const std::string& t) {
  switch (t.size()) {
    case 1:
      switch (t[0]) {
        case ')':
          return {1, kAdd};
        case '+':
          return {2, kAdd};
        case '-':
          return {2, kSub};
        case '*':
          return {3, kMul};
        case '/':
          return {3, kDiv};
        case '^':
          return {4, kPow};
        case '(':
          return {5, kAdd};
      }
      break;
    case 2:
      if (t == "MU") return {4, kMarkUp};
      break;
    case 3:
      if (t == "nPr") return {4, kNPr};
      if (t == "nCr") return {4, kNCr};
      if (t == "nHr") return {4, kNHr};
      if (t == "mod") return {4, kMod};
      break;
    case 4:
      if (t == "LogN") return {4, kLogN};
      break;
    case 6:
      if (t == "^(1/x)") return {4, kRoot};
      break;
  }
  return {6, kAdd};
}

int Priority(Op op) {
  switch (op) {
    case kAdd:
    case kSub:
      return 2;
    case kMul:
    case kDiv:
      return 3;
    default:
      return 4;
  }
}

// EvalPostfix's arithmetic for q op p, with the operands' digits where known. *known: the
// result is the value of its 18-digit text already, whose digits are *digits.
Value Compute(Op op, Value q, Value p, const DecimalDigits* dq, const DecimalDigits* dp,
              DecimalDigits* digits, bool* known) {
  *known = false;
  switch (op) {
    case kAdd:
      return DecimalCalc(DecimalOp::Add, q, p, dq, dp, digits, known);
    case kSub:
      return DecimalCalc(DecimalOp::Subtract, q, p, dq, dp, digits, known);
    case kMul:
      return DecimalCalc(DecimalOp::Multiply, q, p, dq, dp, digits, known);
    case kDiv:
      return CheckedDiv(q, p);
    case kPow:
      return PowerCalc(q, p);
    case kRoot:
      return PowerCalc(q, CheckedDiv(1, p));
    case kMarkUp:
      return CheckedDiv(q, CheckedSub(1, p));
    case kNPr:
      return PermutationCalc(q, p);
    case kNCr:
      return CombinationCalc(q, p);
    case kNHr:
      return RepeatedCombinationCalc(q, p);
    case kMod:
      return DecimalCalc(DecimalOp::Remainder, q, p, dq, dp, digits, known);
    case kLogN:
      return LogNCalc(q, p);
  }
  return NaNValue();
}

bool TakesArgument(DKCode code) {
  return code != 84 && code != 85 && code != kRandomCode && code != 114;
}

}  // namespace

EvaluationState TokenEvaluation::Start() const {
  EvaluationState s;
  Sizes(s);
  return s;
}

void TokenEvaluation::Sizes(EvaluationState& s) const {
  s.opNodes = static_cast<int>(ops_.size());
  s.valueNodes = static_cast<int>(values_.size());
}

void TokenEvaluation::Release(const EvaluationState& s) {
  ops_.resize(static_cast<std::size_t>(s.opNodes));
  values_.resize(static_cast<std::size_t>(s.valueNodes));
}

void TokenEvaluation::PushOp(EvaluationState& s, const OpNode& n) {
  ops_.push_back(n);
  ops_.back().parent = s.ops;
  s.ops = static_cast<int>(ops_.size()) - 1;
}

void TokenEvaluation::PushValue(EvaluationState& s, Value v, const DecimalDigits* digits) {
  values_.push_back({s.values, digits != nullptr, digits ? *digits : DecimalDigits{}, v});
  s.values = static_cast<int>(values_.size()) - 1;
  ++s.depth;
}

bool TokenEvaluation::WaitsForArgument(const EvaluationState& s) const {
  return s.ops >= 0 && ops_[s.ops].kind == kWaitingFrame;
}

// Pops the binary operator on top and applies it, as EvalPostfix does when it reaches it;
// the result stands as the value of its 18-digit text.
void TokenEvaluation::ApplyTop(EvaluationState& s, const NumberLocale& loc) {
  const Op op = static_cast<Op>(ops_[s.ops].op);
  PopOp(s);
  // A function's argument is evaluated on its own: it has no operands below it.
  if (s.depth < s.floor + 2) return Bad(s);
  const ValueNode& pn = values_[s.values];
  const ValueNode& qn = values_[pn.parent];
  Value r, w;
  DecimalDigits rd, wd;
  bool rKnown, wKnown;
  try {
    r = Compute(op, qn.v, pn.v, qn.known ? &qn.digits : nullptr, pn.known ? &pn.digits : nullptr,
                &rd, &rKnown);
  } catch (...) {
    return Bad(s);
  }
  if (rKnown && PlainSeparator(loc)) {
    w = r;
    wd = rd;
    wKnown = true;
  } else if (!ReadBack18(r, w, loc, &wd, &wKnown)) {
    return Bad(s);
  }
  PopValue(s);
  PopValue(s);
  PushValue(s, w, wKnown ? &wd : nullptr);
}

// Applies the function of `frame` (already popped) to x, as ReduceFunctions does, and goes
// on with the functions waiting for it.
void TokenEvaluation::Call(EvaluationState& s, const OpNode& frame, Value x, std::size_t end,
                           const NumberLocale& loc) {
  if (std::isnan(x) && TakesArgument(frame.code)) return Bad(s);
  Value v, w;
  try {
    v = hooks_.FunctionValue(frame.code, x);
  } catch (...) {
    return Bad(s);
  }
  DecimalDigits wd;
  bool wKnown;
  if (!std::isfinite(v) || !ReadBack18(v, w, loc, &wd, &wKnown)) return Bad(s);
  if (frame.topLevel && reduced) reduced->push_back({static_cast<std::size_t>(frame.pos), end, v});
  PushValue(s, w, wKnown ? &wd : nullptr);
  if (s.ops >= 0 && ops_[s.ops].kind == kChainedFrame) {
    const OpNode outer = ops_[s.ops];
    PopOp(s);
    s.floor = outer.savedFloor;
    --s.frames;
    if (s.depth != outer.base + 1) return Bad(s);
    const Value y = values_[s.values].v;
    PopValue(s);
    Call(s, outer, y, end, loc);
  }
}

// Closes the function frame on top: its argument is the one value above its base (none for
// the functions that take no argument).
void TokenEvaluation::CloseFrame(EvaluationState& s, std::size_t end, const NumberLocale& loc) {
  const OpNode frame = ops_[s.ops];
  PopOp(s);
  s.floor = frame.savedFloor;
  --s.frames;
  Value x = NaNValue();
  if (s.depth == frame.base + 1) {
    x = values_[s.values].v;
    PopValue(s);
  } else if (s.depth != frame.base) {
    return Bad(s);
  }
  Call(s, frame, x, end, loc);
}

void TokenEvaluation::Step(EvaluationState& s, const Token& t, std::size_t pos,
                           const NumberLocale& loc) {
  s.closedOpen = -1;
  if (s.bad) return;
  const std::string& text = t.text;
  // The reference finds parentheses by the exact text in some places and by the trimmed one
  // in others.
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return Bad(s);
  const int at = static_cast<int>(pos);
  if (WaitsForArgument(s)) {
    OpNode frame = ops_[s.ops];
    if (t.tag == kFunctionTag) {
      // The argument is the next function with its own.
      frame.kind = kChainedFrame;
      PopOp(s);
      PushOp(s, frame);
    } else if (text == "(") {
      frame.kind = kParenFrame;
      frame.open = at;
      PopOp(s);
      PushOp(s, frame);
      return Sizes(s);
    } else {
      // One token is the argument, and it must be a number.
      Value x;
      if (!TryEntryToFloat(text, x, loc)) return Bad(s);
      PopOp(s);
      s.floor = frame.savedFloor;
      --s.frames;
      Call(s, frame, x, pos + 1, loc);
      return Sizes(s);
    }
  }
  if (t.tag == kFunctionTag) {
    const DKCode code = text == "(" || text == ")" ? 0 : hooks_.FunctionCode(text);
    // The generator must move on exactly as often as the reference calls it.
    if (code == 0 || code == kRandomCode) return Bad(s);
    PushOp(s, {0, kWaitingFrame, 0, code, s.frames == 0, at, -1, s.depth, s.floor});
    s.floor = s.depth;
    ++s.frames;
    return Sizes(s);
  }
  const Class c = Classify(text);
  switch (c.priority) {
    case 6: {
      Value v;
      DecimalDigits d;
      bool known;
      if (!TryEntryToFloat(text, v, loc, &d, &known)) return Bad(s);
      PushValue(s, v, known ? &d : nullptr);
      break;
    }
    case 5:
      PushOp(s, {0, kOpen, 0, 0, false, at, at, 0, 0});
      break;
    case 1:
      while (!s.bad && s.ops >= 0 && ops_[s.ops].kind == kBinary) ApplyTop(s, loc);
      if (s.bad || s.ops < 0) return Bad(s);
      if (ops_[s.ops].kind == kOpen) {
        s.closedOpen = ops_[s.ops].open;
        PopOp(s);
      } else if (ops_[s.ops].kind == kParenFrame) {
        s.closedOpen = ops_[s.ops].open;
        CloseFrame(s, pos + 1, loc);
      } else {
        return Bad(s);
      }
      break;
    default:
      while (!s.bad && s.ops >= 0 && ops_[s.ops].kind == kBinary &&
             Priority(static_cast<Op>(ops_[s.ops].op)) >= c.priority)
        ApplyTop(s, loc);
      if (s.bad) return;
      PushOp(s, {0, kBinary, c.op, 0, false, at, -1, 0, 0});
      break;
  }
  Sizes(s);
}

void TokenEvaluation::StepOverKnown(EvaluationState& s, Value v, int closedOpen) {
  if (s.bad) return;
  PushValue(s, v);
  s.closedOpen = closedOpen;
  Sizes(s);
}

bool TokenEvaluation::Finish(EvaluationState s, std::size_t end, const NumberLocale& loc,
                             Value& out) {
  while (!s.bad && s.ops >= 0) {
    switch (ops_[s.ops].kind) {
      case kBinary:
        ApplyTop(s, loc);
        break;
      case kOpen:
        PopOp(s);
        break;
      case kWaitingFrame:
      case kParenFrame:
        // The argument runs to the end of the list.
        CloseFrame(s, end, loc);
        break;
      default:
        Bad(s);
        break;
    }
  }
  if (s.bad || s.depth == 0) return false;
  out = values_[s.values].v;
  return true;
}

// ---- The evaluation kept along the calculator's token list ----

namespace {

bool SameBits(Value a, Value b) {
  return std::memcmp(&a, &b, 10) == 0;
}

}  // namespace

bool EvaluationContext::operator==(const EvaluationContext& o) const {
  return angleUnit == o.angleUnit && SameBits(taxRates, o.taxRates) &&
         SameBits(taxRates2, o.taxRates2) && SameBits(ans, o.ans) &&
         SameBits(originalValue, o.originalValue) && precision == o.precision &&
         roundF == o.roundF && smallValue == o.smallValue && roundMode == o.roundMode &&
         roundToRange == o.roundToRange && locale.decimalSep == o.locale.decimalSep &&
         locale.thousandSep == o.locale.thousandSep && texts == o.texts;
}

void ListEvaluation::Sync(TokenStore& store, const EvaluationContext& ctx) {
  if (!hasContext_ || !(ctx == context_)) {
    context_ = ctx;
    hasContext_ = true;
    valid_ = 0;
    store.known.valid = false;
  }
  valid_ = std::min(valid_, store.TakeEvaluationChange());
  if (valid_ == 0) skipped_.clear();
  if (states_.size() < store.size() + 1) {
    if (states_.capacity() < store.size() + 1) states_.reserve(2 * (store.size() + 1));
    states_.resize(store.size() + 1);
  }
  if (valid_ == 0) {
    eval_.Release(EvaluationState{});
    states_[0] = eval_.Start();
  }
}

std::size_t ListEvaluation::OutsideSkipped(std::size_t k) const {
  for (const auto& [first, last] : skipped_)
    if (first < k && k < last) return first;
  return k;
}

const EvaluationState& ListEvaluation::StateAt(const TokenStore& store, std::size_t k) {
  std::size_t start = std::min(k, valid_);
  for (std::size_t s = OutsideSkipped(start); s != start; s = OutsideSkipped(start)) start = s;
  if (start == k) return states_[k];
  // What lies after start is worked out again. A few skipped runs are kept track of; past
  // that, everything from the first is.
  if (skipped_.size() > 16) {
    for (const auto& run : skipped_) start = std::min(start, run.first);
  }
  std::erase_if(skipped_, [start](const auto& run) { return run.first >= start; });
  eval_.Release(states_[start]);
  EvaluationState s = states_[start];
  const TokenStore::Range& known = store.known;
  for (std::size_t pos = start; pos < k;) {
    if (known.valid && known.pos == pos && known.len > 1 && pos + known.len <= k && !s.bad &&
        !eval_.WaitsForArgument(s)) {
      eval_.StepOverKnown(s, knownValue_, static_cast<int>(pos) + knownOpen_);
      skipped_.emplace_back(pos, pos + known.len);
      pos += known.len;
    } else {
      eval_.Step(s, store[pos], pos, context_.locale);
      ++pos;
    }
    states_[pos] = s;
  }
  valid_ = k;
  return states_[k];
}

bool ListEvaluation::Prefix(TokenStore& store, const EvaluationContext& ctx, std::size_t end,
                            Value& out) {
  Sync(store, ctx);
  const EvaluationState s = StateAt(store, end);
  if (end == store.size() && end > 0 && StandsAlone(eval_, states_[0], s)) {
    // The whole list is one operand (a function key held down wraps it again and again).
    out = eval_.Top(s);
    Keep(store, 0, s);
    return true;
  }
  const EvaluationState mark = eval_.Mark();
  const bool ok = eval_.Finish(s, end, context_.locale, out);
  eval_.Release(mark);
  return ok;
}

void ListEvaluation::Keep(TokenStore& store, std::size_t first, const EvaluationState& e) {
  const std::size_t n = store.size();
  const Token& t = store[first];
  const bool group = t.text == "(" && e.closedOpen == static_cast<int>(first);
  const bool function = t.tag == kFunctionTag && first + 1 < n && store[first + 1].text == "(" &&
                        e.closedOpen == static_cast<int>(first + 1);
  if (group || function) {
    store.known = {first, n - first, true};
    knownValue_ = eval_.Top(e);
    knownOpen_ = e.closedOpen - static_cast<int>(first);
  }
}

bool ListEvaluation::Tail(TokenStore& store, const EvaluationContext& ctx, std::size_t first,
                          Value& out) {
  Sync(store, ctx);
  const std::size_t n = store.size();
  const EvaluationState e = StateAt(store, n);
  const EvaluationState& b = states_[first];
  if (first < n && OutsideSkipped(first) == first && StandsAlone(eval_, b, e)) {
    out = eval_.Top(e);
    Keep(store, first, e);
    return true;
  }
  return Fresh(store, first, n, context_.locale, out);
}

int ListEvaluation::LastOpen(TokenStore& store, const EvaluationContext& ctx) {
  if (store.empty() || store.back().text != ")") return -1;
  Sync(store, ctx);
  const EvaluationState& s = StateAt(store, store.size());
  return s.bad ? -1 : s.closedOpen;
}

bool ListEvaluation::StandsAlone(const TokenEvaluation& ev, const EvaluationState& before,
                                 const EvaluationState& after) const {
  return !after.bad && after.ops == before.ops && after.depth == before.depth + 1 &&
         ev.Below(after.values) == before.values;
}

bool ListEvaluation::Fresh(const TokenList& list, std::size_t first, std::size_t last,
                           const NumberLocale& loc, Value& out,
                           std::vector<ReducedFunction>* reduced) {
  return FreshOf(list, first, last, loc, out, reduced);
}

bool ListEvaluation::Fresh(const TokenStore& store, std::size_t first, std::size_t last,
                           const NumberLocale& loc, Value& out) {
  return FreshOf(store, first, last, loc, out, nullptr);
}

template <typename List>
bool ListEvaluation::FreshOf(const List& list, std::size_t first, std::size_t last,
                             const NumberLocale& loc, Value& out,
                             std::vector<ReducedFunction>* reduced) {
  const EvaluationState mark = fresh_.Mark();
  EvaluationState s = mark;
  fresh_.reduced = reduced;
  for (std::size_t pos = first; pos < last && !s.bad; ++pos)
    fresh_.Step(s, list[pos], pos - first, loc);
  const bool ok = !s.bad && fresh_.Finish(s, last - first, loc, out);
  fresh_.reduced = nullptr;
  fresh_.Release(mark);
  return ok;
}

void ListEvaluation::Kept::Drop() {
  if (!list) return;
  owner_.fresh_.Release(mark_);
  list = nullptr;
}

bool ListEvaluation::FreshKept(const TokenList& list, const NumberLocale& loc, Value& out,
                               std::vector<ReducedFunction>* reduced, Kept& kept) {
  kept.Drop();
  kept.mark_ = fresh_.Mark();
  keptStates_.resize(list.size() + 1);
  EvaluationState s = kept.mark_;
  keptStates_[0] = s;
  fresh_.reduced = reduced;
  for (std::size_t pos = 0; pos < list.size() && !s.bad; ++pos) {
    fresh_.Step(s, list[pos], pos, loc);
    keptStates_[pos + 1] = s;
  }
  bool ok = !s.bad;
  if (ok) {
    // Functions still open close at the end: they too are written to `reduced`.
    const EvaluationState mark = fresh_.Mark();
    ok = fresh_.Finish(s, list.size(), loc, out);
    fresh_.Release(mark);
  }
  fresh_.reduced = nullptr;
  if (ok) {
    kept.list = &list;
    kept.size = list.size();
  } else {
    fresh_.Release(kept.mark_);
  }
  return ok;
}

bool ListEvaluation::KeptPrefix(const Kept& kept, std::size_t end, const NumberLocale& loc,
                                Value& out) {
  if (!kept.list || end > kept.size) return false;
  const EvaluationState mark = fresh_.Mark();
  const bool ok = fresh_.Finish(keptStates_[end], end, loc, out);
  fresh_.Release(mark);
  return ok;
}

bool ListEvaluation::KeptTail(const Kept& kept, std::size_t first, const NumberLocale& loc,
                              Value& out) {
  const EvaluationState& e = keptStates_[kept.size];
  if (first < kept.size && StandsAlone(fresh_, keptStates_[first], e)) {
    out = fresh_.Top(e);
    return true;
  }
  return Fresh(*kept.list, first, kept.size, loc, out);
}

int ListEvaluation::KeptLastOpen(const Kept& kept) const {
  const TokenList& list = *kept.list;
  if (list.empty() || list.back().text != ")") return -1;
  const EvaluationState& s = keptStates_[kept.size];
  return s.bad ? -1 : s.closedOpen;
}

}  // namespace kobarin
