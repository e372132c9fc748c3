// Key codes: the byte that names every calculator key, its names in three
// formats, its hint, and the classifications the input methods rely on.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Types.h"

namespace kobarin {

// Key codes the engine handles by name.
namespace dk {
inline constexpr DKCode Clear = 1, ClearEntry = 2, CEC = 3, Equal = 4, Add = 5, Subtract = 6,
                        Multiply = 7, Divide = 8, Power = 9, RootOf = 10, MarkUp = 11, nPr = 12,
                        nCr = 13, nHr = 14, Mod = 15, Digit0 = 16, Digit9 = 25, DoubleZero = 26,
                        TripleZero = 27, LParen = 29, RParen = 30, Decimal = 33, Percent = 34,
                        MemPlus = 35, MemMinus = 36, MRC = 37, MemClear = 38, MemSave = 39,
                        LogN = 42, Back = 48, PlusMinus = 50, GT = 51, E = 113, Ans = 114,
                        TaxInc = 96, TaxDed = 97, TaxIncTax = 98, TaxDedTax = 99, TaxInc2 = 102,
                        TaxDed2 = 103, TaxIncTax2 = 104, TaxDedTax2 = 105, Close = 192,
                        Minimize = 193, Start = 194, FirstRec = 222, LastRec = 223, Pred = 224,
                        Succ = 225, Left = 226, Right = 227, SelLeft = 228, SelRight = 229,
                        Home = 230, End = 231, Dat = 240, Original = 241, FE = 242, AddMode = 250;
// The calculation tape: review a step back and forward, correct the reviewed entry, re-check
// a second keying, and the tape window (a window key, which the engine leaves alone).
inline constexpr DKCode TapeBack = 244, TapeForward = 245, TapeCorrect = 246, TapeCheck = 247,
                        TapeWindow = 248;
inline constexpr DKCode Digit1 = 17, Digit2 = 18, Digit3 = 19, Digit4 = 20, Digit5 = 21,
                        Digit6 = 22, Digit7 = 23, Digit8 = 24;
// The function keys, by the names of format 0 ("10Power" is TenPower, "2Pi" TwoPi).
inline constexpr DKCode Sqrt = 64, Sin = 65, Cos = 66, Tan = 67, ArcSin = 68, ArcCos = 69,
                        ArcTan = 70, Sinh = 71, Cosh = 72, Tanh = 73, ArcSinh = 74, ArcCosh = 75,
                        ArcTanh = 76, Ln = 77, Log = 78, Int = 80, Frac = 81, Exp = 82,
                        TenPower = 83, Pi = 84, TwoPi = 85, Fact = 86, Sqr = 87, Reciprocal = 88,
                        DegToDMS = 91, DMSToDeg = 92;
}  // namespace dk

// The localizable texts of the keys. Japanese is the source; a translation
// replaces the table as a whole. Empty entries mean "use the fixed name".
struct KeyTexts {
  std::array<std::string, 256> label;  // Fmt 1 overrides
  std::array<std::string, 256> token;  // Fmt 2 overrides
  std::array<std::string, 256> hint;
  std::string errorText = "Error.";
  std::string syntaxErrorText = "Syntax Error.";
  // What the display tells beside the value about the tape: a reviewed step ("No.5"), a
  // correction being typed, a re-check under way and its outcome.
  std::string tapeStepText = "No.";
  std::string tapeCorrectText = "訂正";
  std::string tapeCheckText = "検算";
  std::string tapeCheckOkText = "検算OK";
  std::string tapeCheckNgText = "検算NG";
};
const KeyTexts& JapaneseKeyTexts();
// The table of the English interface.
const KeyTexts& EnglishKeyTexts();

// The name of a code in format 0 (identifier), 1 (key label) or 2 (expression token).
std::string DKCodeToStr(DKCode code, int fmt, const KeyTexts& texts = JapaneseKeyTexts());
std::string DKCodeToHint(DKCode code, const KeyTexts& texts = JapaneseKeyTexts());

// 0 binary operator, 1 parenthesis, 2 part of a number, 3 function, 4 other.
// Key classes, which are also the tags of the tokens of the infix and formula methods.
inline constexpr int kOperatorTag = 0;  // a binary operator
inline constexpr int kParenTag = 1;     // "(" or ")"
inline constexpr int kValueTag = 2;     // a number, or a key that is part of one
inline constexpr int kFunctionTag = 3;  // a function key
inline constexpr int kOtherClass = 4;   // any other key: no token
inline int KeyClass(DKCode code) {
  if ((code >= 5 && code <= 15) || code == 42) return kOperatorTag;
  if (code == 29 || code == 30) return kParenTag;
  if ((code >= 16 && code <= 27) || code == 33 || code == 113) return kValueTag;
  if ((code >= 50 && code <= 93) || (code >= 96 && code <= 99) || (code >= 102 && code <= 105))
    return kFunctionTag;
  return kOtherClass;
}
// The binary operator keys (codes 5 to 15 and 42).
inline bool IsOperatorKey(DKCode k) {
  return (k >= dk::Add && k <= dk::Mod) || k == dk::LogN;
}
// The tax keys of both rates, and those of the first rate only (which alone the infix and
// formula methods take).
inline bool IsTaxKey(DKCode k) {
  return (k >= 96 && k <= 99) || (k >= 102 && k <= 105);
}
inline bool IsFirstRateTaxKey(DKCode k) {
  return k >= 96 && k <= 99;
}
// The tape's keys (the window key among them).
inline bool IsTapeKey(DKCode k) {
  return k >= dk::TapeBack && k <= dk::TapeWindow;
}
// The key list's categories: 0 calculator operation, 1 operators, 2 digits, 3 memory,
// 4 tax, 5 trigonometry, 6 other functions.
inline constexpr int kKeyCategoryCount = 7;
int KeyCategory(DKCode code);
TSign DKCodeToSign(DKCode code);
// Reads only the low seven bits of the sign's ordinal.
DKCode SignToDKCode(int sign);
inline DKCode SignToDKCode(TSign sign) {
  return SignToDKCode(static_cast<int>(sign));
}

// Every name of every code, sorted without regard to case, for StrToDKCode and
// the longest-match tokenizer. A list for another language also holds the Japanese
// names, so text written under either language is read back.
class KeyNameList {
 public:
  explicit KeyNameList(const KeyTexts& texts = JapaneseKeyTexts());
  DKCode Find(std::string_view name) const;
  // The longest name that starts `text` (without regard to case): its index in
  // Names(), or -1.
  int LongestPrefix(std::string_view text) const;
  const std::vector<std::pair<std::string, DKCode>>& Names() const { return names_; }
  // Find(Names()[index].first), looked up once.
  DKCode FoundCode(int index) const { return found_[index]; }

 private:
  std::vector<std::pair<std::string, DKCode>> names_;
  std::vector<DKCode> found_;
  // Indexes into names_ by folded first byte, longest names first.
  std::array<std::vector<int>, 256> byFirst_;
  // For each folded first byte: the folded second bytes of its longer names (bit sets), and
  // its one-byte name (-1 when none).
  std::array<std::array<std::uint64_t, 4>, 256> seconds_{};
  std::array<int, 256> single_{};
};

// Case-insensitive ordering of names (ASCII letters fold; other bytes compare as they are).
int CompareNameText(std::string_view a, std::string_view b);

}  // namespace kobarin
