#include "DecToHexCalc.h"

#include <cctype>
#include <cmath>

#include "Faults.h"

namespace kobarin {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int ModeBits(THexMode mode) {
  switch (mode) {
    case THexMode::Byte:
      return 8;
    case THexMode::Word:
      return 16;
    case THexMode::Dword:
      return 32;
    case THexMode::Qword:
    case THexMode::Decimal:
      break;
  }
  return 64;
}

// Characters a panel may hold in an integer mode.
int IntegerLimit(THexMode mode) {
  return ModeBits(mode) / 4;
}

std::string HexDigits(std::uint64_t u) {
  std::string s;
  do {
    s.insert(s.begin(), kHexDigits[u & 0xF]);
    u >>= 4;
  } while (u != 0);
  return s;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsHexDigit(char c) {
  return HexDigitValue(c) >= 0;
}

// An unsigned hexadecimal integer of 1 to 16 digits.
std::optional<std::uint64_t> ReadHexInteger(std::string_view s) {
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::uint64_t u = 0;
  for (char c : s) {
    const int d = HexDigitValue(c);
    if (d < 0) return std::nullopt;
    u = u << 4 | static_cast<unsigned>(d);
  }
  return u;
}

// Drops the last character (a separator may take several bytes).
void DropLastChar(std::string& s) {
  if (s.empty()) return;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.resize(i);
}

int CountHexDigits(const std::string& s) {
  int n = 0;
  for (char c : s) n += IsHexDigit(c);
  return n;
}

}  // namespace

int HexModeToType(THexMode mode) {
  return mode == THexMode::Decimal ? -1 : ModeBits(mode);
}

THexMode HexModeFromType(int type) {
  switch (type) {
    case 8:
      return THexMode::Byte;
    case 16:
      return THexMode::Word;
    case 64:
      return THexMode::Qword;
    case -1:
      return THexMode::Decimal;
  }
  return THexMode::Dword;
}

THexCopyFormat HexCopyFormatFromTag(int tag) {
  if (tag == 1) return THexCopyFormat::Pascal;
  if (tag == 2) return THexCopyFormat::None;
  return THexCopyFormat::C;
}

std::optional<std::string> HexFromValue(Value v, THexMode mode, const std::string& displayText,
                                        int precision, const NumberLocale& loc) {
  if (!std::isfinite(v)) return std::nullopt;
  constexpr Value kTwo63 = 9223372036854775808.0L;
  if (mode != THexMode::Decimal) {
    const Value i = std::trunc(v);
    const Value half = std::ldexp(1.0L, ModeBits(mode) - 1);
    if (i < -half || i >= half) return std::nullopt;
    std::uint64_t u = static_cast<std::uint64_t>(static_cast<std::int64_t>(i));
    if (ModeBits(mode) < 64) u &= (std::uint64_t{1} << ModeBits(mode)) - 1;
    return HexDigits(u);
  }
  if (displayText.find('E') != std::string::npos) return std::nullopt;
  Value a = std::fabs(v);
  const Value whole = std::trunc(a);
  if (whole >= kTwo63) return std::nullopt;
  std::string text = HexDigits(static_cast<std::uint64_t>(whole)) + loc.decimalSep;
  a -= whole;
  const int k = precision - TextLength(text) - 1;
  for (int n = 0; n < k && a != 0; ++n) {
    a *= 16;  // exact: the fraction only shifts
    const Value digit = std::trunc(a);
    text += kHexDigits[static_cast<int>(digit)];
    a -= digit;
  }
  if (v < 0) text.insert(0, "-");
  if (text.ends_with(loc.decimalSep)) text.resize(text.size() - loc.decimalSep.size());
  return text;
}

std::optional<Value> HexStrToFloat(const std::string& text, const NumberLocale& loc) {
  std::string s = text;
  const bool negative = s.find('-') != std::string::npos;
  if (negative) s.erase(0, 1);
  std::string integer = s, fraction;
  if (const size_t p = s.find(loc.decimalSep); p != std::string::npos) {
    integer = s.substr(0, p);
    fraction = s.substr(p + loc.decimalSep.size());
  }
  const auto whole = ReadHexInteger(integer);
  if (!whole) return std::nullopt;
  Value result = 0;
  Value scale = 1;
  for (char c : fraction) {
    const int d = HexDigitValue(c);
    if (d < 0) return std::nullopt;
    scale /= 16;
    result += d * scale;
  }
  result += static_cast<Value>(*whole);
  return negative ? -result : result;
}

std::optional<Value> HexToValue(const std::string& text, THexMode mode, const NumberLocale& loc) {
  if (mode == THexMode::Decimal) return HexStrToFloat(text, loc);
  const auto t = ReadHexInteger(text);
  if (!t) return std::nullopt;
  switch (mode) {
    case THexMode::Byte:
      return static_cast<std::int8_t>(*t & 0xFF);
    case THexMode::Word:
      return static_cast<std::int16_t>(*t & 0xFFFF);
    case THexMode::Dword:
      if (*t > 0xFFFFFFFFu) return std::nullopt;
      return static_cast<std::int32_t>(*t);
    default:
      return static_cast<std::int64_t>(*t);
  }
}

std::string HexPasteFilter(const std::string& clip, THexMode mode, const NumberLocale& loc) {
  const bool decimal = mode == THexMode::Decimal;
  std::string r;
  bool point = false;
  for (size_t i = 0; i < clip.size();) {
    const bool isSep = clip.compare(i, loc.decimalSep.size(), loc.decimalSep) == 0;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(clip[i])));
    if (!isSep && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'F')) {
      ++i;
      continue;
    }
    if (isSep && (!decimal || point)) {
      i += loc.decimalSep.size();
      continue;
    }
    const bool full =
        decimal ? CountHexDigits(r) >= 15 : static_cast<int>(r.size()) >= IntegerLimit(mode);
    if (full) break;
    if (isSep) {
      if (r.empty()) r = "0";
      r += loc.decimalSep;
      point = true;
      i += loc.decimalSep.size();
    } else {
      r += c;
      ++i;
    }
  }
  const size_t first = r.find_first_not_of('0');
  if (first == std::string::npos) return r.empty() ? r : "0";
  r.erase(0, first);
  if (r.starts_with(loc.decimalSep)) r.insert(0, "0");
  return r;
}

THexKey HexKeyOf(char c) {
  if (IsHexDigit(c)) return THexKey::Digit;
  if (c == '.') return THexKey::Decimal;
  if (c == '\b') return THexKey::BackSpace;
  return THexKey::None;
}

TCalcHex::TCalcHex(TDentakuDisplay& calc) : calc_(calc) {}

void TCalcHex::DentakuDisplayChange() {
  caption_ = kHexCaption;
  faulted_ = false;
  const auto text =
      HexFromValue(calc_.ValueExt(), mode_, calc_.Caption(), calc_.Precision(), calc_.Locale());
  if (!text) {
    panel_ = kHexOverflow;
    return;
  }
  panel_ = *text;
  static const char* const kSuffix[] = {" Byte", " Word", " Dword", " Qword", " "};
  caption_ += kSuffix[static_cast<int>(mode_)];
  if (mode_ == THexMode::Decimal) caption_ += kHexDecimalCaption;
}

void TCalcHex::SetMode(THexMode mode) {
  mode_ = mode;
  DentakuDisplayChange();
}

int TCalcHex::HexDigitCount() const {
  return CountHexDigits(panel_);
}

void TCalcHex::InpValueFromHexPanel() {
  const auto v = HexToValue(panel_, mode_, calc_.Locale());
  if (!v) throw ConvertFault(panel_);
  if (calc_.CalcOrder == TCalcOrder::clFormula) {
    // The number being typed in the formula is replaced, not extended: its digit
    // tokens at the end go, and the caret moves back over them.
    TokenList tokens = calc_.StIn();
    int removed = 0;
    while (!tokens.empty() && tokens.back().tag == kValueTag) {
      tokens.pop_back();
      ++removed;
    }
    if (removed > 0) {
      calc_.SelItem -= removed;
      calc_.InpFormula(FormulaText(tokens));
    }
  }
  calc_.InpValue(*v);
}

bool TCalcHex::HexKey(THexKey key, char digit) {
  if (key == THexKey::None || PassesKeys()) return false;
  const std::string& sep = calc_.Locale().decimalSep;
  if (key == THexKey::BackSpace) {
    if (panel_ == "0") Beep();
    const bool finished = calc_.TisuClear;
    if (finished) {
      Beep();
    } else {
      DropLastChar(panel_);
      if (panel_.empty()) panel_ = "0";
    }
    InpValueFromHexPanel();
    // A sent value counts as complete; a hex number being typed is still being typed.
    calc_.TisuClear = finished;
    return true;
  }
  const bool decimal = mode_ == THexMode::Decimal;
  if (key == THexKey::Decimal && !decimal) return true;
  if (calc_.TisuClear) panel_.clear();
  if (decimal ? HexDigitCount() >= 15 : TextLength(panel_) >= IntegerLimit(mode_)) return true;
  const bool fresh = calc_.TisuClear || panel_ == "0";
  if (key == THexKey::Decimal) {
    if (fresh) panel_ = "0";
    if (panel_.find(sep) == std::string::npos) panel_ += sep;
  } else {
    if (fresh) panel_.clear();
    panel_ += static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
  }
  try {
    InpValueFromHexPanel();
  } catch (const ConvertFault&) {
    panel_ = kHexOverflow;
  }
  calc_.TisuClear = false;
  return true;
}

std::string TCalcHex::CopyText() const {
  if (mode_ == THexMode::Decimal) return panel_;
  switch (CopyFormat) {
    case THexCopyFormat::C:
      return "0x" + panel_;
    case THexCopyFormat::Pascal:
      return "$" + panel_;
    case THexCopyFormat::None:
      break;
  }
  return panel_;
}

void TCalcHex::Paste(const std::string& clip) {
  std::string text = HexPasteFilter(clip, mode_, calc_.Locale());
  if (text.empty()) return;
  panel_ = std::move(text);
  InpValueFromHexPanel();
}

}  // namespace kobarin
