// The infix input method: keys build a token list evaluated with precedence and
// parentheses; function keys wrap the current operand. Also the evaluator that
// the formula method shares.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "Arithmetic.h"
#include "DentakuDisplay.h"
#include "Faults.h"
#include "FloatOps.h"

namespace kobarin {
namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

int TokenPriority(const std::string& token) {
  const std::string t = Trim(token);
  if (t == ")") return 1;
  if (t == "+" || t == "-") return 2;
  if (t == "*" || t == "/") return 3;
  if (t == "^" || t == "^(1/x)" || t == "MU" || t == "nPr" || t == "nCr" || t == "nHr" ||
      t == "mod" || t == "LogN")
    return 4;
  if (t == "(") return 5;
  return 6;
}

std::vector<std::string> ToPostfix(const TokenList& list) {
  std::vector<std::string> out, stack;
  for (const Token& token : list) {
    const std::string t = Trim(token.text);
    if (t.empty()) continue;
    const int p = TokenPriority(t);
    while (!stack.empty() && stack.back() != "(" && TokenPriority(stack.back()) >= p) {
      if (stack.back() != ")") out.push_back(stack.back());
      stack.pop_back();
    }
    if (t == ")") {
      if (stack.empty()) throw SyntaxFault();
      stack.pop_back();
    } else {
      stack.push_back(t);
    }
  }
  while (!stack.empty()) {
    if (stack.back() != "(" && stack.back() != ")") out.push_back(stack.back());
    stack.pop_back();
  }
  return out;
}

Value EvalPostfix(const std::vector<std::string>& postfix, const NumberLocale& loc) {
  // Results go on the stack as the values of their 18-digit texts.
  std::vector<Value> stack;
  const auto pop = [&stack] {
    if (stack.empty()) throw SyntaxFault();
    const Value v = stack.back();
    stack.pop_back();
    return v;
  };
  for (const std::string& t : postfix) {
    Value v;
    if (TryEntryToFloat(t, v, loc)) {
      stack.push_back(v);
      continue;
    }
    const Value p = pop();
    const Value q = pop();
    Value r;
    if (t == "+") {
      r = DecimalCalc(DecimalOp::Add, q, p);
    } else if (t == "-") {
      r = DecimalCalc(DecimalOp::Subtract, q, p);
    } else if (t == "*") {
      r = DecimalCalc(DecimalOp::Multiply, q, p);
    } else if (t == "/") {
      r = CheckedDiv(q, p);
    } else if (t == "^") {
      r = PowerCalc(q, p);
    } else if (t == "^(1/x)") {
      r = PowerCalc(q, CheckedDiv(1, p));
    } else if (t == "MU") {
      r = CheckedDiv(q, CheckedSub(1, p));
    } else if (t == "nPr") {
      r = PermutationCalc(q, p);
    } else if (t == "nCr") {
      r = CombinationCalc(q, p);
    } else if (t == "nHr") {
      r = RepeatedCombinationCalc(q, p);
    } else if (t == "mod") {
      r = DecimalCalc(DecimalOp::Remainder, q, p);
    } else if (t == "LogN") {
      r = LogNCalc(q, p);
    } else {
      return NaNValue();
    }
    Value normal;
    stack.push_back(ReadBack18(r, normal, loc) ? normal : NaNValue());
  }
  if (stack.empty()) return NaNValue();
  return stack.back();
}

namespace {

template <typename List>
int MatchingOpenIn(const List& list, int close) {
  int depth = 0;
  for (int i = close; i >= 0; --i) {
    if (list[i].text == ")") ++depth;
    if (list[i].text == "(") --depth;
    if (depth == 0) return i;
  }
  return 0;
}

}  // namespace

int MatchingOpen(const TokenList& list, int close) {
  return MatchingOpenIn(list, close);
}

void DropLastGroup(TokenList& list) {
  if (list.empty() || list.back().text != ")") return;
  int depth = 0;
  while (!list.empty()) {
    const std::string t = list.back().text;
    list.pop_back();
    if (t == ")") ++depth;
    if (t == "(") --depth;
    if (depth == 0) break;
  }
  if (!list.empty() && list.back().tag == kFunctionTag) list.pop_back();
}

namespace {

// For every "(" the index of its ")", -1 when it has none. Matched once for the whole list,
// so that functions nested hundreds deep (a function key held down) cost an evaluation one
// pass over the list rather than one per level.
std::vector<int> MatchParens(const TokenList& list) {
  std::vector<int> match(list.size(), -1), open;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].text == "(") {
      open.push_back(static_cast<int>(i));
    } else if (list[i].text == ")" && !open.empty()) {
      match[open.back()] = static_cast<int>(i);
      open.pop_back();
    }
  }
  return match;
}

// The end of the argument of the function at f within [.., e): its parenthesised group, or
// up to where the depth first returns to zero.
size_t ArgumentEnd(const TokenList& list, const std::vector<int>& match, size_t f, size_t e) {
  size_t end = f + 1;
  // Sqrt Sqrt 16: a function's argument may be another function with its own.
  if (end < e && list[end].tag == kFunctionTag) return ArgumentEnd(list, match, end, e);
  if (end < e && list[end].text == "(") {
    const int m = match[end];
    return m >= 0 && static_cast<size_t>(m) < e ? static_cast<size_t>(m) + 1 : e;
  }
  int depth = 0;
  while (end < e) {
    const std::string& t = list[end].text;
    if (t == "(") ++depth;
    if (t == ")") --depth;
    ++end;
    if (depth == 0) break;
  }
  return end;
}

}  // namespace

// Appends list[b, e) to flat with every function, left to right, replaced by the text of its
// value. On a fault `at` is left at the top-level function that failed.
void TDentakuDisplay::ReduceFunctions(const TokenList& list, const std::vector<int>& match,
                                      size_t b, size_t e, TokenList& flat, size_t& at) {
  for (at = b; at < e;) {
    if (list[at].tag != kFunctionTag) {
      flat.push_back(list[at++]);
      continue;
    }
    const size_t end = ArgumentEnd(list, match, at, e);
    TokenList argument;
    size_t inner = 0;
    ReduceFunctions(list, match, at + 1, end, argument, inner);
    const Value x = EvalPostfix(ToPostfix(argument), locale_);
    const DKCode code = StrToDKCode(Trim(list[at].text));
    // A function without its argument is a malformed expression; a result that cannot
    // stand in the list as a number is a math fault, as it is on the display.
    const bool takesArgument = code != 84 && code != 85 && code != 89 && code != dk::Ans;
    if (std::isnan(x) && takesArgument) throw SyntaxFault();
    const Value v = CallFunction(code, x);
    if (std::isinf(v)) throw OverflowFault();
    if (std::isnan(v)) throw InvalidOpFault();
    flat.push_back(Token{FormatGeneral(v, 18, locale_), kValueTag});
    at = end;
  }
}

Value TDentakuDisplay::EvalTokensReference(TokenList& list) {
  const std::vector<int> match = MatchParens(list);
  TokenList flat;
  flat.reserve(list.size());
  size_t at = 0;
  try {
    ReduceFunctions(list, match, 0, list.size(), flat, at);
  } catch (...) {
    // Callers read the list after a fault too: the functions before stand as values, the
    // failing one without its argument, the rest as it was.
    const size_t end = ArgumentEnd(list, match, at, list.size());
    flat.push_back(list[at]);
    flat.insert(flat.end(), list.begin() + static_cast<std::ptrdiff_t>(end), list.end());
    list = std::move(flat);
    throw;
  }
  list = std::move(flat);
  return EvalPostfix(ToPostfix(list), locale_);
}

Value TDentakuDisplay::EvalTokens(TokenList& list, ListEvaluation::Kept* kept) {
  std::vector<ReducedFunction> reduced;
  Value v;
  const bool ok = kept ? evaluation_.FreshKept(list, locale_, v, &reduced, *kept)
                       : evaluation_.Fresh(list, 0, list.size(), locale_, v, &reduced);
  if (!ok) return EvalTokensReference(list);
  if (!reduced.empty()) {
    if (kept) kept->Drop();
    // The list as the reference leaves it: each function with its argument replaced by the
    // text of its value.
    TokenList flat;
    flat.reserve(list.size());
    size_t at = 0;
    for (const ReducedFunction& r : reduced) {
      flat.insert(flat.end(), list.begin() + static_cast<std::ptrdiff_t>(at),
                  list.begin() + static_cast<std::ptrdiff_t>(r.first));
      flat.push_back(Token{FormatGeneral(r.value, 18, locale_), kValueTag});
      at = r.last;
    }
    flat.insert(flat.end(), list.begin() + static_cast<std::ptrdiff_t>(at), list.end());
    list = std::move(flat);
  }
  return v;
}

EvaluationContext TDentakuDisplay::Context() const {
  EvaluationContext c;
  c.angleUnit = AngleUnit;
  c.taxRates = TaxRates;
  c.taxRates2 = TaxRates2;
  c.ans = Ans;
  c.originalValue = OriginalValue;
  c.precision = FPrecision;
  c.roundF = RoundF;
  c.smallValue = SmallValue;
  c.roundMode = RoundMode;
  c.roundToRange = RoundToRange;
  c.locale = locale_;
  c.texts = texts_;
  return c;
}

Value TDentakuDisplay::EvalRange(const TokenList& list, size_t first, size_t last,
                                 const ListEvaluation::Kept* kept) {
  Value v;
  if (kept && kept->list == &list && kept->size == list.size()) {
    if (first == 0 ? evaluation_.KeptPrefix(*kept, last, locale_, v)
                   : last == list.size() && evaluation_.KeptTail(*kept, first, locale_, v))
      return v;
  } else if (evaluation_.Fresh(list, first, last, locale_, v)) {
    return v;
  }
  TokenList part(list.begin() + static_cast<std::ptrdiff_t>(first),
                 list.begin() + static_cast<std::ptrdiff_t>(last));
  return EvalTokensReference(part);
}

Value TDentakuDisplay::EvalStored(size_t first, size_t last) {
  Value v;
  if (first == 0) {
    if (evaluation_.Prefix(StIn_, Context(), last, v)) return v;
  } else if (last == StIn_.size()) {
    if (evaluation_.Tail(StIn_, Context(), first, v)) return v;
  } else if (evaluation_.Fresh(StIn_, first, last, locale_, v)) {
    return v;
  }
  TokenList part(StIn_.begin() + static_cast<std::ptrdiff_t>(first),
                 StIn_.begin() + static_cast<std::ptrdiff_t>(last));
  return EvalTokensReference(part);
}

int TDentakuDisplay::LastOpen(const TokenList& list, const ListEvaluation::Kept* kept) {
  if (kept && kept->list == &list && kept->size == list.size()) {
    const int i = evaluation_.KeptLastOpen(*kept);
    if (i >= 0) return i;
  }
  return MatchingOpen(list, static_cast<int>(list.size()) - 1);
}

int TDentakuDisplay::LastStoredOpen() {
  const int i = evaluation_.LastOpen(StIn_, Context());
  if (i >= 0) return i;
  return MatchingOpenIn(StIn_, static_cast<int>(StIn_.size()) - 1);
}

void TDentakuDisplay::DropLastTokenGroup() {
  if (StIn_.empty() || StIn_.back().text != ")") return;
  StIn_.erase(static_cast<size_t>(LastStoredOpen()), StIn_.size());
  if (!StIn_.empty() && StIn_.back().tag == kFunctionTag) StIn_.pop_back();
}

template <typename List, typename Range, typename Open>
void TDentakuDisplay::SplitLast(const List& list, Range range, Open open) {
  if (list.empty()) return;
  // The operation before the last operand ends at k.
  size_t k;
  if (list.back().text != ")") {
    Value v;
    Enza = TryEntryToFloat(list.back().text, v, locale_) ? v : NaNValue();
    k = list.size() - 1;
  } else {
    int i = open();
    if (i == 0) {
      Enza = NaNValue();
      return;
    }
    // The constant is the whole last operand, its function included.
    if (list[i - 1].tag == kFunctionTag) --i;
    Enza = range(static_cast<size_t>(i), list.size());
    k = static_cast<size_t>(i);
  }
  if (k == 0) return;
  Sign = DKCodeToSign(StrToDKCode(Trim(list[k - 1].text)));
  Hienza = range(0, k - 1);
}

void TDentakuDisplay::SplitLastOperation(const TokenList& list, const ListEvaluation::Kept* kept) {
  SplitLast(
      list, [&](size_t first, size_t last) { return EvalRange(list, first, last, kept); },
      [&] { return LastOpen(list, kept); });
}

void TDentakuDisplay::SplitLastStoredOperation() {
  SplitLast(
      StIn_, [this](size_t first, size_t last) { return EvalStored(first, last); },
      [this] { return LastStoredOpen(); });
}

void TDentakuDisplay::PutOperand() {
  if (!StIn_.empty() && StIn_.back().tag == kValueTag) {
    StIn_.SetText(StIn_.size() - 1, FValueStr);
  } else {
    DropLastTokenGroup();
    StIn_.push_back({FValueStr, kValueTag});
  }
}

void TDentakuDisplay::EvalLastOperand() {
  if (StIn_.empty()) return;
  size_t i = StIn_.size() - 1;
  if (StIn_.back().tag != kValueTag) {
    int open = LastStoredOpen();
    if (open > 0 && StIn_[open - 1].tag == kFunctionTag) --open;
    i = static_cast<size_t>(open);
  }
  SetValueExt(EvalStored(i, StIn_.size()));
}

void TDentakuDisplay::CloseParens() {
  while (FParenCount != 0) {
    if (!StIn_.empty() && StIn_.back().text == "(") {
      StIn_.pop_back();
    } else {
      StIn_.push_back({")", kParenTag});
    }
    SetParenCount(FParenCount - 1);
  }
}

TokenList TDentakuDisplay::OperationTokens() const {
  return {{FormatGeneral(Hienza, 15, locale_), kValueTag},
          {kobarin::DKCodeToStr(SignToDKCode(Sign), 2, *texts_), kOperatorTag},
          {FormatGeneral(Enza, 15, locale_), kValueTag}};
}

void TDentakuDisplay::InfixEqual() {
  CloseParens();
  if (StIn_.empty()) StIn_.push_back({FValueStr, kValueTag});
  if (StIn_.size() == 1) {
    if (Sign != TSign::Times) {
      Hienza = FValueExt;
    } else {
      Enza = FValueExt;
    }
    if (Sign == TSign::None || Sign == TSign::MarkUp) return;
    SetValueExt(SignCalc(Sign, Hienza, Enza));
    CompleteResult();
    host_->OnInfixCalculate(FValueExt, OperationTokens());
  } else {
    SplitLastStoredOperation();
    // The whole list is evaluated with its functions replaced by their values, and is back as
    // it was once the result is complete.
    Value v;
    if (evaluation_.Prefix(StIn_, Context(), StIn_.size(), v)) {
      try {
        SetValueExt(v);
        CompleteResult();
      } catch (...) {
        TokenList flat = StIn_.list();
        EvalTokens(flat);
        StIn_.assign(flat);
        throw;
      }
    } else {
      const TokenList copy = StIn_.list();
      TokenList work = copy;
      try {
        v = EvalTokensReference(work);
      } catch (...) {
        StIn_.assign(work);
        throw;
      }
      StIn_.assign(work);
      SetValueExt(v);
      CompleteResult();
      StIn_.assign(copy);
    }
    host_->OnInfixCalculate(FValueExt, StIn_.list());
  }
  HistoryStep(dk::Equal);
  TisuClear = true;
  StIn_.assign(TokenList{Token{FValueStr, kValueTag}});
  if (Key2 == dk::Subtract) {
    SetValueExt(-Enza);
    Sign = TSign::Minus;
    StIn_.SetText(0, FValueStr);
  } else if (Key2 == dk::Divide) {
    SetValueExt(CheckedDiv(1, Enza));
    Sign = TSign::Division;
    StIn_.SetText(0, FValueStr);
  }
}

void TDentakuDisplay::InfixPercent() {
  if (Key2 == dk::Percent) {
    host_->Beep();
    return;
  }
  CloseParens();
  if (StIn_.empty()) StIn_.push_back({FValueStr, kValueTag});
  if (StIn_.size() == 1) {
    if (Sign != TSign::Division) {
      Enza = FValueExt;
    } else {
      Hienza = FValueExt;
    }
  } else {
    SplitLastStoredOperation();
  }
  SetValueExt(PercentCalc(Sign, Hienza, Enza));
  CompleteResult();
  TokenList expression = OperationTokens();
  expression.push_back({"%", kOperatorTag});
  host_->OnInfixCalculate(FValueExt, expression);
  TisuClear = true;
  StIn_.assign(TokenList{Token{FValueStr, kValueTag}});
}

void TDentakuDisplay::InfixOperator(DKCode key) {
  const std::string t = kobarin::DKCodeToStr(key, 2, *texts_);
  if (IsOperatorKey(Key2) && StIn_.size() >= 2) {
    StIn_.pop_back();
    StIn_.Set(StIn_.size() - 1, {t, kOperatorTag});
  } else {
    if (!StIn_.empty() && StIn_.back().text == "(") StIn_.push_back({FValueStr, kValueTag});
    StIn_.push_back({t, kOperatorTag});
  }
  const size_t n = StIn_.size();
  // A pending sum may not be shown before the product that follows it.
  const bool sumPending = n > 2 && key != dk::Add && key != dk::Subtract &&
                          (StIn_[n - 3].text == "+" || StIn_[n - 3].text == "-");
  if (!sumPending) SetValueExt(EvalStored(0, n - 1));
  StIn_.push_back({FValueStr, kValueTag});
  TisuClear = true;
}

void TDentakuDisplay::InfixOpenParen() {
  if (!StIn_.empty() && StIn_.back().tag == kValueTag) StIn_.pop_back();
  if (!StIn_.empty() && StIn_.back().tag != kOperatorTag && StIn_.back().text != "(") {
    host_->Beep();
    return;
  }
  StIn_.push_back({"(", kParenTag});
  SetParenCount(FParenCount + 1);
  TisuClear = true;
}

void TDentakuDisplay::InfixCloseParen() {
  if (!StIn_.empty() && StIn_.back().text == "(") {
    StIn_.pop_back();
    SetParenCount(FParenCount - 1);
    if (StIn_.empty() || StIn_.back().tag == kOperatorTag) StIn_.push_back({FValueStr, kValueTag});
    return;
  }
  if (FParenCount > 0 && !StIn_.empty() && StIn_.back().tag != kOperatorTag) {
    StIn_.push_back({")", kParenTag});
    SetParenCount(FParenCount - 1);
    const int i = LastStoredOpen();
    SetValueExt(EvalStored(static_cast<size_t>(i), StIn_.size()));
    return;
  }
  host_->Beep();
}

void TDentakuDisplay::InfixFunction(DKCode f) {
  const DKCode e = IsFirstRateTaxKey(f) ? TaxCycle(f) : f;
  const std::string n = kobarin::DKCodeToStr(f, 2, *texts_);
  if (StIn_.empty()) {
    StIn_.insert(StIn_.size(),
                 {{n, kFunctionTag}, {"(", kParenTag}, {"0", kValueTag}, {")", kParenTag}});
    TisuClear = true;
  } else if (StIn_.back().text == ")") {
    const int i = LastStoredOpen();
    const std::string before = i > 0 ? StIn_[i - 1].text : std::string();
    const DKCode beforeCode = i > 0 ? StrToDKCode(before) : 0;
    if (i > 0 && ((f == dk::PlusMinus && before == "+/-") || (f == 88 && before == "1/x") ||
                  (IsFirstRateTaxKey(f) && e == dk::Original))) {
      StIn_.erase(i - 1, i);
      const int open = i - 1;
      const int inner = static_cast<int>(StIn_.size()) - open - 2;
      if (inner == 1 || StIn_[open + 1].tag == kFunctionTag) {
        StIn_.pop_back();
        StIn_.erase(open, open + 1);
      }
      EvalLastOperand();
    } else if (i > 0 && IsFirstRateTaxKey(f) && IsFirstRateTaxKey(beforeCode) &&
               StIn_[i - 1].tag == kFunctionTag) {
      StIn_.SetText(i - 1, kobarin::DKCodeToStr(e, 2, *texts_));
    } else if (i > 0 && StIn_[i - 1].tag == kFunctionTag) {
      StIn_.insert(i - 1, {{n, kFunctionTag}, {"(", kParenTag}});
      StIn_.push_back({")", kParenTag});
    } else {
      StIn_.insert(i, Token{n, kFunctionTag});
    }
  } else if (StIn_.back().tag == kValueTag) {
    const std::string name = e == dk::Original ? n : kobarin::DKCodeToStr(e, 2, *texts_);
    StIn_.insert(StIn_.size() - 1, {{name, kFunctionTag}, {"(", kParenTag}});
    StIn_.push_back({")", kParenTag});
    TisuClear = true;
  } else if (f == 84 || f == 85 || f == 89) {
    StIn_.insert(StIn_.size(), {{n, kFunctionTag}, {"(", kParenTag}, {")", kParenTag}});
  } else {
    if (StIn_.back().text == "(") {
      StIn_.insert(StIn_.size(),
                   {{n, kFunctionTag}, {"(", kParenTag}, {FValueStr, kValueTag}, {")", kParenTag}});
    } else {
      host_->Beep();
    }
    TisuClear = true;
  }
  if ((f == 84 || f == 85 || f == 89 || f == dk::Ans) && !StIn_.empty() &&
      StIn_.back().text == ")") {
    // These take no argument: the group goes.
    StIn_.erase(static_cast<size_t>(LastStoredOpen()), StIn_.size());
    if (f == 89) {
      if (!StIn_.empty() && StIn_.back().tag == kFunctionTag) StIn_.pop_back();
      SetValueStr(FormatGeneral(CallFunction(89, 0), 15, locale_));
      TisuClear = true;
    } else {
      StIn_.insert(StIn_.size(), {{"(", kParenTag}, {")", kParenTag}});
    }
  }
  if (!StIn_.empty() && StIn_.back().text == ")") EvalLastOperand();
}

void TDentakuDisplay::InfixRecall(Value v) {
  if (!StIn_.empty() && StIn_.back().text == ")") {
    DropLastTokenGroup();
    TisuClear = true;
  }
  SetValueStr(FormatGeneral(v, 15, locale_));
}

void TDentakuDisplay::InfixMemoryKey(DKCode key) {
  // A pending calculation is completed first (a memory recall never does).
  if (key != dk::MRC) {
    const bool pending = std::any_of(StIn_.begin(), StIn_.end(),
                                     [](const Token& t) { return t.tag == kOperatorTag; });
    const bool operand =
        !StIn_.empty() && (StIn_.back().tag == kValueTag || StIn_.back().text == ")");
    // Right after an entry or an operator the list is an expression to finish, open
    // parentheses included ("( 5 M+").
    const bool afterEntry = (Key2 >= dk::Add && Key2 <= dk::TripleZero) || Key2 == dk::LogN ||
                            Key2 == dk::Decimal || Key2 == dk::E;
    if ((pending && operand) || (afterEntry && StIn_.size() > 1)) InfixEqual();
  }
  MemoryAction(key, FMemory);
}

void TDentakuDisplay::InfixKey(DKCode key) {
  switch (key) {
    case dk::Clear:
      VariableClear();
      return;
    case dk::ClearEntry:
    case dk::CEC:
      if (key == dk::CEC && (Key2 == dk::CEC || TisuClear)) {
        VariableClear();
        return;
      }
      DropLastTokenGroup();
      TisuClear = true;
      SetValueStr("0");
      return;
    case dk::Equal:
      InfixEqual();
      return;
    case dk::Percent:
      InfixPercent();
      return;
    case dk::LParen:
      InfixOpenParen();
      return;
    case dk::RParen:
      InfixCloseParen();
      return;
    case dk::MemPlus:
    case dk::MemMinus:
    case dk::MRC:
    case dk::MemClear:
    case dk::MemSave:
      InfixMemoryKey(key);
      return;
    case dk::Back:
      if (!StIn_.empty() && StIn_.back().text == ")") {
        host_->Beep();
      } else {
        BackSpace();
      }
      return;
    case dk::PlusMinus:
      // After ")" the operand is the group: it is negated as a whole, as 1/x does.
      if (TisuClear || (!StIn_.empty() && StIn_.back().text == ")")) {
        InfixFunction(key);
      } else if (FValueStr.find('E') != std::string::npos) {
        ToggleExponentSign();
      } else {
        ToggleEntrySign();
      }
      return;
    case dk::GT:
      MemoryAction(key, FvalGT);
      return;
    case dk::FirstRec:
    case dk::LastRec:
    case dk::Pred:
    case dk::Succ:
      HistoryStep(key);
      return;
    case dk::Dat:
      host_->OnInfixCalculate(FValueExt, TokenList{{"Dat", kFunctionTag}});
      return;
    case dk::FE:
      Emode = !Emode;
      Redisplay();
      return;
    default:
      break;
  }
  if (IsOperatorKey(key)) {
    InfixOperator(key);
  } else if ((key >= dk::Digit0 && key <= dk::Digit9) || key == dk::Decimal || key == dk::E ||
             key == dk::DoubleZero || key == dk::TripleZero) {
    const int times = key == dk::DoubleZero ? 2 : key == dk::TripleZero ? 3 : 1;
    const DKCode k = times > 1 ? dk::Digit0 : key;
    for (int i = 0; i < times; ++i) {
      if (!StIn_.empty() && StIn_.back().text == ")") {
        DropLastTokenGroup();
        TisuClear = true;
      }
      NumberEntry(k);
    }
  } else if (((key >= 52 && key <= 99) || key == dk::Ans) &&
             !kobarin::DKCodeToStr(key, 2, *texts_).empty()) {
    InfixFunction(key);
  }
}

}  // namespace kobarin
