#include "KeyCodes.h"

#include <algorithm>

namespace kobarin {
namespace {

// Fixed names. A null label or token means the localizable text of KeyTexts.
struct FixedName {
  DKCode code;
  const char* ident;
  const char* label;
  const char* token;
};

constexpr FixedName kNames[] = {
    {1, "Clear", "C", "C"},
    {2, "ClearEntry", "CE", "CE"},
    {3, "CEC", "CE/C", "CE/C"},
    {4, "Equal", "=", "="},
    {5, "Add", "+", "+"},
    {6, "Subtract", "-", "-"},
    {7, "Multiply", "*", "*"},
    {8, "Divide", "/", "/"},
    {9, "Power", "x^y", "^"},
    {10, "RootOf", nullptr, "^(1/x)"},
    {11, "MarkUp", "MU", "MU"},
    {12, "nPr", "nPr", "nPr"},
    {13, "nCr", "nCr", "nCr"},
    {14, "nHr", "nHr", "nHr"},
    {15, "Mod", "mod", "mod"},
    {16, "0", "0", "0"},
    {17, "1", "1", "1"},
    {18, "2", "2", "2"},
    {19, "3", "3", "3"},
    {20, "4", "4", "4"},
    {21, "5", "5", "5"},
    {22, "6", "6", "6"},
    {23, "7", "7", "7"},
    {24, "8", "8", "8"},
    {25, "9", "9", "9"},
    {26, "00", "00", "00"},
    {27, "000", "000", "000"},
    {29, "LParen", "(", "("},
    {30, "RParen", ")", ")"},
    {33, "Decimal", ".", "."},
    {34, "Percent", "%", "%"},
    {35, "MemPlus", "M+", "M+"},
    {36, "MemMinus", "M-", "M-"},
    {37, "MRC", "MRC", "MRC"},
    {38, "MemClear", "MC", "MC"},
    {39, "MemSave", "MS", "MS"},
    {42, "LogN", "LogN", "LogN"},
    {48, "Back", "Back", "Back"},
    {50, "PlusMinus", "+/-", "+/-"},
    {51, "GT", "GT", "GT"},
    {52, "ArcCot", "ArcCot", "ArcCot"},
    {53, "ArcCotH", "ArcCotH", "ArcCotH"},
    {54, "ArcCsc", "ArcCsc", "ArcCsc"},
    {55, "ArcCscH", "ArcCscH", "ArcCscH"},
    {56, "ArcSec", "ArcSec", "ArcSec"},
    {57, "ArcSecH", "ArcSecH", "ArcSecH"},
    {58, "Cot", "Cot", "Cot"},
    {59, "CotH", "CotH", "CotH"},
    {60, "Csc", "Csc", "Csc"},
    {61, "CscH", "CscH", "CscH"},
    {62, "Sec", "Sec", "Sec"},
    {63, "SecH", "SecH", "SecH"},
    {64, "Sqrt", "\u221A", "Sqrt"},
    {65, "Sin", "Sin", "Sin"},
    {66, "Cos", "Cos", "Cos"},
    {67, "Tan", "Tan", "Tan"},
    {68, "ArcSin", "ArcSin", "ArcSin"},
    {69, "ArcCos", "ArcCos", "ArcCos"},
    {70, "ArcTan", "ArcTan", "ArcTan"},
    {71, "Sinh", "Sinh", "Sinh"},
    {72, "Cosh", "Cosh", "Cosh"},
    {73, "Tanh", "Tanh", "Tanh"},
    {74, "ArcSinh", "ArcSinh", "ArcSinh"},
    {75, "ArcCosh", "ArcCosh", "ArcCosh"},
    {76, "ArcTanh", "ArcTanh", "ArcTanh"},
    {77, "Ln", "Ln", "Ln"},
    {78, "Log", "Log", "Log"},
    {80, "Int", "Int", "Int"},
    {81, "Frac", "Frac", "Frac"},
    {82, "Exp", "Exp", "Exp"},
    {83, "10Power", "10^X", "10^X"},
    {84, "Pi", "Pi", "Pi"},
    {85, "2Pi", "2Pi", "[2Pi]"},
    {86, "Fact", "n!", "n!"},
    {87, "Sqr", "Sqr", "Sqr"},
    {88, "Reciprocal", "1/x", "1/x"},
    {89, "Random", "Rand", "Rand"},
    {90, "Log2", "Log2", "Log2"},
    {91, "DegToDMS", "DMS", "DegToDMS"},
    {92, "DMSToDeg", "Deg", "DMSToDeg"},
    {93, "2Power", "2^X", "2^X"},
    {96, "TaxInc", nullptr, nullptr},
    {97, "TaxDed", nullptr, nullptr},
    {98, "TaxIncTax", nullptr, nullptr},
    {99, "TaxDedTax", nullptr, nullptr},
    {102, "TaxInc2", nullptr, nullptr},
    {103, "TaxDed2", nullptr, nullptr},
    {104, "TaxIncTax2", nullptr, nullptr},
    {105, "TaxDedTax2", nullptr, nullptr},
    {113, "E", "E", "E"},
    {114, "Ans", "Ans", "Ans"},
    {192, "Close", nullptr, "Close"},
    {193, "Minimize", nullptr, "Minimize"},
    {194, "Start", nullptr, "Start"},
    {222, "FirstRec", nullptr, "FirstRec"},
    {223, "LastRec", nullptr, "LastRec"},
    {224, "Pred", nullptr, "Pred"},
    {225, "Succ", nullptr, "Succ"},
    {226, "Left", "\u2190", "<-"},
    {227, "Right", "\u2192", "->"},
    {228, "SelLeft", nullptr, "Select<-"},
    {229, "SelRight", nullptr, "Select->"},
    {230, "Home", "Home", "Home"},
    {231, "End", "End", "End"},
    {240, "Dat", "Dat", "Dat"},
    {241, "Original", "Original", "Original"},
    {242, "FE", "F-E", "F-E"},
    {244, "TapeBack", nullptr, "TapeBack"},
    {245, "TapeForward", nullptr, "TapeForward"},
    {246, "TapeCorrect", nullptr, "TapeCorrect"},
    {247, "TapeCheck", nullptr, "TapeCheck"},
    {248, "TapeWindow", nullptr, "TapeWindow"},
    {250, "AddMode", nullptr, "AddMode"},
};

// The localizable texts of one language.
struct LangText {
  DKCode code;
  const char* label;
  const char* token;
  const char* hint;
};

constexpr LangText kJapanese[] = {
    {1, nullptr, nullptr, "メモリの内容を除くすべてをクリアする。"},
    {2, nullptr, nullptr, "入力中の数値を0にクリアする。"},
    {3, nullptr, nullptr, "一度押すと[CE]、2度連続押しで[C]と同じ。"},
    {4, nullptr, nullptr, "イコールキー。"},
    {5, nullptr, nullptr, "演算命令キー。"},
    {6, nullptr, nullptr, "演算命令キー。"},
    {7, nullptr, nullptr, "演算命令キー。"},
    {8, nullptr, nullptr, "演算命令キー。"},
    {9, nullptr, nullptr, "XのY乗を返す。"},
    {10, "n乗根", nullptr, "XのY分の1乗を返す。"},
    {11, nullptr, nullptr, "粗利計算に用いる。"},
    {12, nullptr, nullptr, "順列を整数部分で計算する。"},
    {13, nullptr, nullptr, "組み合わせを整数部分で計算する。"},
    {14, nullptr, nullptr, "重複組み合わせを整数部分で計算する。"},
    {15, nullptr, nullptr, "剰余を返す。"},
    {16, nullptr, nullptr, "置数キー。"},
    {17, nullptr, nullptr, "置数キー。"},
    {18, nullptr, nullptr, "置数キー。"},
    {19, nullptr, nullptr, "置数キー。"},
    {20, nullptr, nullptr, "置数キー。"},
    {21, nullptr, nullptr, "置数キー。"},
    {22, nullptr, nullptr, "置数キー。"},
    {23, nullptr, nullptr, "置数キー。"},
    {24, nullptr, nullptr, "置数キー。"},
    {25, nullptr, nullptr, "置数キー。"},
    {26, nullptr, nullptr, "0を2回押すのに同じ。"},
    {27, nullptr, nullptr, "0を3回押すのに同じ。"},
    {29, nullptr, nullptr, "左括弧を入力する。"},
    {30, nullptr, nullptr, "右括弧を入力する。"},
    {33, nullptr, nullptr,
     "小数点キー。入力する数値の小数点の位置で押す。小数桁だけの場合には、小数点の前に[0]"
     "キーを押す必要はありません。"},
    {34, nullptr, nullptr, "パーセント計算に用いる。"},
    {35, nullptr, nullptr, "表示されている値をメモリに加算する。"},
    {36, nullptr, nullptr, "メモリから表示されている値を減算する。"},
    {37, nullptr, nullptr,
     "メモリの内容を表示する、2回連続して押すとメモリの内容を0にクリアする。"},
    {38, nullptr, nullptr, "メモリの内容を0にクリアする。"},
    {39, nullptr, nullptr, "表示されている値をメモリに代入する。"},
    {42, nullptr, nullptr, "X[LogN]Y。底XでYの対数を返す。"},
    {48, nullptr, nullptr, "入力中の数値を1桁ずつ削除する。"},
    {50, nullptr, nullptr, "符号を反転する。"},
    {51, nullptr, nullptr, "グランドトータル"},
    {52, nullptr, nullptr, "アークコタンジェント"},
    {53, nullptr, nullptr, "ハイパボリックアークコタンジェント"},
    {54, nullptr, nullptr, "アークコセカント"},
    {55, nullptr, nullptr, "ハイパボリックアークコセカント"},
    {56, nullptr, nullptr, "アークセカント"},
    {57, nullptr, nullptr, "ハイパボリックアークセカント"},
    {58, nullptr, nullptr, "コタンジェント"},
    {59, nullptr, nullptr, "ハイパボリックコタンジェント"},
    {60, nullptr, nullptr, "コセカント"},
    {61, nullptr, nullptr, "ハイパボリックコセカント"},
    {62, nullptr, nullptr, "セカント"},
    {63, nullptr, nullptr, "ハイパボリックセカント"},
    {64, nullptr, nullptr, "平方根を返す。"},
    {65, nullptr, nullptr, "サイン"},
    {66, nullptr, nullptr, "コサイン"},
    {67, nullptr, nullptr, "タンジェント"},
    {68, nullptr, nullptr, "アークサイン"},
    {69, nullptr, nullptr, "アークコサイン"},
    {70, nullptr, nullptr, "アークタンジェント"},
    {71, nullptr, nullptr, "ハイパボリックサイン"},
    {72, nullptr, nullptr, "ハイパボリックコサイン"},
    {73, nullptr, nullptr, "ハイパボリックタンジェント"},
    {74, nullptr, nullptr, "ハイパボリックアークサイン"},
    {75, nullptr, nullptr, "ハイパボリックアークコサイン"},
    {76, nullptr, nullptr, "ハイパボリックアークタンジェント"},
    {77, nullptr, nullptr, "自然対数を返す。"},
    {78, nullptr, nullptr, "10を底とするXの対数を返す。"},
    {80, nullptr, nullptr, "整数部分を返す。"},
    {81, nullptr, nullptr, "小数部分を返す。"},
    {82, nullptr, nullptr, "e（自然対数の底）のX乗の値を返す。"},
    {83, nullptr, nullptr, "10のX乗を返す。Logの逆関数。"},
    {84, nullptr, nullptr, "円周率の近似値[3.14159265358979]を返す。"},
    {85, nullptr, nullptr, "円周率の近似値*2 [6.28318530717959] を返す。"},
    {86, nullptr, nullptr, "表示されている値の整数部分の階乗を返す。"},
    {87, nullptr, nullptr, "自乗を返す。"},
    {88, nullptr, nullptr, "逆数を返す。"},
    {89, nullptr, nullptr, "(0<X<1)の乱数を発生させる。"},
    {90, nullptr, nullptr, "基数2の対数を計算する。"},
    {91, nullptr, nullptr, "表示を10進数の度とみなし、度分秒に変換する。"},
    {92, nullptr, nullptr, "表示の値を度分秒形式とみなし、10進数の度に変換する。"},
    {93, nullptr, nullptr, "2のX乗を返す。Log2の逆関数。"},
    // The tax hints say what each key computes from the displayed value.
    {96, "税込", "[税込]",
     "表示されている値を税抜きの値として税込みの値を表示｡2度連続押しで税、3度連続押しでもとの値に"
     "戻る。"},
    {97, "税抜", "[税抜]",
     "表示されている値を税込みの値として税抜きの値を表示｡2度連続押しで含まれる税、3度連続押しでも"
     "との値に戻る。"},
    {98, "税", "[税]",
     "表示されている値を税抜きの値として税を表示､2度連続押しで元の値を税込みの値として含まれる税を"
     "表示｡3度連続押しでもとの値に戻る。"},
    {99, "税抜-税", "[税抜-税]", nullptr},
    {102, "税込2", "[税込2]", nullptr},
    {103, "税抜2", "[税抜2]", nullptr},
    {104, "税2", "[税2]", nullptr},
    {105, "税抜-税2", "[税抜-税2]", nullptr},
    {113, nullptr, nullptr, "指数入力"},
    {114, nullptr, nullptr, "最後に確定した結果を返す。"},
    {192, "終了", nullptr, "終了"},
    {193, "最小化", nullptr, "最小化"},
    {194, "起動", nullptr, nullptr},
    {222, "履歴の先頭", nullptr, "履歴の先頭を表示する。"},
    {223, "履歴の最後", nullptr, "履歴の最後を表示する。"},
    {224, "前の履歴", nullptr, "数式入力時に前の履歴を入力する。"},
    {225, "次の履歴", nullptr, "数式入力時に次の履歴:を入力する。"},
    {226, nullptr, nullptr, "数式入力時カーソル左移動。"},
    {227, nullptr, nullptr, "数式入力時カーソル右移動。"},
    {228, "左選択", nullptr, "カーソル左選択"},
    {229, "右選択", nullptr, "カーソル右選択"},
    {230, nullptr, nullptr, "カーソルを行頭へ移動。"},
    {231, nullptr, nullptr, "カーソルを行末へ移動。"},
    {240, nullptr, nullptr, "表示されている値を計算履歴に追加する。"},
    {242, nullptr, nullptr, "指数形式と普通形式の変換。"},
    {244, "前の手順", nullptr, "計算テープの前の手順を表示する。"},
    {245, "次の手順", nullptr, "計算テープの次の手順を表示する。"},
    {246, "訂正", nullptr,
     "表示中の手順の数値を訂正する。新しい数値を入力して[=]か[訂正]"
     "で確定すると、そこから計算し直す。"},
    {247, "検算", nullptr,
     "検算を始める。同じ計算をもう一度入力すると、手順ごとに最初の入力と照合する。"},
    {248, "計算テープ", nullptr, "計算テープを表示する。"},
    {250, "加算モード", nullptr,
     "加算モードの切り替え。小数点なしで入力した加減算の数値を 1/100 として扱い、結果を小数2桁で"
     "表示する。"},
};

// The English texts. Labels stay short enough for a key; a label or token must not
// spell, without regard to case, a name of another code.
constexpr LangText kEnglish[] = {
    {1, nullptr, nullptr, "Clears everything except the memory."},
    {2, nullptr, nullptr, "Clears the number being entered to 0."},
    {3, nullptr, nullptr,
     "Pressed once, the same as [CE]; pressed twice in a row, the same as [C]."},
    {4, nullptr, nullptr, "Equals key."},
    {5, nullptr, nullptr, "Arithmetic operator key."},
    {6, nullptr, nullptr, "Arithmetic operator key."},
    {7, nullptr, nullptr, "Arithmetic operator key."},
    {8, nullptr, nullptr, "Arithmetic operator key."},
    {9, nullptr, nullptr, "Returns X to the power of Y."},
    {10, "nRoot", nullptr, "Returns X to the power of 1/Y."},
    {11, nullptr, nullptr, "Used for mark-up calculations."},
    {12, nullptr, nullptr, "Computes permutations of the integer parts."},
    {13, nullptr, nullptr, "Computes combinations of the integer parts."},
    {14, nullptr, nullptr, "Computes combinations with repetition of the integer parts."},
    {15, nullptr, nullptr, "Returns the remainder."},
    {16, nullptr, nullptr, "Digit key."},
    {17, nullptr, nullptr, "Digit key."},
    {18, nullptr, nullptr, "Digit key."},
    {19, nullptr, nullptr, "Digit key."},
    {20, nullptr, nullptr, "Digit key."},
    {21, nullptr, nullptr, "Digit key."},
    {22, nullptr, nullptr, "Digit key."},
    {23, nullptr, nullptr, "Digit key."},
    {24, nullptr, nullptr, "Digit key."},
    {25, nullptr, nullptr, "Digit key."},
    {26, nullptr, nullptr, "Same as pressing 0 twice."},
    {27, nullptr, nullptr, "Same as pressing 0 three times."},
    {29, nullptr, nullptr, "Enters an opening parenthesis."},
    {30, nullptr, nullptr, "Enters a closing parenthesis."},
    {33, nullptr, nullptr,
     "Decimal point key. Press it where the decimal point of the number goes. A number "
     "with decimals only needs no [0] before the decimal point."},
    {34, nullptr, nullptr, "Used for percent calculations."},
    {35, nullptr, nullptr, "Adds the displayed value to the memory."},
    {36, nullptr, nullptr, "Subtracts the displayed value from the memory."},
    {37, nullptr, nullptr, "Shows the memory; pressed twice in a row, clears the memory to 0."},
    {38, nullptr, nullptr, "Clears the memory to 0."},
    {39, nullptr, nullptr, "Stores the displayed value in the memory."},
    {42, nullptr, nullptr, "X[LogN]Y. Returns the logarithm of Y to base X."},
    {48, nullptr, nullptr, "Deletes the number being entered one digit at a time."},
    {50, nullptr, nullptr, "Changes the sign."},
    {51, nullptr, nullptr, "Grand total"},
    {52, nullptr, nullptr, "Arccotangent"},
    {53, nullptr, nullptr, "Hyperbolic arccotangent"},
    {54, nullptr, nullptr, "Arccosecant"},
    {55, nullptr, nullptr, "Hyperbolic arccosecant"},
    {56, nullptr, nullptr, "Arcsecant"},
    {57, nullptr, nullptr, "Hyperbolic arcsecant"},
    {58, nullptr, nullptr, "Cotangent"},
    {59, nullptr, nullptr, "Hyperbolic cotangent"},
    {60, nullptr, nullptr, "Cosecant"},
    {61, nullptr, nullptr, "Hyperbolic cosecant"},
    {62, nullptr, nullptr, "Secant"},
    {63, nullptr, nullptr, "Hyperbolic secant"},
    {64, nullptr, nullptr, "Returns the square root."},
    {65, nullptr, nullptr, "Sine"},
    {66, nullptr, nullptr, "Cosine"},
    {67, nullptr, nullptr, "Tangent"},
    {68, nullptr, nullptr, "Arcsine"},
    {69, nullptr, nullptr, "Arccosine"},
    {70, nullptr, nullptr, "Arctangent"},
    {71, nullptr, nullptr, "Hyperbolic sine"},
    {72, nullptr, nullptr, "Hyperbolic cosine"},
    {73, nullptr, nullptr, "Hyperbolic tangent"},
    {74, nullptr, nullptr, "Hyperbolic arcsine"},
    {75, nullptr, nullptr, "Hyperbolic arccosine"},
    {76, nullptr, nullptr, "Hyperbolic arctangent"},
    {77, nullptr, nullptr, "Returns the natural logarithm."},
    {78, nullptr, nullptr, "Returns the base-10 logarithm of X."},
    {80, nullptr, nullptr, "Returns the integer part."},
    {81, nullptr, nullptr, "Returns the fractional part."},
    {82, nullptr, nullptr, "Returns e (the base of the natural logarithm) to the power of X."},
    {83, nullptr, nullptr, "Returns 10 to the power of X. The inverse of Log."},
    {84, nullptr, nullptr, "Returns an approximation of pi [3.14159265358979]."},
    {85, nullptr, nullptr, "Returns an approximation of pi*2 [6.28318530717959]."},
    {86, nullptr, nullptr, "Returns the factorial of the integer part of the displayed value."},
    {87, nullptr, nullptr, "Returns the square."},
    {88, nullptr, nullptr, "Returns the reciprocal."},
    {89, nullptr, nullptr, "Generates a random number (0<X<1)."},
    {90, nullptr, nullptr, "Computes the base-2 logarithm."},
    {91, nullptr, nullptr,
     "Takes the display as decimal degrees and converts it to degrees, minutes and seconds."},
    {92, nullptr, nullptr,
     "Takes the display as degrees, minutes and seconds and converts it to decimal degrees."},
    {93, nullptr, nullptr, "Returns 2 to the power of X. The inverse of Log2."},
    {96, "Tax+", "[Tax+]",
     "Takes the displayed value as the amount before tax and shows the amount with tax. "
     "Pressed twice in a row, shows the tax; three times, returns to the original value."},
    {97, "Tax-", "[Tax-]",
     "Takes the displayed value as the amount with tax and shows the amount before tax. "
     "Pressed twice in a row, shows the tax it contains; three times, returns to the original "
     "value."},
    {98, "Tax", "[Tax]",
     "Takes the displayed value as the amount before tax and shows the tax. Pressed twice in a "
     "row, takes the original value as the amount with tax and shows the tax it contains; three "
     "times, returns to the original value."},
    {99, "Tax-Tax", "[Tax-Tax]", nullptr},
    {102, "Tax2+", "[Tax2+]", nullptr},
    {103, "Tax2-", "[Tax2-]", nullptr},
    {104, "Tax2", "[Tax2]", nullptr},
    {105, "Tax2-Tax2", "[Tax2-Tax2]", nullptr},
    {113, nullptr, nullptr, "Exponent entry."},
    {114, nullptr, nullptr, "Returns the last completed result."},
    {192, "Exit", nullptr, "Exit"},
    {193, "Minimize", nullptr, "Minimize"},
    {194, "Start", nullptr, nullptr},
    {222, "First", nullptr, "Shows the first history entry."},
    {223, "Last", nullptr, "Shows the last history entry."},
    {224, "Prev", nullptr, "Enters the previous history entry in formula input."},
    {225, "Next", nullptr, "Enters the next history entry in formula input."},
    {226, nullptr, nullptr, "Moves the cursor left in formula input."},
    {227, nullptr, nullptr, "Moves the cursor right in formula input."},
    {228, "Sel\u2190", nullptr, "Extends the selection to the left."},
    {229, "Sel\u2192", nullptr, "Extends the selection to the right."},
    {230, nullptr, nullptr, "Moves the cursor to the start of the line."},
    {231, nullptr, nullptr, "Moves the cursor to the end of the line."},
    {240, nullptr, nullptr, "Adds the displayed value to the calculation history."},
    {242, nullptr, nullptr, "Switches between exponent and normal display."},
    {244, "Step\u25C0", nullptr, "Shows the previous step of the calculation tape."},
    {245, "Step\u25B6", nullptr, "Shows the next step of the calculation tape."},
    {246, "Correct", nullptr,
     "Corrects the number of the step shown: type the new number and confirm with [=] or "
     "[Correct]; the calculation is done again from there."},
    {247, "Check", nullptr,
     "Starts a re-check: key the same calculation again and each step is compared with the "
     "first keying."},
    {248, "Tape", nullptr, "Shows the calculation tape."},
    {250, "Add mode", nullptr,
     "Switches the add mode: amounts added or subtracted without a decimal point are taken as "
     "hundredths, and results show two decimals."},
};

const FixedName* FindFixed(DKCode code) {
  static const std::array<const FixedName*, 256> index = [] {
    std::array<const FixedName*, 256> a{};
    for (const auto& n : kNames) a[n.code] = &n;
    return a;
  }();
  return index[code];
}

template <size_t N>
KeyTexts BuildTexts(const LangText (&table)[N]) {
  KeyTexts t;
  for (const auto& j : table) {
    if (j.label) t.label[j.code] = j.label;
    if (j.token) t.token[j.code] = j.token;
    if (j.hint) t.hint[j.code] = j.hint;
  }
  // The second tax set shares the hints of the first.
  for (int c : {102, 103, 104}) t.hint[c] = t.hint[c - 6];
  return t;
}

unsigned char FoldCase(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

}  // namespace

const KeyTexts& JapaneseKeyTexts() {
  static const KeyTexts texts = BuildTexts(kJapanese);
  return texts;
}

const KeyTexts& EnglishKeyTexts() {
  static const KeyTexts texts = [] {
    KeyTexts t = BuildTexts(kEnglish);
    t.tapeCorrectText = "Correct";
    t.tapeCheckText = "Check";
    t.tapeCheckOkText = "Check OK";
    t.tapeCheckNgText = "Check NG";
    return t;
  }();
  return texts;
}

std::string DKCodeToStr(DKCode code, int fmt, const KeyTexts& texts) {
  const FixedName* n = FindFixed(code);
  if (!n) return {};
  const auto label = [&] { return n->label ? std::string(n->label) : texts.label[code]; };
  const auto token = [&] { return n->token ? std::string(n->token) : texts.token[code]; };
  switch (fmt) {
    case 0:
      return n->ident;
    case 1:
      return label();
    case 2:
      return token();
    default: {
      // Formats beyond 2 get the spelling that two formats share, if any.
      const std::string l = label(), t = token();
      if (l == t) return l;
      if (t == n->ident || l == n->ident) return n->ident;
      return {};
    }
  }
}

std::string DKCodeToHint(DKCode code, const KeyTexts& texts) {
  return texts.hint[code];
}

int KeyCategory(DKCode c) {
  if ((c >= 0x05 && c <= 0x0F) || c == 0x2A) return 1;
  if ((c >= 0x10 && c <= 0x1B) || c == 0x21) return 2;
  if ((c >= 0x23 && c <= 0x27) || c == 0x33 || c == 0x72) return 3;
  if ((c >= 0x60 && c <= 0x63) || (c >= 0x66 && c <= 0x69)) return 4;
  if ((c >= 0x34 && c <= 0x3F) || (c >= 0x41 && c <= 0x4C)) return 5;
  if (c == 0x32 || c == 0x40 || (c >= 0x4D && c <= 0x5D)) return 6;
  return 0;
}

TSign DKCodeToSign(DKCode code) {
  if (code >= 5 && code <= 15) return static_cast<TSign>(code - 4);
  if (code == 42) return TSign::siLogN;
  return TSign::None;
}

DKCode SignToDKCode(int sign) {
  sign &= 0x7F;
  if (sign >= 1 && sign <= 11) return static_cast<DKCode>(sign + 4);
  if (sign == static_cast<int>(TSign::siLogN)) return 42;
  return 0;
}

int CompareNameText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldCase(a[i]), y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

KeyNameList::KeyNameList(const KeyTexts& texts) {
  for (int code = 0; code < 256; ++code) {
    for (int fmt = 0; fmt <= 2; ++fmt) {
      std::string s = DKCodeToStr(static_cast<DKCode>(code), fmt, texts);
      if (!s.empty()) names_.emplace_back(std::move(s), static_cast<DKCode>(code));
    }
  }
  // The Japanese spellings stay readable under any other language, so key files,
  // scripts and text copied from a Japanese interface keep working.
  const KeyTexts& japanese = JapaneseKeyTexts();
  if (&texts != &japanese) {
    const size_t own = names_.size();
    for (int code = 0; code < 256; ++code) {
      for (int fmt = 0; fmt <= 2; ++fmt) {
        std::string s = DKCodeToStr(static_cast<DKCode>(code), fmt, japanese);
        if (s.empty() || std::any_of(names_.begin(), names_.begin() + own,
                                     [&](const auto& n) { return n.first == s; }))
          continue;
        names_.emplace_back(std::move(s), static_cast<DKCode>(code));
      }
    }
  }
  // Sorted as CompareNameText orders them, on their folded spellings made once.
  std::vector<std::string> folded;
  folded.reserve(names_.size());
  for (const auto& entry : names_) {
    std::string f = entry.first;
    for (char& c : f) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    folded.push_back(std::move(f));
  }
  std::vector<int> order(names_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&folded](int a, int b) { return folded[a] < folded[b]; });
  std::vector<std::pair<std::string, DKCode>> sorted;
  sorted.reserve(names_.size());
  for (int i : order) sorted.push_back(std::move(names_[i]));
  names_ = std::move(sorted);
  for (int i = 0; i < static_cast<int>(names_.size()); ++i)
    byFirst_[FoldCase(names_[i].first[0])].push_back(i);
  // Find gives the first of the names equal without regard to case.
  found_.reserve(names_.size());
  for (size_t i = 0, first = 0; i < names_.size(); ++i) {
    if (i > 0 && CompareNameText(names_[i - 1].first, names_[i].first) != 0) first = i;
    found_.push_back(names_[first].second);
  }
  for (auto& list : byFirst_) {
    std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
      return names_[a].first.size() > names_[b].first.size();
    });
    // Of names equal without regard to case (now side by side) only the first can match.
    list.erase(std::unique(list.begin(), list.end(),
                           [this](int a, int b) {
                             return CompareNameText(names_[a].first, names_[b].first) == 0;
                           }),
               list.end());
  }
  for (int c = 0; c < 256; ++c) {
    single_[c] = -1;
    for (int i : byFirst_[c]) {
      const std::string& name = names_[i].first;
      if (name.size() == 1) {
        if (single_[c] < 0) single_[c] = i;
      } else {
        const unsigned char b = FoldCase(name[1]);
        seconds_[c][b / 64] |= std::uint64_t{1} << (b % 64);
      }
    }
  }
}

int KeyNameList::LongestPrefix(std::string_view text) const {
  if (text.empty()) return -1;
  const unsigned char first = FoldCase(text[0]);
  // No longer name goes on with the next byte: only the one-byte name can match.
  if (text.size() < 2) return single_[first];
  const unsigned char second = FoldCase(text[1]);
  if (!((seconds_[first][second / 64] >> (second % 64)) & 1)) return single_[first];
  for (int i : byFirst_[first]) {
    // CompareNameText(name, the start of text) == 0; the first bytes agree already.
    const std::string& name = names_[i].first;
    const size_t n = name.size();
    if (n > text.size()) continue;
    size_t k = 1;
    while (k < n && FoldCase(name[k]) == FoldCase(text[k])) ++k;
    if (k == n) return i;
  }
  return -1;
}

DKCode KeyNameList::Find(std::string_view name) const {
  auto it = std::lower_bound(names_.begin(), names_.end(), name,
                             [](const auto& entry, std::string_view key) {
                               return CompareNameText(entry.first, key) < 0;
                             });
  if (it != names_.end() && CompareNameText(it->first, name) == 0) return it->second;
  return 0;
}

}  // namespace kobarin
