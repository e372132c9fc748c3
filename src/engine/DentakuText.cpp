// Text in and out of the calculator: values sent by other windows, the clipboard,
// and the tokenizer that turns free text into formula tokens.
#include <algorithm>

#include "DentakuDisplay.h"
#include "Faults.h"
#include "NumberPicture.h"

namespace kobarin {
namespace {

// Decodes UTF-8 leniently, at most `limit` characters: a malformed byte becomes U+FFFD,
// so any text is safe. `rest` is where decoding stopped.
std::u32string Decode(std::string_view s, size_t limit, size_t& rest) {
  std::u32string out;
  out.reserve(std::min(s.size(), limit));
  size_t i = 0;
  for (; i < s.size() && out.size() < limit;) {
    const unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = s[i + k];
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
    } else {
      out.push_back(cp);
      i += len;
    }
  }
  rest = i;
  return out;
}

std::string Encode(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Holds back the formula line's redrawing while several keys enter as one input.
class PaintLock {
 public:
  explicit PaintLock(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~PaintLock() { Release(); }
  void Release() { flag_ = was_; }

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

namespace {

// Plain ASCII within the limit: PasteText has nothing to convert.
bool PastesAsItIs(std::string_view clip) {
  return clip.size() <= kPasteLimit &&
         std::all_of(clip.begin(), clip.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

std::string PasteText(std::string_view clip, bool* cut) {
  if (PastesAsItIs(clip)) {
    if (cut) *cut = false;
    return std::string(clip);
  }
  size_t rest = 0;
  std::u32string s = Decode(clip, kPasteLimit, rest);
  if (cut) *cut = rest < clip.size();
  for (char32_t& c : s) {
    if (c == U'×') c = U'*';
    if (c == U'÷') c = U'/';
    // The minus sign and the dashes that documents write for it.
    if (c == U'ー' || c == U'−' || c == U'‐' || c == U'–') c = U'-';
    // Full-width ASCII forms and the ideographic space.
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
    if (c == 0x3000) c = U' ';
  }
  return Encode(s);
}

namespace {

constexpr int kLoneX = -1;

// The key names text splits into, the longest first, as indexes into names.Names(); kLoneX
// for a lone x. Other characters vanish.
void ScanNames(std::string_view s, const KeyNameList& names, std::vector<int>& found) {
  found.clear();
  found.reserve(s.size());
  while (!s.empty()) {
    const int i = names.LongestPrefix(s);
    if (i >= 0) {
      found.push_back(i);
      s.remove_prefix(names.Names()[i].first.size());
    } else if (s[0] == 'x' || s[0] == 'X') {
      // A lone x, not part of a name such as x^y or Exp, is the multiplication people type.
      found.push_back(kLoneX);
      s.remove_prefix(1);
    } else {
      size_t skip = 1;
      while (skip < s.size() && (static_cast<unsigned char>(s[skip]) & 0xC0) == 0x80) ++skip;
      s.remove_prefix(skip);
    }
  }
}

}  // namespace

void TextToStIn(std::string_view s, TokenList& list, const KeyNameList& names,
                std::vector<DKCode>* codes) {
  std::vector<int> found;
  ScanNames(s, names, found);
  list.clear();
  if (codes) codes->clear();
  for (const int i : found) {
    if (i == kLoneX) {
      list.push_back({"*", kOperatorTag});
      if (codes) codes->push_back(names.Find("*"));
    } else {
      const auto& [name, code] = names.Names()[i];
      list.push_back({name, KeyClass(code)});
      if (codes) codes->push_back(names.FoundCode(i));
    }
  }
}

const std::string& TDentakuDisplay::FormulaSeparators(const std::string& text,
                                                      std::string& out) const {
  // The key names spell the decimal point "."; grouping characters are no key.
  if (locale_.decimalSep == "." || locale_.decimalSep.empty()) return text;
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (!locale_.thousandSep.empty() &&
        text.compare(i, locale_.thousandSep.size(), locale_.thousandSep) == 0) {
      i += locale_.thousandSep.size();
    } else if (text.compare(i, locale_.decimalSep.size(), locale_.decimalSep) == 0) {
      out += '.';
      i += locale_.decimalSep.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

const KeyNameList& TDentakuDisplay::Names() {
  if (!StrKeyList) StrKeyList = std::make_unique<KeyNameList>(*texts_);
  return *StrKeyList;
}

void TDentakuDisplay::TextToStIn(std::string_view s, TokenList& list) {
  kobarin::TextToStIn(s, list, Names());
}

void TDentakuDisplay::InpValueAction(Value v) {
  try {
    switch (CalcOrder) {
      // A value from outside is complete: the next digit starts a new entry.
      case TCalcOrder::Common:
        SetValueExt(v);
        TisuClear = true;
        break;
      case TCalcOrder::InfixNotation:
        SetValueExt(v);
        PutOperand();
        TisuClear = true;
        break;
      case TCalcOrder::clFormula: {
        const std::string text = StrToNumericalStr(FormatGeneral(v, 15, locale_), FPrecision);
        PaintLock lock(paintLocked_);
        // A value is not an operator: after "=" it begins a new formula, never "Ans - v".
        if (FormulaCompleted()) ClearFormulaTokens();
        completedBy_ = 0;
        InsertValueTokens(text, true);
        break;
      }
    }
  } catch (const SilentAbort&) {
    return;
  }
  InpDentakuKey(0);
}

void TDentakuDisplay::PasteAction() {
  bool cut = false;
  std::string clip = host_->ClipboardText();
  const std::string text = PastesAsItIs(clip) ? std::move(clip) : PasteText(clip, &cut);
  // What is left out could change the result: the user must hear that it was.
  if (cut) host_->ErrorBeep();
  if (CalcOrder == TCalcOrder::clFormula) {
    DeleteSelectedTokens();
    // The tokens as TextToStIn makes them, looked at without making them.
    const KeyNameList& names = Names();
    std::vector<int> found;
    found.swap(pasteRoom_);
    struct GiveBack {
      std::vector<int>& found;
      std::vector<int>& room;
      ~GiveBack() { room.swap(found); }
    } giveBack{found, pasteRoom_};
    std::string converted;
    ScanNames(FormulaSeparators(text, converted), names, found);
    const auto tag = [&names](int i) {
      return i == kLoneX ? kOperatorTag : KeyClass(names.Names()[i].second);
    };
    bool first = true;
    PaintLock lock(paintLocked_);
    // A pasted expression that opens with a minus sign stands on its own: after "=" it is
    // a new formula, not a subtraction from the result ("-7" is minus seven).
    if (found.size() > 1 && found[0] != kLoneX && names.Names()[found[0]].first == "-" &&
        tag(found[1]) != kOperatorTag && FormulaCompleted()) {
      ClearFormulaTokens();
      completedBy_ = 0;
      first = false;
    }
    const auto pasteTokens = [&] {
      try {
        for (const int i : found) {
          const DKCode k = i == kLoneX ? names.Find("*") : names.FoundCode(i);
          // Text from outside is an expression: clearing, memory, cursor, "=" and the
          // other control keys never act from it. Ans and GT enter their values; GT never
          // clears the grand total, whatever key came before the paste.
          if (k == dk::Percent) {
            // A percent sign marks the formula for a percent evaluation; it does not evaluate.
            InsertToken("%", kOperatorTag);
            continue;
          }
          if (KeyClass(k) > kFunctionTag && k != dk::Ans) continue;
          const DKCode before = Key2;
          if (k == dk::GT && Key2 == dk::GT) Key2 = 0;
          FormulaInput(k, first);
          Key2 = before;
          first = false;
        }
      } catch (const SilentAbort&) {
        return;  // an abandoned key ends the paste; what came before it stays
      }
    };
    try {
      pasteTokens();
    } catch (...) {
      // A pasted "=" may fault; the line still shows what was pasted.
      lock.Release();
      if (!paintLocked_) ShowTokens();
      throw;
    }
    lock.Release();
    InpDentakuKey(0);
    return;
  }
  Value v = 0;
  if (!TryEntryToFloat(StrToNumericalStr(text, FPrecision), v, locale_)) v = 0;
  InpValue(v);
}

void TDentakuDisplay::CopyToClipboard(const std::string& fmt) {
  if (formula_.selLength > 0) {
    host_->SetClipboardText(SelectedFormulaText());
  } else if (fmt != "NoFormat") {
    // While reviewing the tape, the value of the step shown.
    Value shown = FValueExt;
    if (review_ >= 0 && correction_.empty()) {
      const TapeStep& s = tape_.AllSteps()[static_cast<std::size_t>(review_)];
      if (s.hasValue && !s.error && !s.valueText.empty()) shown = s.value;
    }
    host_->SetClipboardText(FormatFloatPicture(fmt, shown, locale_));
  } else {
    host_->SetClipboardText(Caption());  // while reviewing the tape, the step shown
  }
}

std::string TDentakuDisplay::SelectedFormulaText() const {
  // Character positions to byte offsets of the UTF-8 text.
  const std::string& t = formula_.text;
  const auto offset = [&t](int chars) {
    size_t i = 0;
    for (; i < t.size() && chars > 0; ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && --chars == 0) {
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
        break;
      }
    return i;
  };
  const size_t a = offset(formula_.selStart);
  const size_t b = offset(formula_.selStart + formula_.selLength);
  return t.substr(a, b - a);
}

void TDentakuDisplay::CutToClipboard() {
  if (CalcOrder != TCalcOrder::clFormula || SelLengthItem == 0) return;
  host_->SetClipboardText(SelectedFormulaText());
  DeleteSelectedTokens();
  ShowTokens();
}

void TDentakuDisplay::SelectAll() {
  if (CalcOrder != TCalcOrder::clFormula) return;
  SelItem = -1;
  SelLengthItem = static_cast<int>(StIn_.size());
  PlaceFormulaCaret();
}

}  // namespace kobarin
