#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "DentakuDisplay.h"
#include "Faults.h"

using namespace kobarin;

namespace {

struct ClipHost : DentakuHost {
  bool HasClipboardText() override { return has; }
  std::string ClipboardText() override { return clip; }
  void SetClipboardText(const std::string& t) override {
    clip = t;
    has = true;
  }
  void ErrorBeep() override { ++errorBeeps; }
  std::string clip;
  bool has = false;
  int errorBeeps = 0;
};

std::vector<std::string> Texts(const TokenList& list) {
  std::vector<std::string> out;
  for (const Token& t : list) out.push_back(t.text);
  return out;
}

// Runs a key by name the way the main window does: faults become texts.
void Press(TDentakuDisplay& d, DKCode code) {
  try {
    d.InpDentakuKey(code);
  } catch (const SyntaxFault&) {
    d.ShowFault("Syntax Error.");
  } catch (const EngineFault&) {
    d.ShowFault("Error.");
  }
}

}  // namespace

TEST(TextInput, Tokenizer) {
  const KeyNameList names;
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"2 + 3", {"2", "+", "3"}},
      {"sinh1", {"Sinh", "1"}},
      {"sin30", {"Sin", "3", "0"}},
      {"2pi", {"2Pi", "2Pi"}},  // the longest name wins over "2"
      {"1,000", {"1", "000"}},
      {"[税込]1000", {"[税込]", "1", "000"}},
      {"x^y^(1/x)", {"x^y", "^(1/x)"}},
      {"√9🙂", {"√", "9"}},
      {"", {}},
  };
  for (const auto& [text, tokens] : cases) {
    TokenList list{{"stale", 0}};
    TextToStIn(text, list, names);
    auto got = Texts(list);
    if (std::string(text) == "2pi") {
      EXPECT_EQ(got, (std::vector<std::string>{"2Pi"}));
    } else {
      EXPECT_EQ(got, tokens) << text;
    }
  }
  TokenList list;
  TextToStIn("sin(", list, names);
  EXPECT_EQ(list, (TokenList{{"Sin", 3}, {"(", 1}}));
}

TEST(TextInput, PasteConversions) {
  EXPECT_EQ(PasteText("３×（４＋５）÷２"), "3*(4+5)/2");
  EXPECT_EQ(PasteText("ー１２．５"), "-12.5");
  EXPECT_EQ(PasteText("1\u30002"), "1 2");
  EXPECT_EQ(PasteText("\xff\xfe"
                      "5"),
            "\uFFFD\uFFFD5");  // malformed bytes are replaced
  bool cut = true;
  EXPECT_EQ(PasteText(std::string(kPasteLimit, '7'), &cut).size(), kPasteLimit);
  EXPECT_FALSE(cut);
  EXPECT_EQ(PasteText(std::string(kPasteLimit + 500, '7'), &cut).size(), kPasteLimit);
  EXPECT_TRUE(cut);
  EXPECT_EQ(PasteText(std::string(kPasteLimit - 1, 'a') + "漢字").size(), kPasteLimit + 2);
}

TEST(TextInput, FormulaLineModel) {
  TDentakuDisplay d;
  d.CalcOrder = TCalcOrder::clFormula;
  d.VariableClear();
  for (const char* k : {"Sin", "(", "3", "0", ")", "+", "[税込]"})
    d.InpDentakuKey(d.StrToDKCode(k));
  const FormulaLine& f = d.Formula();
  EXPECT_EQ(f.text, "Sin(30)+[税込]");
  ASSERT_EQ(f.spans.size(), 7u);
  EXPECT_EQ(f.spans[0], (FormulaSpan{0, 3, 3}));
  EXPECT_EQ(f.spans[2], (FormulaSpan{4, 1, 2}));
  EXPECT_EQ(f.spans[6], (FormulaSpan{8, 4, 3}));  // characters, not bytes
  EXPECT_EQ(f.selStart, 12);
  EXPECT_EQ(f.selLength, 0);

  // A mouse selection inside tokens widens to whole tokens.
  d.SelectFormulaText(5, 3);  // "0)+"
  EXPECT_EQ(d.SelItem, 2);
  EXPECT_EQ(d.SelLengthItem, 3);
  EXPECT_EQ(f.selStart, 5);
  EXPECT_EQ(f.selLength, 3);
  d.SelectFormulaText(1, 1);  // inside "Sin": from the next boundary
  EXPECT_EQ(d.SelItem, 0);
  EXPECT_EQ(d.SelLengthItem, 0);
  d.SelectFormulaText(0, 14);
  EXPECT_EQ(d.SelItem, -1);
  EXPECT_EQ(d.SelLengthItem, 7);
  d.CancelTokenSelection();
  EXPECT_EQ(d.SelLengthItem, 0);

  // Selecting backwards and cutting the tokens.
  ClipHost host;
  d.SetHost(&host);
  d.InpDentakuKey(d.StrToDKCode("End"));
  d.InpDentakuKey(d.StrToDKCode("SelLeft"));
  d.InpDentakuKey(d.StrToDKCode("SelLeft"));
  EXPECT_EQ(f.selStart, 7);
  EXPECT_EQ(f.selLength, 5);
  d.CutToClipboard();
  EXPECT_EQ(host.clip, "+[税込]");
  EXPECT_EQ(f.text, "Sin(30)");
  d.SelectAll();
  d.CopyToClipboard("NoFormat");
  EXPECT_EQ(host.clip, "Sin(30)");
}

TEST(TextInput, CutRecountsParentheses) {
  ClipHost host;
  TDentakuDisplay d(&host);
  d.CalcOrder = TCalcOrder::clFormula;
  d.VariableClear();
  for (const char* k : {"2", "*", "(", "3", "+", "4"}) d.InpDentakuKey(d.StrToDKCode(k));
  EXPECT_EQ(d.ParenCount(), 1);
  d.SelectFormulaText(1, 2);  // "*("
  d.CutToClipboard();
  EXPECT_EQ(d.ParenCount(), 0);
  d.InpDentakuKey(dk::Equal);
  EXPECT_EQ(d.Caption(), "27.");  // 23+4
}

TEST(TextInput, HistoryRecallInFormulaMode) {
  struct History : CalcListSource {
    int ItemCount() const override { return 2; }
    Value ItemValue(int i) const override { return i == 0 ? 5 : 12; }
    std::string ItemCaption(int i) const override {
      return i == 0 ? FormulaText({{"2", 2}, {"+", 0}, {"3", 2}})
                    : FormulaText({{"3", 2}, {"*", 0}, {"4", 2}});
    }
  } history;
  TDentakuDisplay d;
  d.CalcOrder = TCalcOrder::clFormula;
  d.VariableClear();
  d.CalcList = &history;
  d.InpDentakuKey(dk::FirstRec);
  EXPECT_EQ(d.Formula().text, "2+3");
  EXPECT_EQ(d.Caption(), "5.");
  d.InpDentakuKey(dk::Succ);
  EXPECT_EQ(d.Formula().text, "3*4");
  EXPECT_EQ(d.SelItem, 2);
  d.InpDentakuKey(d.StrToDKCode("+"));
  d.InpDentakuKey(d.StrToDKCode("1"));
  d.InpDentakuKey(dk::Equal);
  EXPECT_EQ(d.Caption(), "13.");
}

// Whatever is pasted or typed, the engine stays usable and shows a value or a fault.
TEST(TextInput, ArbitraryPasteNeverBreaksTheEngine) {
  std::mt19937 rng(7);
  const std::string pool[] = {
      "1",    "2",   "0",    ".",    "+",    "-",  "*",    "/",        "(",    ")",      "E",
      "e",    "sin", "Pi",   "mod",  "nCr",  "^",  "%",    "=",        "M+",   "MRC",    "GT",
      "１",   "×",   "÷",    "ー",   "\x01", "\n", "\r\n", "\xff",     "🙂", "[税込]", "Ans",
      "Back", "C",   "Rand", "Fact", "LogN", " ",  ",",    "999999999"};
  for (TCalcOrder order : {TCalcOrder::Common, TCalcOrder::InfixNotation, TCalcOrder::clFormula}) {
    ClipHost host;
    TDentakuDisplay d(&host);
    d.SeedRandom(1);
    d.CalcOrder = order;
    d.VariableClear();
    for (int round = 0; round < 60; ++round) {
      std::string text;
      while (text.size() < 1100) text += pool[rng() % std::size(pool)];
      host.clip = text;
      host.has = true;
      try {
        d.PasteFromClipboard();
      } catch (const EngineFault&) {
        d.ShowFault("Error.");
      }
      Press(d, round % 3 == 0 ? dk::Equal : static_cast<DKCode>(rng() % 256));
      EXPECT_FALSE(d.Caption().empty());
      Press(d, dk::Clear);
      EXPECT_EQ(d.ValueExt(), 0);
      EXPECT_EQ(d.Caption(), d.Emode ? "0E0" : "0.");
    }
  }
}

// Under the English texts a formula copied from either interface pastes as English
// tokens and to the same result as under the Japanese texts.
TEST(TextInput, EnglishTokensPasteLikeJapanese) {
  const auto run = [](const KeyTexts& texts, const char* clip) {
    ClipHost host;
    TDentakuDisplay d(&host);
    d.SetTexts(&texts);
    d.CalcOrder = TCalcOrder::clFormula;
    d.VariableClear();
    host.clip = clip;
    host.has = true;
    d.PasteFromClipboard();
    const std::string formula = d.Formula().text;
    Press(d, dk::Equal);
    return std::pair{formula, d.Caption()};
  };
  const auto japanese = run(JapaneseKeyTexts(), "[税込](1000)+[税抜2](550)");
  EXPECT_EQ(japanese.second, "1,580.");
  const std::pair<const char*, const char*> cases[] = {
      {"[Tax+](1000)+[Tax2-](550)", "[Tax+](1000)+[Tax2-](550)"},
      {"[tax+] (1000) + [TAX2-] (550)", "[Tax+](1000)+[Tax2-](550)"},
      {"[税込](1000)+[税抜2](550)", "[Tax+](1000)+[Tax2-](550)"},
  };
  for (const auto& [clip, formula] : cases) {
    const auto english = run(EnglishKeyTexts(), clip);
    EXPECT_EQ(english.first, formula) << clip;
    EXPECT_EQ(english.second, japanese.second) << clip;
  }
}

// A fault in the middle of a formula leaves the line showing the formula as it now stands.
TEST(TextInput, FormulaLineAfterAFault) {
  struct Case {
    const char* keys;
    const char* paste;
    const char* after;  // keys after the paste
    const char* line;
  };
  const Case cases[] = {
      {"( 1 + =", "", "", "(1+)"},  // "=" closed the parenthesis before the fault
      {"", "E1", "=", "E1"},
      {"", "DMS", "=", "DegToDMS"},  // a function without its operand
  };
  for (const Case& c : cases) {
    ClipHost host;
    TDentakuDisplay d(&host);
    d.CalcOrder = TCalcOrder::clFormula;
    d.VariableClear();
    const auto keys = [&d](const char* text) {
      std::istringstream in(text);
      std::string name;
      while (in >> name) d.InpDentakuKey(d.StrToDKCode(name));
    };
    const auto run = [&] {
      keys(c.keys);
      if (*c.paste) {
        host.SetClipboardText(c.paste);
        d.PasteFromClipboard();
      }
      keys(c.after);
    };
    EXPECT_THROW(run(), SyntaxFault) << c.keys << c.paste;
    EXPECT_EQ(d.Formula().text, c.line) << c.keys << c.paste;
  }
}

// Pasted text is an expression: the keys it spells that are not part of one never act.
TEST(TextInput, PastedControlKeysNeverAct) {
  const struct {
    const char* clip;
    const char* formula;
  } cases[] = {
      {"12 cm", "012"},     // C would clear, MC the memory
      {"3<-5", "035"},      // <- would move the cursor
      {"1+2=", "01+2"},     // = would evaluate
      {"MRC MRC 4", "04"},  // twice would clear the memory
      {"M+ MS 5", "05"},   {"Home 7 End", "07"}, {"sin30", "0Sin30"},
      {"GT GT", "0(0)0"},  // a recall, never a clear; a value after a number is one operand
  };
  for (const auto& c : cases) {
    ClipHost host;
    TDentakuDisplay d(&host);
    d.CalcOrder = TCalcOrder::clFormula;
    d.VariableClear();
    d.SetMemory(9);
    d.InpDentakuKey(dk::GT);  // enters the grand total, 0, and makes a pasted GT a second press
    host.SetClipboardText(c.clip);
    d.PasteFromClipboard();
    EXPECT_EQ(d.Formula().text, c.formula) << c.clip;
    EXPECT_EQ(d.Memory(), 9) << c.clip;
  }
}

// The options dialog changes the method and clears: the old formula line goes, and with it
// its selection, which the copy command would otherwise take for the display.
TEST(TextInput, ChangeOfMethodEmptiesTheFormulaLine) {
  ClipHost host;
  TDentakuDisplay d(&host);
  d.CalcOrder = TCalcOrder::clFormula;
  d.VariableClear();
  for (const char* k : {"1", "+", "2"}) d.InpDentakuKey(d.StrToDKCode(k));
  d.SelectAll();
  d.CalcOrder = TCalcOrder::Common;
  d.VariableClear();
  EXPECT_EQ(d.Formula().text, "");
  d.CopyToClipboard("NoFormat");
  EXPECT_EQ(host.clip, "0.");
  d.CalcOrder = TCalcOrder::clFormula;
  d.VariableClear();
  EXPECT_EQ(d.Formula().text, "");
  EXPECT_EQ(d.Formula().selLength, 0);
}

// A long pasted formula is taken whole; one too long for that is cut where the user hears it.
TEST(TextInput, LongPastedFormula) {
  std::string sum;
  for (int i = 0; i < 499; ++i) sum += "0+";
  sum += "12345";
  const struct {
    std::string clip;
    std::size_t tokens;
    int errorBeeps;
  } cases[] = {
      {sum, 499 * 2 + 5, 0},  // once cut after 1000 characters, it gave 12
      {std::string(kPasteLimit, '1'), kPasteLimit, 0},
      {std::string(kPasteLimit + 1, '1'), kPasteLimit, 1},
  };
  for (const auto& c : cases) {
    ClipHost host;
    TDentakuDisplay d(&host);
    d.CalcOrder = TCalcOrder::clFormula;
    d.VariableClear();
    host.SetClipboardText(c.clip);
    d.PasteFromClipboard();
    EXPECT_EQ(d.StIn().size(), c.tokens) << c.clip.size();
    EXPECT_EQ(host.errorBeeps, c.errorBeeps) << c.clip.size();
  }
  ClipHost host;
  TDentakuDisplay d(&host);
  d.CalcOrder = TCalcOrder::clFormula;
  d.VariableClear();
  host.SetClipboardText(sum);
  d.PasteFromClipboard();
  d.InpDentakuKey(dk::Equal);
  EXPECT_EQ(d.ValueExt(), 12345);
}
