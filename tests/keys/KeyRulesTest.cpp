// The key windows' rules without widgets: spreading a map over the dialog's fields and
// gathering it back, refusing maps, shortcut texts, and the key list's categories,
// status texts and sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "KeyCustomCore.h"
#include "KeyListCore.h"

using namespace kobarin;

namespace {

using Bindings = std::vector<std::pair<ShortCut, DKCode>>;

TKobarinKeyList MapOf(const Bindings& bindings, bool sorted = true) {
  TKobarinKeyList list{};
  std::size_t i = 0;
  for (auto [sc, code] : bindings) list[i++] = {sc, code};
  if (sorted) SortKeyList(list);
  return list;
}

const std::array<ShortCut, 2>& FieldsOf(const THotKeyFields& fields, DKCode code) {
  return fields[static_cast<std::size_t>(KeyCustomRowOf(code))];
}

}  // namespace

TEST(KeyCustomFields, DefaultMapsFitTheFieldsAndComeBackWhole) {
  for (bool jp : {false, true}) {
    const TKobarinKeyList& def = DefaultKeyList(jp);
    const THotKeyFields fields = PlaceKeyList(def);
    EXPECT_EQ(FilledFieldCount(fields), jp ? 102 : 101);
    EXPECT_EQ(FieldsToKeyList(fields), def);
  }
}

TEST(KeyCustomFields, PlacementKeepsTheFirstTwoShortcutsOfAKey) {
  // Unsorted on purpose: a loaded file is taken as it stands.
  const THotKeyFields fields = PlaceKeyList(MapOf(
      {{0x20BD, 0x04}, {0x000D, 0x04}, {0x00BB, 0x04}, {0x0074, 0x63}, {0x0075, 0xC0}}, false));
  EXPECT_EQ(FieldsOf(fields, 0x04), (std::array<ShortCut, 2>{0x20BD, 0x000D}));
  // $63 and $C0 have no row.
  EXPECT_EQ(FilledFieldCount(fields), 2);
}

TEST(KeyCustomFields, TheMapDoesNotDependOnTheOrderOfTheFields) {
  THotKeyFields a{}, b{};
  const int equal = KeyCustomRowOf(0x04), five = KeyCustomRowOf(0x15);
  a[static_cast<std::size_t>(equal)] = {0x000D, 0x00BB};
  a[static_cast<std::size_t>(five)] = {0x0035, 0x0065};
  b[static_cast<std::size_t>(equal)] = {0x00BB, 0x000D};
  b[static_cast<std::size_t>(five)] = {0x0065, 0x0035};
  const TKobarinKeyList list = FieldsToKeyList(a);
  EXPECT_EQ(FieldsToKeyList(b), list);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                             [](const auto& x, const auto& y) { return x.ShortCut < y.ShortCut; }));
  EXPECT_EQ(FieldsOf(PlaceKeyList(list), 0x04), (std::array<ShortCut, 2>{0x000D, 0x00BB}));
}

struct ProblemCase {
  const char* name;
  Bindings bindings;  // added field by field, row order decides equal shortcuts' order
  TKeyListProblem::Kind kind;
  DKCode code, other;
};

void PrintTo(const ProblemCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyListCheck : public testing::TestWithParam<ProblemCase> {};

TEST_P(KeyListCheck, FindsTheFirstProblem) {
  const ProblemCase& c = GetParam();
  THotKeyFields fields{};
  for (auto [sc, code] : c.bindings) {
    auto& pair = fields[static_cast<std::size_t>(KeyCustomRowOf(code))];
    (pair[0] == 0 ? pair[0] : pair[1]) = sc;
  }
  TKobarinKeyList list;
  const TKeyListProblem p = CheckFields(fields, list);
  EXPECT_EQ(p.kind, c.kind);
  EXPECT_EQ(p.code, c.code);
  EXPECT_EQ(p.other, c.other);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, KeyListCheck,
    testing::Values(
        ProblemCase{
            "Clean", {{0x000D, 0x04}, {0x0074, 0x60}, {0x0075, 0x61}}, TKeyListProblem::None, 0, 0},
        ProblemCase{"CtrlC", {{0x000D, 0x04}, {0x4043, 0x04}}, TKeyListProblem::Forbidden, 0x04, 0},
        ProblemCase{"CtrlX", {{0x4058, 0x01}}, TKeyListProblem::Forbidden, 0x01, 0},
        ProblemCase{"CtrlV", {{0x4056, 0x30}}, TKeyListProblem::Forbidden, 0x30, 0},
        ProblemCase{"NumLock", {{0x0090, 0x11}}, TKeyListProblem::Forbidden, 0x11, 0},
        // The largest shortcut is the map's last entry, which is checked too.
        ProblemCase{"AltF4Largest",
                    {{0x000D, 0x04}, {0x2074, 0x66}, {0x8073, 0x01}},
                    TKeyListProblem::Forbidden,
                    0x01,
                    0},
        // F5 given to 税抜 as well: the later entry's key first.
        ProblemCase{
            "F5Twice", {{0x0074, 0x60}, {0x0074, 0x61}}, TKeyListProblem::Doubled, 0x61, 0x60},
        // The smaller shortcut's problem is met first.
        ProblemCase{"DoubledBeforeForbidden",
                    {{0x4043, 0x01}, {0x0074, 0x60}, {0x0074, 0x61}},
                    TKeyListProblem::Doubled,
                    0x61,
                    0x60},
        ProblemCase{"ForbiddenBeforeDoubled",
                    {{0x0090, 0x01}, {0x8074, 0x60}, {0x8074, 0x61}},
                    TKeyListProblem::Forbidden,
                    0x01,
                    0}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(KeyCustomFields, MoreFieldsThanTheMapHoldsAreRefused) {
  for (int filled : {128, 129, 202}) {
    THotKeyFields fields{};
    for (int i = 0; i < filled; ++i)
      fields[static_cast<std::size_t>(i / 2)][static_cast<std::size_t>(i % 2)] =
          static_cast<ShortCut>(0x6000 | (0x30 + i));
    TKobarinKeyList list;
    const TKeyListProblem p = CheckFields(fields, list);
    if (filled <= kKeyListSize) {
      EXPECT_EQ(p.kind, TKeyListProblem::None) << filled;
      EXPECT_EQ(FilledFieldCount(PlaceKeyList(list)), filled);
    } else {
      EXPECT_EQ(p.kind, TKeyListProblem::TooMany) << filled;
      EXPECT_EQ(p.count, filled);
    }
  }
}

TEST(KeyCustomFields, FieldNamesCarryTheKeyCode) {
  const auto& rows = KeyCustomRows();
  EXPECT_EQ(HotKeyFieldName(1, rows.front()), "HotKey1_01DK_Clear");
  EXPECT_EQ(HotKeyFieldName(2, rows[static_cast<std::size_t>(KeyCustomRowOf(0xF0))]),
            "HotKey2_F0DK_Dat");
  for (const TKeyCustomRow& r : rows) {
    EXPECT_EQ(HotKeyFieldCode(HotKeyFieldName(2, r)), r.code) << r.name;
    EXPECT_EQ(KeyCustomRows()[static_cast<std::size_t>(KeyCustomRowOf(r.code))].code, r.code);
  }
  EXPECT_EQ(HotKeyFieldCode("Panel_Clear"), 0);
  EXPECT_EQ(HotKeyFieldCode("HotKey1"), 0);
}

TEST(KeyCustomFields, TaxRowsReadAsTheirKeys) {
  for (DKCode code : {0x60, 0x61, 0x62, 0x66, 0x67, 0x68}) {
    const TKeyCustomRow& r = KeyCustomRows()[static_cast<std::size_t>(KeyCustomRowOf(code))];
    EXPECT_EQ(r.caption, DKCodeToStr(code, 1)) << int(code);
  }
}

struct TextCase {
  const char* text;
  ShortCut sc;
};

TEST(ShortCutText, MenuCaptionsNameTheirShortcuts) {
  const TextCase cases[] = {
      {"&Enter", 0x000D}, {"&Esc", 0x001B},          {"&Space", 0x0020}, {"&Del", 0x002E},
      {"&BkSp", 0x0008},  {"&Alt+D", 0x8044},        {"Alt+&S", 0x8053}, {"Alt+&L", 0x804C},
      {"&Tab", 0x0009},   {"S&hift+Tab", 0x2009},    {"なし", 0},        {"Break", 0x0003},
      {"ctrl+a", 0x4041}, {"Shift+Ctrl+F5", 0x6074}, {"Alt+", 0},        {"", 0},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TextToShortCut(c.text, false), c.sc) << c.text;
}

TEST(ShortCutText, EveryTextReadsBackAsAKeyOfTheSameText) {
  for (bool jp : {false, true})
    for (ShortCut mods : {0x0000, 0x2000, 0x4000, 0x8000, 0xE000})
      for (int vk = 1; vk <= 0xFF; ++vk) {
        const auto sc = static_cast<ShortCut>(mods | vk);
        const std::string text = ShortCutToText(sc, jp);
        EXPECT_EQ(ShortCutToText(TextToShortCut(text, jp), jp), text) << text;
      }
}

TEST(ShortCutText, FieldsNameTheKeypadApartAndMarkDedicatedKeys) {
  const struct {
    ShortCut sc;
    const char* text;
    bool extended;
  } cases[] = {
      {0x0024, "Home", true},   {0x0067, "Num 7", false}, {0x2065, "Shift+Num 5", false},
      {0x0035, "5", false},     {0x006F, "Num /", true},  {0x0090, "Num Lock", true},
      {0x002E, "Del", true},    {0x002D, "Ins", true},    {0x406E, "Ctrl+Num Del", false},
      {0x000D, "Enter", false}, {0x0028, "Down", true},   {0x0000, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HotKeyText(c.sc, false), c.text) << c.sc;
    EXPECT_EQ(c.sc != 0 && IsExtendedKey(c.sc), c.extended) << c.sc;
  }
}

TEST(KeyListRules, CategoriesAndButtonOrder) {
  const struct {
    DKCode code;
    int category;
  } cases[] = {
      {0x01, 0}, {0x04, 0}, {0x05, 1}, {0x0F, 1}, {0x2A, 1}, {0x10, 2}, {0x1B, 2}, {0x21, 2},
      {0x22, 0}, {0x23, 3}, {0x27, 3}, {0x33, 3}, {0x72, 3}, {0x60, 4}, {0x69, 4}, {0x64, 0},
      {0x34, 5}, {0x4C, 5}, {0x40, 6}, {0x32, 6}, {0x4D, 6}, {0x5D, 6}, {0xF0, 0}, {0xE0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCategory(c.code), c.category) << int(c.code);

  const auto groups = KeyListGroups(JapaneseKeyTexts());
  const std::vector<DKCode> trig(groups[5].begin(), groups[5].begin() + 6);
  EXPECT_EQ(trig, (std::vector<DKCode>{0x41, 0x42, 0x43, 0x44, 0x45, 0x46}));
  EXPECT_TRUE(std::is_sorted(groups[5].begin() + 6, groups[5].end()));
  std::vector<DKCode> all;
  for (int c = 0; c < kKeyCategoryCount; ++c)
    for (DKCode code : groups[static_cast<std::size_t>(c)]) {
      EXPECT_EQ(KeyCategory(code), c) << int(code);
      EXPECT_FALSE(DKCodeToStr(code, 1).empty()) << int(code);
      all.push_back(code);
    }
  for (DKCode left : {0x63, 0x69, 0xC0, 0xC1, 0xF1, 0x00, 0x1C})
    EXPECT_EQ(std::count(all.begin(), all.end(), left), 0) << int(left);
  for (DKCode shown : {0x04, 0x15, 0x60, 0x68, 0xC2, 0xF0, 0xF2})
    EXPECT_EQ(std::count(all.begin(), all.end(), shown), 1) << int(shown);
}

TEST(KeyListRules, StatusTexts) {
  const TKobarinKeyList& us = DefaultKeyList(false);
  const struct {
    DKCode code;
    const char* text;
  } cases[] = {
      {0x15, "[5] h"},              // the keypad 5 reads the same and is left out
      {0x04, "[Enter], [=] h"},     // two shortcuts
      {0x33, "[G] h"},              // one
      {0x0C, " h"},                 // none
      {0x40, "[Home], ['] h"},      // a punctuation key by its character
      {0x22, "[Del], [Shift+5] h"}  // the second shortcut with a modifier
  };
  for (const auto& c : cases) EXPECT_EQ(KeyListStatusText(us, c.code, "h", false), c.text);
  // A digit key keeps its second shortcut out even when it reads differently.
  EXPECT_EQ(KeyListStatusText(MapOf({{0x0035, 0x15}, {0x4035, 0x15}}), 0x15, "h", false), "[5] h");
}

TEST(KeyListRules, SizesRoundHalvesToEven) {
  const std::pair<int, int> widths[] = {{0, 0}, {10, 11}, {5, 6}, {15, 16}, {25, 28}, {61, 67}};
  for (auto [caption, width] : widths) EXPECT_EQ(KeyListButtonWidth(caption), width) << caption;
  const std::pair<int, int> heights[] = {{300, 485}, {250, 404}, {750, 1214}, {0, 0}};
  for (auto [width, height] : heights) EXPECT_EQ(KeyListHeight(width), height) << width;
}
