// The formula input method: every key inserts a token at a cursor, the cursor and
// the selection move over whole tokens, and "=" evaluates the whole formula with
// precedence, implicit multiplication and unary minus.
#include <algorithm>
#include <cstdlib>

#include "Arithmetic.h"
#include "DentakuDisplay.h"
#include "Faults.h"
#include "FloatOps.h"

namespace kobarin {
namespace {

bool TakesNoArgument(DKCode k) {
  return k == 51 || k == 84 || k == 85 || k == 89 || k == 114;
}

// s == the one-character text c.
bool Is(const std::string& s, char c) {
  return s.size() == 1 && s[0] == c;
}

}  // namespace

int TDentakuDisplay::LastIndex() const {
  return static_cast<int>(StIn_.size()) - 1;
}

void TDentakuDisplay::DeleteSelectedTokens() {
  if (SelLengthItem == 0) return;
  int first = SelLengthItem > 0 ? SelItem + 1 : SelItem + SelLengthItem + 1;
  int last = SelLengthItem > 0 ? SelItem + SelLengthItem : SelItem;
  first = std::max(first, 0);
  last = std::min(last, LastIndex());
  if (first <= last) StIn_.erase(first, last + 1);
  SelItem = first - 1;
  SelLengthItem = 0;
  // The parentheses that are really left decide how "=" balances.
  int open = 0;
  for (const Token& t : StIn_) open += t.text == "(" ? 1 : t.text == ")" ? -1 : 0;
  if (open != FParenCount) SetParenCount(open);
}

void TDentakuDisplay::InsertToken(const std::string& text, int tag) {
  DeleteSelectedTokens();
  if (StIn_.empty()) {
    StIn_.push_back({text, tag});
    SelItem = 0;
    return;
  }
  const int at = std::clamp(SelItem + 1, 0, static_cast<int>(StIn_.size()));
  StIn_.insert(at, Token{text, tag});
  SelItem = at;
}

const std::string& TDentakuDisplay::TokenName(DKCode code) {
  if (tokenNames_.empty()) {
    tokenNames_.reserve(256);
    for (int c = 0; c < 256; ++c)
      tokenNames_.push_back(kobarin::DKCodeToStr(static_cast<DKCode>(c), 2, *texts_));
  }
  return tokenNames_[code];
}

void TDentakuDisplay::InsertKey(DKCode k) {
  InsertToken(TokenName(k), KeyClass(k));
}

void TDentakuDisplay::InpValueForFormula(Value v) {
  InsertValueTokens(FormatGeneral(v, 18, locale_), false);
}

void TDentakuDisplay::InsertValueTokens(const std::string& text, bool byKeys) {
  // "-" is the minus key: -7 after 2 would read 2-7, and -3^2 would be -(3^2).
  const bool runsOn = SelLengthItem == 0 && SelItem >= 0 && SelItem <= LastIndex() &&
                      StIn_[SelItem].tag == kValueTag;
  const bool group = (!text.empty() && text[0] == '-') || runsOn;
  const auto key = [this, byKeys](DKCode k) {
    if (byKeys) {
      FormulaInput(k, false);
    } else {
      InsertKey(k);
    }
  };
  if (group) key(dk::LParen);
  for (size_t i = 0; i < text.size();) {
    DKCode k = 0;
    size_t len = 1;
    if (!locale_.decimalSep.empty() &&
        text.compare(i, locale_.decimalSep.size(), locale_.decimalSep) == 0) {
      k = dk::Decimal;
      len = locale_.decimalSep.size();
    } else if (text[i] >= '0' && text[i] <= '9') {
      k = static_cast<DKCode>(dk::Digit0 + (text[i] - '0'));
    } else if (text[i] == '-') {
      k = dk::Subtract;
    } else if (text[i] == 'E') {
      k = dk::E;
    }
    if (k) key(k);
    i += len;
  }
  if (group) key(dk::RParen);
}

void TDentakuDisplay::InpFormula(const std::string& text) {
  StIn_.clear();
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) StIn_.push_back({line, KeyClass(StrToDKCode(line))});
    pos = end + 1;
  }
  ShowTokens();
}

std::string FormulaText(const TokenList& list) {
  std::string s;
  for (const Token& t : list) s += t.text + "\r\n";
  return s;
}

void TDentakuDisplay::InfixToFormulaEdit(const TokenList& list) {
  lineShowsTokens_ = false;
  ShowFormula(list, 0);
}

void TDentakuDisplay::ShowTokens() {
  // Made again only from the first changed token.
  size_t from = StIn_.TakeLineChange();
  if (!lineShowsTokens_) from = 0;
  lineShowsTokens_ = true;
  ShowFormula(StIn_, from);
}

template <typename List>
void TDentakuDisplay::ShowFormula(const List& list, size_t from) {
  from = std::min(from, formula_.spans.size());
  if (from < formula_.spans.size()) {
    formula_.text.resize(lineBytes_[from]);
    formula_.spans.resize(from);
    lineBytes_.resize(from);
  }
  int pos = from == 0 ? 0 : formula_.spans[from - 1].start + formula_.spans[from - 1].length;
  for (size_t i = from; i < list.size(); ++i) {
    const Token& t = list[i];
    const int len = TextLength(t.text);
    lineBytes_.push_back(formula_.text.size());
    formula_.text += t.text;
    formula_.spans.push_back({pos, len, t.tag});
    pos += len;
  }
  PlaceFormulaCaret();
}

void TDentakuDisplay::PlaceFormulaCaret() {
  const auto endOf = [this](int index) {
    if (index < 0 || formula_.spans.empty()) return 0;
    index = std::min(index, static_cast<int>(formula_.spans.size()) - 1);
    return formula_.spans[index].start + formula_.spans[index].length;
  };
  const int anchor = SelLengthItem >= 0 ? SelItem : SelItem + SelLengthItem;
  formula_.selStart = endOf(anchor);
  formula_.selLength = endOf(anchor + std::abs(SelLengthItem)) - formula_.selStart;
  host_->OnFormulaChange();
}

void TDentakuDisplay::SelectFormulaText(int start, int length) {
  if (CalcOrder != TCalcOrder::clFormula) return;
  const auto& spans = formula_.spans;
  const int n = static_cast<int>(spans.size());
  // The first token boundary at or after a character position.
  const auto boundary = [&spans, n](int position) {
    int j = 0;
    while (j < n && spans[j].start < position) ++j;
    return j;  // boundary j lies before token j
  };
  if (length < 0) {
    start += length;
    length = -length;
  }
  const int first = boundary(start);
  const int last = boundary(start + length);
  SelItem = first - 1;
  SelLengthItem = last - first;
  PlaceFormulaCaret();
}

void TDentakuDisplay::CancelTokenSelection() {
  if (SelLengthItem == 0) return;
  SelLengthItem = 0;
  if (CalcOrder == TCalcOrder::clFormula) PlaceFormulaCaret();
}

void TDentakuDisplay::FormulaKey(DKCode k) {
  try {
    FormulaInput(k, true);
  } catch (...) {
    // A fault may come after the tokens changed ("=" closes parentheses first).
    if (!paintLocked_) ShowTokens();
    throw;
  }
}

void TDentakuDisplay::NewFormula() {
  evaluatedValid_ = false;
  completedBy_ = 0;
  ClearFormulaTokens();
  if (FParenCount != 0) SetParenCount(0);
  Sign = TSign::None;
  Hienza = Enza = 0;
  Key2 = Key3 = Key4 = 0;
  TisuClear = false;
  ShowTokens();
}

void TDentakuDisplay::FormulaInput(DKCode k, bool firstOfInput) {
  const int cls = KeyClass(k);
  if (firstOfInput) {
    // Ans recalls a result like GT does, so it too begins a new formula.
    if (FormulaCompleted() && (cls <= kFunctionTag || k == dk::Ans)) ClearFormulaTokens();
    if (completedBy_ == dk::Equal && cls == kOperatorTag) InpValueForFormula(Ans);
    if (k == dk::Equal && Key3 == dk::Equal && KeyClass(Key2) == kFunctionTag &&
        !TakesNoArgument(Key2)) {
      // =, function, = applies the function to the last result.
      InsertToken("(", kParenTag);
      InpValueForFormula(Ans);
      InsertToken(")", kParenTag);
    }
  }
  if (k < dk::MemPlus || k > dk::MemSave) completedBy_ = k == dk::Equal || k == dk::Percent ? k : 0;
  switch (cls) {
    case 0:
      if (k == dk::MarkUp) {
        host_->Beep();
      } else {
        InsertKey(k);
      }
      break;
    case 1:
      InsertKey(k);
      SetParenCount(FParenCount + (k == dk::LParen ? 1 : -1));
      break;
    case 2:
      if (k == dk::DoubleZero || k == dk::TripleZero) {
        for (int i = k == dk::DoubleZero ? 2 : 3; i > 0; --i) InsertKey(dk::Digit0);
      } else {
        InsertKey(k);
      }
      break;
    case 3:
      if (k == dk::GT) break;
      if (IsFirstRateTaxKey(k)) {
        const DKCode e = TaxCycle(k);
        if (SelLengthItem == 0 && SelItem >= 0 && SelItem <= LastIndex() &&
            IsFirstRateTaxKey(StrToDKCode(StIn_[SelItem].text))) {
          StIn_.erase(SelItem, SelItem + 1);
          --SelItem;
        }
        if (e != dk::Original) InsertKey(e);
      } else {
        InsertKey(k);
      }
      break;
    default:
      break;
  }
  switch (k) {
    case dk::Clear:
    case dk::ClearEntry:
    case dk::CEC:
      VariableClear();
      break;
    case dk::Equal:
    case dk::Percent:
      FormulaEvaluate(k);
      break;
    case dk::MemPlus:
    case dk::MemMinus:
    case dk::MRC:
    case dk::MemClear:
    case dk::MemSave:
      FormulaMemoryKey(k);
      break;
    case dk::Back:
      if (SelLengthItem == 0) {
        if (SelItem >= 0 && SelItem <= LastIndex()) {
          const std::string t = StIn_[SelItem].text;
          if (t == "(") SetParenCount(FParenCount - 1);
          if (t == ")") SetParenCount(FParenCount + 1);
          StIn_.erase(SelItem, SelItem + 1);
          if (!StIn_.empty()) --SelItem;
        }
      } else {
        DeleteSelectedTokens();
      }
      break;
    case dk::GT:
      if (Key2 == dk::GT) {
        SetvalGT(0);
      } else {
        InpValueForFormula(FvalGT);
      }
      break;
    case dk::Ans:
      InpValueForFormula(Ans);
      break;
    case dk::FirstRec:
    case dk::LastRec:
    case dk::Pred:
    case dk::Succ:
      HistoryStep(k);
      break;
    case dk::Left:
      if (SelItem >= 0) --SelItem;
      if (SelLengthItem != 0) {
        SelItem = std::max(SelItem + SelLengthItem, -1);
        SelLengthItem = 0;
      }
      break;
    case dk::Right:
      if (SelItem < LastIndex()) ++SelItem;
      if (SelLengthItem != 0) {
        SelItem = std::min(SelItem + SelLengthItem, LastIndex());
        SelLengthItem = 0;
      }
      break;
    case dk::SelLeft:
      if (!StIn_.empty() && SelItem + SelLengthItem >= 0) --SelLengthItem;
      break;
    case dk::SelRight:
      if (SelItem + SelLengthItem < LastIndex()) ++SelLengthItem;
      break;
    case dk::Home:
      SelItem = -1;
      SelLengthItem = 0;
      break;
    case dk::End:
      SelItem = LastIndex();
      SelLengthItem = 0;
      break;
    case dk::Dat:
      host_->OnInfixCalculate(FValueExt, TokenList{});
      HistoryStep(dk::Equal);
      break;
    case dk::FE:
      Emode = !Emode;
      Redisplay();
      break;
    default:
      break;
  }
  if (paintLocked_) return;
  if (k == dk::Left || k == dk::Right) {
    PlaceFormulaCaret();
  } else {
    ShowTokens();
  }
}

void TDentakuDisplay::FormulaMemoryKey(DKCode k) {
  const bool unchanged = evaluatedValid_ && StIn_.Equals(evaluated_);
  if ((k == dk::MemPlus || k == dk::MemMinus || k == dk::MemSave) && !unchanged) {
    FormulaEvaluate(dk::Equal);
    // Completed as by "=": the next key begins a new formula.
    if (evaluatedValid_) completedBy_ = dk::Equal;
  }
  MemoryAction(k, FMemory);
}

void TDentakuDisplay::FormulaEvaluationList(TokenList& l) {
  l.clear();
  const int n = static_cast<int>(StIn_.size());
  l.reserve(StIn_.size() + 4);
  if (n > 0 && Is(StIn_[0].text, '-')) l.push_back({"0", kValueTag});
  for (int i = 0; i < n;) {
    const Token& t = StIn_[i];
    if (t.tag == kValueTag) {
      std::string number;
      // A "-" before the run is its sign after an operator or a function, or in "( -".
      if (i >= 1 && Is(StIn_[i - 1].text, '-') && StIn_[i - 1].tag == kOperatorTag && !l.empty() &&
          Is(l.back().text, '-')) {
        const bool afterOperatorOrFunction =
            i >= 2 && (StIn_[i - 2].tag == kOperatorTag || StIn_[i - 2].tag == kFunctionTag);
        const bool afterParen = i >= 2 && Is(StIn_[i - 2].text, '(');
        if (afterOperatorOrFunction || afterParen) {
          l.pop_back();
          number.push_back('-');
        }
      }
      while (i < n && (StIn_[i].tag == kValueTag ||
                       (Is(StIn_[i].text, '-') && i > 0 && Is(StIn_[i - 1].text, 'E')))) {
        if (Is(StIn_[i].text, '-')) StIn_.SetTag(i, 2);
        number += Is(StIn_[i].text, '.') ? locale_.decimalSep : StIn_[i].text;
        ++i;
      }
      l.push_back({std::move(number), kValueTag});
      continue;
    }
    if (t.tag == kOperatorTag || t.tag == kParenTag) {
      l.push_back(t);
    } else if (t.tag == kFunctionTag) {
      l.push_back(t);
      if (TakesNoArgument(StrToDKCode(t.text)))
        l.insert(l.end(), {{"(", kParenTag}, {")", kParenTag}});
    }
    ++i;
  }
  // Implicit multiplication, between two neighbours of the list as it was.
  const auto times = [](const Token& a, const Token& b) {
    const bool aValue = a.tag == kValueTag, aClose = Is(a.text, ')');
    const bool bOpen = Is(b.text, '('), bValue = b.tag == kValueTag,
               bFunction = b.tag == kFunctionTag;
    return (aValue && (bOpen || bFunction)) || (aClose && (bValue || bOpen || bFunction));
  };
  size_t count = 0;
  for (size_t j = 1; j < l.size(); ++j) count += times(l[j - 1], l[j]);
  if (count == 0) return;
  TokenList m;
  m.reserve(l.size() + count);
  for (size_t j = 0; j < l.size(); ++j) {
    const bool star = j + 1 < l.size() && times(l[j], l[j + 1]);
    m.push_back(std::move(l[j]));
    if (star) m.push_back({"*", kOperatorTag});
  }
  l = std::move(m);
}

void TDentakuDisplay::FormulaEvaluate(DKCode k) {
  evaluatedValid_ = false;
  if (StIn_.empty()) return;
  if (StIn_.back().text == "%" && StIn_.back().tag == kOperatorTag) {
    StIn_.pop_back();
    --SelItem;
    k = dk::Percent;
  }
  while (FParenCount > 0) {
    if (!StIn_.empty() && StIn_.back().text == "(") {
      StIn_.pop_back();
    } else {
      StIn_.push_back({")", kParenTag});
    }
    SelItem = LastIndex();
    SetParenCount(FParenCount - 1);
  }
  while (FParenCount < 0) {
    if (!StIn_.empty() && StIn_.front().text == ")") {
      StIn_.erase(0, 1);
      SelItem = std::max(SelItem - 1, -1);
    } else {
      StIn_.insert(0, Token{"(", kParenTag});
      ++SelItem;
    }
    SetParenCount(FParenCount + 1);
  }
  SelLengthItem = 0;
  TokenList l;
  l.swap(evaluationRoom_);
  struct GiveBack {
    TokenList& l;
    TokenList& room;
    ~GiveBack() { room.swap(l); }
  } giveBack{l, evaluationRoom_};
  FormulaEvaluationList(l);
  // Parentheses alone leave nothing to evaluate: a malformed formula, not a math fault.
  if (l.empty()) throw SyntaxFault();
  Value single = 0;
  const bool lone =
      l.size() == 1 && l[0].tag == kValueTag && TryEntryToFloat(l[0].text, single, locale_);
  const auto operationFormula = [this] {
    StIn_.assign(OperationTokens());
    StIn_.SetTag(1, 0);
    SelItem = LastIndex();
  };
  if (k == dk::Equal) {
    if (Sign != TSign::None && lone) {
      if (Sign == TSign::Times) {
        Enza = single;
      } else {
        Hienza = single;
      }
      SetValueExt(SignCalc(Sign, Hienza, Enza));
      operationFormula();
    } else {
      ListEvaluation::Kept kept(evaluation_);
      SetValueExt(EvalTokens(l, &kept));
      SplitLastOperation(l, &kept);
      TisuClear = true;
    }
    CompleteResult();
    host_->OnInfixCalculate(FValueExt, StIn_.list());
    HistoryStep(dk::Equal);
  } else {
    if (Sign != TSign::None && lone) {
      if (Sign == TSign::Division) {
        Hienza = single;
      } else {
        Enza = single;
      }
      operationFormula();
    } else {
      SplitLastOperation(l);
    }
    SetValueExt(PercentCalc(Sign, Hienza, Enza));
    CompleteResult();
    StIn_.push_back({"%", kOperatorTag});
    SelItem = LastIndex();
    host_->OnInfixCalculate(FValueExt, StIn_.list());
  }
  evaluated_.assign(StIn_.begin(), StIn_.end());
  evaluatedValid_ = true;
}

}  // namespace kobarin
