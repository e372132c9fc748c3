#include "DentakuDisplay.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "Faults.h"
#include "FloatOps.h"

namespace kobarin {

std::string NumberTemplate(int digits, TSeparator separator, const NumberLocale& locale) {
  if (separator == TSeparator::spJp)
    return digits <= 9 ? "-8億8888万8888_" : "-888兆8888億8888万8888_";
  const std::string eights(digits, '8');
  std::string body = eights;
  if (separator == TSeparator::spThousand) {
    body.clear();
    for (int i = 0; i < digits; ++i) {
      if (i > 0 && (digits - i) % 3 == 0) body += locale.thousandSep;
      body += '8';
    }
  }
  return "-" + body + locale.decimalSep;
}

bool DentakuHost::ExponentTextFits(const std::string& text, TSeparator separator,
                                   const NumberLocale& locale) {
  return TextLength(text) < TextLength(NumberTemplate(15, separator, locale));
}

TDentakuDisplay::TDentakuDisplay(DentakuHost* host)
    : host_(host ? host : &defaultHost_), texts_(&JapaneseKeyTexts()) {
  rng_.seed(static_cast<std::uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  caption_ = "0" + locale_.decimalSep;
  VariableClear();
}

void TDentakuDisplay::SetHost(DentakuHost* host) {
  host_ = host ? host : &defaultHost_;
}

void TDentakuDisplay::SetTexts(const KeyTexts* texts) {
  texts_ = texts ? texts : &JapaneseKeyTexts();
  StrKeyList.reset();
  tokenNames_.clear();
}

DKCode TDentakuDisplay::StrToDKCode(std::string_view s) {
  if (!StrKeyList) StrKeyList = std::make_unique<KeyNameList>(*texts_);
  return StrKeyList->Find(s);
}

std::string TDentakuDisplay::StrToNumericalStr(std::string_view text, int pre) {
  bool beeped = false;
  std::string r = kobarin::StrToNumericalStr(text, pre, locale_, &beeped);
  if (beeped) host_->Beep();
  return r;
}

void TDentakuDisplay::SwitchAddMode() {
  AddMode = !AddMode;
  // A shown value takes or drops its two decimals; an entry stays as keyed.
  if (CalcOrder == TCalcOrder::Common && TisuClear && !std::isnan(FValueExt) &&
      caption_.find(texts_->errorText) == std::string::npos)
    Redisplay();
  host_->OnAddModeChange(AddMode);
}

bool TDentakuDisplay::KeyAction(DKCode key) {
  if (CalcOrder != TCalcOrder::clFormula &&
      (caption_.find(texts_->errorText) != std::string::npos || std::isnan(FValueExt))) {
    if (key >= dk::Clear && key <= dk::CEC) {
      VariableClear();
      return true;
    }
    host_->ErrorBeep();
    return false;
  }
  // The key history moves on whatever happens to the key, faults included.
  struct ShiftKeys {
    TDentakuDisplay& d;
    DKCode key;
    ~ShiftKeys() {
      d.Key4 = d.Key3;
      d.Key3 = d.Key2;
      d.Key2 = key;
    }
  } shift{*this, key};
  try {
    switch (CalcOrder) {
      case TCalcOrder::Common:
        CommonKey(key);
        break;
      case TCalcOrder::InfixNotation:
        InfixKey(key);
        break;
      case TCalcOrder::clFormula:
        FormulaKey(key);
        break;
    }
  } catch (const SilentAbort&) {
    return true;  // the key was abandoned on purpose
  }
  return true;
}

void TDentakuDisplay::CheckValue(Value& v) {
  if (std::isnan(v)) {
    host_->ErrorBeep();
    caption_ = texts_->errorText;
    host_->OnChange();
    throw SilentAbort{};
  }
  // An infinite value has no text; it is a fault like every other overflow.
  if (std::isinf(v)) throw OverflowFault();
  if (!SmallValue && std::fabs(v) < PowerOfTen(1 - FPrecision)) v = 0;
}

void TDentakuDisplay::ShowFault(const std::string& text) {
  caption_ = text;
  host_->OnChange();
}

void TDentakuDisplay::ShowCaughtFault(const std::string& text) {
  host_->ErrorBeep();
  // The tape keeps the step that failed, to be seen and corrected.
  keepTape_ = true;
  if (CalcOrder != TCalcOrder::clFormula) VariableClear();
  keepTape_ = false;
  ShowFault(text);
}

void TDentakuDisplay::VariableClear() {
  SelItem = 0;
  SelLengthItem = 0;
  SetParenCount(0);
  SetValueExt(0);
  Hienza = 0;
  Enza = 0;
  SetvalGT(0);
  Sign = TSign::None;
  TisuClear = false;
  PointVariable = TPointVariable::PoHienza;
  StIn_.clear();
  evaluatedValid_ = false;
  completedBy_ = 0;
  if (CalcOrder != TCalcOrder::clFormula) StIn_.push_back({"0", kValueTag});
  // The formula line empties too: after a change of method it must neither show the old
  // formula nor hand its selection to the copy command.
  formula_ = FormulaLine{};
  lineBytes_.clear();
  lineShowsTokens_ = false;
  host_->OnFormulaChange();
  host_->OnChange();
  ++clearCount_;
  // A clear from outside (a new input method, a new start) begins a new tape; a clear key
  // does so once it is done.
  if (inputDepth_ == 0 && !replaying_ && !keepTape_) RestartTape();
}

const DecimalDigits* TDentakuDisplay::KnownDigits::For(Value v) const {
  return known && std::memcmp(&of, &v, 10) == 0 ? &digits : nullptr;
}

bool TDentakuDisplay::ShownValue::Same(Value value, const TDentakuDisplay& d) const {
  return valid && std::memcmp(&v, &value, 10) == 0 && small == d.SmallValue && emode == d.Emode &&
         twoDecimals == d.AddModeActive() && precision == d.FPrecision &&
         separator == d.FSeparator && decimalSep == d.locale_.decimalSep &&
         thousandSep == d.locale_.thousandSep;
}

void TDentakuDisplay::SetValueExt(Value v) {
  CheckValue(v);
  typedEntry_ = false;
  // A result is often shown twice running (once computed, once rounded): the texts are the
  // same as long as the settings are.
  if (shown_.Same(v, *this)) {
    FValueExt = shown_.valueExt;
    FValueStr = shown_.valueStr;
    caption_ = shown_.caption;
    valueDigits_ = shown_.digits;
    host_->OnChange();
    return;
  }
  shown_.valid = false;
  const Value given = v;
  const std::string& sep = locale_.decimalSep;
  std::string str;
  Value shown = 0;
  DecimalDigits digits;
  bool known = true;
  // The usual value is written without the zeros it would end in, and read back from its
  // digits.
  if (SmallValue || !EntryFixedText(v, locale_, str, shown, digits)) {
    str = SmallValue ? FormatGeneral(v, 18, locale_) : FormatFixed(v, 18, 18, locale_);
    if (str.find('E') == std::string::npos) {
      if (str.find(sep) == std::string::npos) str += sep;
      while (!str.empty() && str.back() == '0') str.pop_back();
      if (str.empty() || str == "0" + sep) str = "0";
    }
    // Next to the largest value, rounding to 18 digits can go past it. (The text is complete:
    // read as an entry it reads the same, and tells its digits.)
    if (!TryEntryToFloat(str, shown, locale_, &digits, &known)) throw OverflowFault();
  }
  valueDigits_ = {shown, digits, known};
  FValueExt = shown;
  FValueStr = std::move(str);

  std::string text;
  const Value mag = std::fabs(FValueExt);
  if (mag >= PowerOfTen(FPrecision) || Emode ||
      (SmallValue &&
       FormatGeneral(FValueExt, FPrecision, locale_).find('E') != std::string::npos)) {
    const int lowest = FPrecision <= 3 ? FPrecision : 3;
    for (int n = FPrecision; n >= lowest; --n) {
      text = FormatExponent(FValueExt, n, locale_);
      size_t e = text.find('E');
      size_t z = e;
      while (z > 0 && text[z - 1] == '0') --z;
      text.erase(z, e - z);
      e = z;
      if (e >= sep.size() && text.compare(e - sep.size(), sep.size(), sep) == 0) {
        text.erase(e - sep.size(), sep.size());
        e -= sep.size();
      }
      if (e + 1 < text.size() && text[e + 1] == '+') text.erase(e + 1, 1);
      if (host_->ExponentTextFits(text, FSeparator, locale_)) break;
    }
  } else {
    // The value's digits make the display too, when they are known.
    if (!known || FSeparator == TSeparator::spJp ||
        !ShortFixedText(digits, FPrecision, FSeparator == TSeparator::spThousand, locale_, text)) {
      switch (FSeparator) {
        case TSeparator::spNone:
          text = FormatFixed(FValueExt, FPrecision, FPrecision - 1, locale_);
          break;
        case TSeparator::spThousand:
          text = FormatNumber(FValueExt, FPrecision, FPrecision - 1, locale_);
          break;
        case TSeparator::spJp:
          text = kobarin::FloatToJpSeparator(FValueExt, FPrecision, FPrecision - 1, locale_);
          break;
      }
      if (text.find('E') == std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (text.find(sep) == std::string::npos) text += sep;
      }
    }
    if (AddModeActive() && text.find('E') == std::string::npos) {
      // Amounts show their cents, as far as the digits allow.
      int digitCount = 0;
      for (char c : text) digitCount += c >= '0' && c <= '9';
      const size_t p = text.rfind(sep);
      int decimals = p == std::string::npos ? 0 : TextLength(text.substr(p + sep.size()));
      for (; decimals < 2 && digitCount < FPrecision; ++decimals, ++digitCount) text += '0';
    }
    // The exponent texts depend on the host's panel; these do not.
    shown_ = {given,
              SmallValue,
              Emode,
              AddModeActive(),
              FPrecision,
              FSeparator,
              locale_.decimalSep,
              locale_.thousandSep,
              FValueExt,
              FValueStr,
              text,
              valueDigits_,
              true};
  }
  caption_ = std::move(text);
  host_->OnChange();
}

void TDentakuDisplay::SetValueStr(std::string_view input) {
  const std::string& sep = locale_.decimalSep;
  std::string str = StrToNumericalStr(input, FPrecision);
  Value v = 0;
  if (!TryEntryToFloat(str, v, locale_)) throw ConvertFault(str);
  FValueStr = str;
  FValueExt = v;
  CheckValue(FValueExt);

  std::string text;
  if (size_t e = str.find('E'); e != std::string::npos) {
    text = str;
    if (text.compare(1, sep.size(), sep) == 0) {
      size_t z = e;
      while (z > 0 && text[z - 1] == '0') --z;
      text.erase(z, e - z);
      e = z;
      if (e >= sep.size() && text.compare(e - sep.size(), sep.size(), sep) == 0) {
        text.erase(e - sep.size(), sep.size());
        e -= sep.size();
      }
      if (e + 1 < text.size() && text[e + 1] == '+') text.erase(e + 1, 1);
    }
  } else {
    const size_t p = str.find(sep);
    const int d = p == std::string::npos ? 0 : TextLength(str.substr(p + sep.size()));
    switch (FSeparator) {
      case TSeparator::spNone:
        text = FormatFixed(FValueExt, 18, d, locale_);
        break;
      case TSeparator::spThousand:
        text = FormatNumber(FValueExt, 18, d, locale_);
        break;
      case TSeparator::spJp:
        text = kobarin::FloatToJpSeparator(FValueExt, 18, d, locale_);
        break;
    }
    if (text.find(sep) == std::string::npos) text += sep;
  }
  if (CalcOrder == TCalcOrder::InfixNotation) {
    if (!StIn_.empty() && StIn_.back().tag == kValueTag) {
      StIn_.SetText(StIn_.size() - 1, FValueStr);
    } else {
      StIn_.push_back({FValueStr, kValueTag});
    }
  }
  caption_ = std::move(text);
  host_->OnChange();
}

void TDentakuDisplay::SetPrecision(int p) {
  FPrecision = p < 2 ? 2 : (p > 18 ? 18 : p);
  CheckValue(FValueExt);
}

void TDentakuDisplay::SetSeparator(TSeparator s) {
  FSeparator = s;
  Redisplay();
}

void TDentakuDisplay::SetParenCount(int n) {
  FParenCount = n;
  host_->OnParenCountChange(n);
}

namespace {

// Memory and grand total keep 18 significant digits and drop what the display
// cannot show.
Value MemoryValue(Value v, bool smallValue, int precision, const NumberLocale& loc) {
  Value r = v;
  if (std::isfinite(v)) ReadBack18(v, r, loc);
  if (!smallValue && std::fabs(r) <= PowerOfTen(1 - precision)) r = 0;
  return r;
}

// The same, telling the digits of the result where known; `given` are v's own, when known.
Value MemoryValue(Value v, bool smallValue, int precision, const NumberLocale& loc,
                  const DecimalDigits* given, DecimalDigits& digits, bool& known) {
  Value r = v;
  known = false;
  if (given && PlainSeparator(loc)) {
    // v is the value of its own 18-digit text already.
    digits = *given;
    known = true;
  } else if (std::isfinite(v)) {
    ReadBack18(v, r, loc, &digits, &known);
  }
  if (!smallValue && std::fabs(r) <= PowerOfTen(1 - precision)) {
    r = 0;
    digits = DecimalDigits{};
    known = true;
  }
  return r;
}

}  // namespace

void TDentakuDisplay::SetMemory(Value v) {
  FMemory = MemoryValue(v, SmallValue, FPrecision, locale_);
  host_->OnMemoryChange(FMemory);
}

void TDentakuDisplay::SetvalGT(Value v) {
  SetGrandTotal(v, nullptr);
}

void TDentakuDisplay::SetGrandTotal(Value v, const DecimalDigits* digits) {
  DecimalDigits d;
  bool known;
  FvalGT = MemoryValue(v, SmallValue, FPrecision, locale_, digits, d, known);
  totalDigits_ = {FvalGT, d, known};
  host_->OnMemoryChange(FMemory);
}

Value TDentakuDisplay::RoundResult(Value x) const {
  if (AddModeActive()) return RoundValue(x, RoundMode, 2, FPrecision);
  if (RoundF || SmallValue) return x;
  return RoundValue(x, RoundMode, RoundToRange, FPrecision);
}

// ---- Number entry, shared by the common and infix modes ----

void TDentakuDisplay::EnterChar(const std::string& c) {
  if (TisuClear) {
    FValueStr.clear();
    TisuClear = false;
  }
  if (FValueStr.empty() && c == locale_.decimalSep) {
    SetValueStr("0" + c);
    return;
  }
  const std::string candidate = FValueStr + c;
  Value v;
  if (!TryEntryToFloat(candidate, v, locale_)) {
    host_->Beep();
    return;
  }
  SetValueStr(candidate);
}

void TDentakuDisplay::NumberEntry(DKCode key) {
  if (key >= dk::Digit0 && key <= dk::Digit9) {
    EnterChar(std::string(1, static_cast<char>('0' + key - dk::Digit0)));
  } else if (key == dk::DoubleZero || key == dk::TripleZero) {
    for (int i = key == dk::DoubleZero ? 2 : 3; i > 0; --i) EnterChar("0");
  } else if (key == dk::Decimal) {
    EnterChar(locale_.decimalSep);
  } else if (key == dk::E) {
    EnterChar("E");
  }
}

void TDentakuDisplay::BackSpace() {
  if (FValueStr == "0") host_->Beep();
  if (TisuClear) {
    host_->Beep();
    return;
  }
  std::string rest = FValueStr;
  const std::string& sep = locale_.decimalSep;
  if (rest.size() >= sep.size() && rest.compare(rest.size() - sep.size(), sep.size(), sep) == 0) {
    rest.resize(rest.size() - sep.size());
  } else if (!rest.empty()) {
    size_t n = rest.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
    rest.resize(n);
  }
  SetValueStr(rest);
}

bool TDentakuDisplay::InExponentEntry() const {
  return !TisuClear && FValueStr.find('E') != std::string::npos;
}

void TDentakuDisplay::ToggleExponentSign() {
  std::string s = FValueStr;
  if (size_t m = s.find("E-"); m != std::string::npos) {
    s.erase(m + 1, 1);
  } else if (size_t p = s.find("E+"); p != std::string::npos) {
    s[p + 1] = '-';
  } else {
    s.insert(s.find('E') + 1, "-");
  }
  SetValueStr(s);
}

void TDentakuDisplay::ToggleEntrySign() {
  std::string s = FValueStr;
  if (!s.empty() && s[0] == '-') {
    s.erase(0, 1);
  } else {
    s.insert(0, "-");
  }
  SetValueStr(s);
}

void TDentakuDisplay::HistoryStep(DKCode key) {
  if (!CalcList) return;
  const int count = CalcList->ItemCount();
  int& cursor = CalcList->Tag;
  switch (key) {
    case dk::Equal:
      cursor = count - 1;
      return;
    case dk::FirstRec:
      cursor = 0;
      break;
    case dk::LastRec:
      cursor = count - 1;
      break;
    case dk::Pred:
      --cursor;
      break;
    case dk::Succ:
      ++cursor;
      break;
    default:
      return;
  }
  if (cursor < 0) cursor = 0;
  if (cursor > count - 1) cursor = count - 1;
  if (count > 0) {
    SetValueExt(CalcList->ItemValue(cursor));
    // In the infix method the recalled value is also the operand "=" will use.
    if (CalcOrder == TCalcOrder::InfixNotation) PutOperand();
    if (CalcOrder == TCalcOrder::clFormula) {
      InpFormula(CalcList->ItemCaption(cursor));
      SelItem = LastIndex();
      SelLengthItem = 0;
    }
  }
}

}  // namespace kobarin
