// The hexadecimal companion of the calculator: the calculator's value as a signed
// integer of 8 to 64 bits or as a hexadecimal fraction, and hexadecimal entry into
// the calculator. No widgets: the window draws PanelText() and Caption(), forwards
// its keys to HexKey and its menu commands to the methods below.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DentakuDisplay.h"
#include "NumberFormat.h"
#include "TranslationMark.h"
#include "Types.h"

namespace kobarin {

enum class THexMode { Byte, Word, Dword, Qword, Decimal };
// The copy formats of the menu, by their tags.
enum class THexCopyFormat { C = 0, Pascal = 1, None = 2 };

inline constexpr const char* kHexOverflow = "OVERFLOW";
// The caption's words, shown translated (scope "DecToHexCalc").
inline constexpr const char* kHexCaption = QT_TRANSLATE_NOOP("DecToHexCalc", "16進数演算 ");
inline constexpr const char* kHexDecimalCaption = QT_TRANSLATE_NOOP("DecToHexCalc", "小数付");

// The settings value CalcHex/Type: 8, 16, 32, 64, or −1 for the fraction mode.
int HexModeToType(THexMode mode);
// Reads CalcHex/Type; another value gives Dword.
THexMode HexModeFromType(int type);
// Option/HexCopyForm; another value gives C.
THexCopyFormat HexCopyFormatFromTag(int tag);

// The panel text for value v in a mode, or nullopt when it is out of range.
// displayText is the calculator's display (exponent form is out of range in the
// fraction mode); precision its number of display digits.
std::optional<std::string> HexFromValue(Value v, THexMode mode, const std::string& displayText,
                                        int precision, const NumberLocale& loc = {});
// A panel text read back as a value; nullopt when it is no hexadecimal number.
std::optional<Value> HexToValue(const std::string& text, THexMode mode,
                                const NumberLocale& loc = {});
// The fraction mode's reading: optional "-", hexadecimal integer, separator, digits.
std::optional<Value> HexStrToFloat(const std::string& text, const NumberLocale& loc = {});
// Clipboard text filtered into a panel text (empty when nothing is left).
std::string HexPasteFilter(const std::string& clip, THexMode mode, const NumberLocale& loc = {});

// The keys the window forwards. Everything else goes to the main window.
enum class THexKey { None, Digit, Decimal, BackSpace };
// Maps a key character: '0'..'9', 'A'..'F' (either case) are digits, '.' the decimal
// key, '\b' Backspace.
THexKey HexKeyOf(char c);

class TCalcHex {
 public:
  explicit TCalcHex(TDentakuDisplay& calc);

  // DentakuDisplayChange: shows the calculator's value in the current mode.
  void DentakuDisplayChange();
  // The main window caught a calculation fault and puts its text into the panel.
  void ShowFault(const std::string& text) {
    panel_ = text;
    faulted_ = true;
  }
  // Over the width of the mode, or showing a fault: the keys belong to the main window,
  // which clears it.
  bool PassesKeys() const { return faulted_ || panel_ == kHexOverflow; }

  const std::string& PanelText() const { return panel_; }
  const std::string& Caption() const { return caption_; }

  THexMode Mode() const { return mode_; }
  // MnuClick: the "." key and the copy-format menu depend on it (DecimalEnabled).
  void SetMode(THexMode mode);
  bool DecimalEnabled() const { return mode_ == THexMode::Decimal; }
  THexCopyFormat CopyFormat = THexCopyFormat::C;

  // FormShortCut for one key press. Returns false when the key belongs to the main
  // window (its key handler takes it with its shift state). BackSpace lets a
  // conversion fault (ConvertFault) through to the general fault handling.
  bool HexKey(THexKey key, char digit = 0);
  bool HexKeyChar(char c) { return HexKey(HexKeyOf(c), c); }
  // InpValuefromHexPanel: converts the panel text and enters it into the calculator
  // (in formula mode replacing the number at the end of the formula). Throws
  // ConvertFault when the text is no hexadecimal number.
  void InpValueFromHexPanel();

  // mnuCopyClick: the clipboard text.
  std::string CopyText() const;
  // mnuPasteClick. A text that leaves nothing after filtering changes nothing; a
  // conversion fault (ConvertFault) goes to the general fault handling.
  void Paste(const std::string& clip);

  // The default system sound (Backspace on "0" or on a finished number).
  std::function<void()> OnBeep;

 private:
  void Beep() {
    if (OnBeep) OnBeep();
  }
  int HexDigitCount() const;

  TDentakuDisplay& calc_;
  THexMode mode_ = THexMode::Dword;
  std::string panel_ = "0";
  bool faulted_ = false;
  std::string caption_ = kHexCaption;
};

}  // namespace kobarin
