#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "KeyCodes.h"

using namespace kobarin;

TEST(KeyCodes, NamesInTheThreeFormats) {
  struct Case {
    int code;
    const char *f0, *f1, *f2;
  };
  const Case cases[] = {
      {1, "Clear", "C", "C"},
      {9, "Power", "x^y", "^"},
      {10, "RootOf", "n乗根", "^(1/x)"},
      {15, "Mod", "mod", "mod"},
      {26, "00", "00", "00"},
      {33, "Decimal", ".", "."},
      {48, "Back", "Back", "Back"},
      {64, "Sqrt", "√", "Sqrt"},
      {83, "10Power", "10^X", "10^X"},
      {85, "2Pi", "2Pi", "[2Pi]"},
      {86, "Fact", "n!", "n!"},
      {91, "DegToDMS", "DMS", "DegToDMS"},
      {96, "TaxInc", "税込", "[税込]"},
      {105, "TaxDedTax2", "税抜-税2", "[税抜-税2]"},
      {192, "Close", "終了", "Close"},
      {222, "FirstRec", "履歴の先頭", "FirstRec"},
      {226, "Left", "←", "<-"},
      {229, "SelRight", "右選択", "Select->"},
      {241, "Original", "Original", "Original"},
      {242, "FE", "F-E", "F-E"},
      {250, "AddMode", "加算モード", "AddMode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DKCodeToStr(c.code, 0), c.f0);
    EXPECT_EQ(DKCodeToStr(c.code, 1), c.f1);
    EXPECT_EQ(DKCodeToStr(c.code, 2), c.f2);
  }
  // Unlisted codes have no name in any format.
  for (int code : {0, 28, 31, 79, 94, 100, 243, 255})
    for (int fmt = 0; fmt <= 3; ++fmt) EXPECT_EQ(DKCodeToStr(code, fmt), "") << code;
  // Beyond format 2: the shared spelling, or nothing for three spellings.
  EXPECT_EQ(DKCodeToStr(1, 3), "C");
  EXPECT_EQ(DKCodeToStr(65, 3), "Sin");
  EXPECT_EQ(DKCodeToStr(10, 3), "");
}

TEST(KeyCodes, Hints) {
  EXPECT_EQ(DKCodeToHint(16), "置数キー。");
  EXPECT_EQ(DKCodeToHint(42), "X[LogN]Y。底XでYの対数を返す。");
  for (int code : {99, 105, 194, 241, 28}) EXPECT_EQ(DKCodeToHint(code), "") << code;
  for (int code : {96, 97, 98}) EXPECT_EQ(DKCodeToHint(code + 6), DKCodeToHint(code));
  // The tax hints speak of what the key computes from the displayed value.
  EXPECT_NE(DKCodeToHint(96).find("税込みの値を表示"), std::string::npos);
  EXPECT_NE(DKCodeToHint(97).find("税抜きの値を表示"), std::string::npos);
}

TEST(KeyCodes, ClassesAndSigns) {
  const std::pair<int, int> classes[] = {
      {5, 0},  {15, 0}, {42, 0}, {29, 1}, {30, 1},  {16, 2},  {27, 2}, {33, 2}, {113, 2},
      {50, 3}, {51, 3}, {79, 3}, {93, 3}, {96, 3},  {105, 3}, {0, 4},  {1, 4},  {4, 4},
      {34, 4}, {39, 4}, {48, 4}, {94, 4}, {114, 4}, {192, 4}, {255, 4}};
  for (auto [code, cls] : classes) EXPECT_EQ(KeyClass(code), cls) << code;

  for (int code = 0; code < 256; ++code) {
    const TSign s = DKCodeToSign(code);
    const bool op = (code >= 5 && code <= 15) || code == 42;
    EXPECT_EQ(s != TSign::None, op) << code;
    if (op) {
      EXPECT_EQ(SignToDKCode(s), code);
    }
  }
  EXPECT_EQ(DKCodeToSign(11), TSign::MarkUp);
  EXPECT_EQ(SignToDKCode(TSign::None), 0);
  EXPECT_EQ(SignToDKCode(static_cast<int>(TSign::Plus) | 0x80), 5);  // low seven bits only
  EXPECT_EQ(SignToDKCode(13), 0);
}

TEST(KeyCodes, LookupByName) {
  const KeyNameList list;
  const std::pair<const char*, int> cases[] = {
      {"log", 78},        {"LOG", 78},       {"Mod", 15},   {"mod", 15},         {"[2Pi]", 85},
      {"2pi", 85},        {"+", 5},          {"x^y", 9},    {"^(1/X)", 10},      {"税込", 96},
      {"[税込2]", 102},   {"√", 64},         {"SQRT", 64},  {"F-E", 242},        {"fe", 242},
      {"000", 27},        {"Select<-", 228}, {"", 0},       {"nosuch", 0},       {"Sin ", 0},
      {"tapecheck", 247}, {"検算", 247},     {"訂正", 246}, {"TapeWindow", 248},
  };
  for (auto [name, code] : cases) EXPECT_EQ(list.Find(name), code) << name;

  std::set<std::string> distinct;  // without regard to case: "Mod" and "mod" are one
  for (const auto& [name, code] : list.Names()) {
    std::string folded = name;
    for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    distinct.insert(folded);
  }
  EXPECT_EQ(distinct.size(), 182u);
  // Every spelling belongs to one code only, so the sorted list is unambiguous.
  for (const auto& [name, code] : list.Names()) EXPECT_EQ(list.Find(name), code) << name;
}

namespace {

bool HasJapanese(const std::string& s) {
  // Hiragana, katakana, CJK ideographs and the full-width forms.
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0xE3 && b <= 0xE9) || b == 0xEF;
  });
}

}  // namespace

TEST(KeyCodes, EnglishTextsCoverEveryLocalizableText) {
  const KeyTexts& ja = JapaneseKeyTexts();
  const KeyTexts& en = EnglishKeyTexts();
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(en.label[code].empty(), ja.label[code].empty());
    EXPECT_EQ(en.token[code].empty(), ja.token[code].empty());
    EXPECT_EQ(en.hint[code].empty(), ja.hint[code].empty());
    for (int fmt = 0; fmt <= 2; ++fmt) EXPECT_FALSE(HasJapanese(DKCodeToStr(code, fmt, en)));
    EXPECT_FALSE(HasJapanese(DKCodeToHint(code, en)));
  }
  EXPECT_EQ(DKCodeToStr(dk::TaxInc, 1, en), "Tax+");
  EXPECT_EQ(DKCodeToStr(dk::TaxDed2, 2, en), "[Tax2-]");
  EXPECT_EQ(DKCodeToStr(dk::Pred, 1, en), "Prev");
  EXPECT_EQ(DKCodeToStr(dk::Pred, 2, en), "Pred");  // tokens outside the tax keys stay
  EXPECT_EQ(DKCodeToHint(dk::TaxInc2, en), DKCodeToHint(dk::TaxInc, en));
}

// An English list reads the English and the Japanese spellings; a Japanese one
// reads only its own.
TEST(KeyCodes, LookupUnderEachLanguage) {
  const KeyNameList en(EnglishKeyTexts());
  const KeyNameList ja;
  struct Case {
    const char* name;
    int english, japanese;
  };
  const Case cases[] = {
      {"Tax+", 96, 0},        {"[tax-]", 97, 0},  {"TAX", 98, 0},         {"[Tax-Tax]", 99, 0},
      {"Tax2+", 102, 0},      {"[Tax2]", 104, 0}, {"tax2-tax2", 105, 0},  {"nRoot", 10, 0},
      {"Prev", 224, 0},       {"Next", 225, 0},   {"Exit", 192, 0},       {"Sel←", 228, 0},
      {"[税込]", 96, 96},     {"税抜", 97, 97},   {"税抜-税2", 105, 105}, {"n乗根", 10, 10},
      {"前の履歴", 224, 224}, {"終了", 192, 192}, {"Close", 192, 192},    {"TaxInc", 96, 96},
      {"log", 78, 78},        {"^(1/x)", 10, 10}, {"Select<-", 228, 228}, {"Tax ", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(en.Find(c.name), c.english) << c.name;
    EXPECT_EQ(ja.Find(c.name), c.japanese) << c.name;
  }
  // No spelling of the English list names two codes, so lookups and the longest-match
  // tokenizer stay unambiguous.
  for (const auto& [name, code] : en.Names()) EXPECT_EQ(en.Find(name), code) << name;
}
