// The options dialog's rules without a window: opacity percentages, captions without accelerators,
// hot keys, font style bits, colour texts and skin file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Colors.h"
#include "OptionCore.h"

using namespace kobarin;
namespace fs = std::filesystem;

TEST(OptionCore, OpacityRoundsHalvesToEven) {
  const struct {
    int percent, alpha;
  } toAlpha[] = {{50, 128}, {75, 191}, {10, 26}, {30, 76}, {70, 178}, {90, 230}, {100, 255}};
  for (const auto& c : toAlpha) EXPECT_EQ(PercentToOpacity(c.percent), c.alpha) << c.percent;
  const struct {
    int alpha, percent;
  } toPercent[] = {{128, 50}, {192, 75}, {191, 75}, {26, 10}, {255, 100}, {0, 0}, {1, 0}};
  for (const auto& c : toPercent) EXPECT_EQ(OpacityToPercent(c.alpha), c.percent) << c.alpha;
  const struct {
    long long num, den, q;
  } div[] = {{5, 2, 2}, {7, 2, 4}, {-5, 2, -2}, {-7, 2, -4}, {-6, 4, -2}, {9, 4, 2}, {0, 3, 0}};
  for (const auto& c : div) EXPECT_EQ(DivRoundHalfEven(c.num, c.den), c.q) << c.num;
}

TEST(OptionCore, CaptionsLoseTheirAccelerators) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"アクティブ化 ホットキー(&H)", "アクティブ化 ホットキー"},
      {"消費税率(&T)：", "消費税率："},
      {"他アプリへ直接入力", "他アプリへ直接入力"},
      {"V&CLStyle", "VCLStyle"},
      {"&Deg(度)", "Deg(度)"},
      {"&F (表示できる桁いっぱい)", "F (表示できる桁いっぱい)"},
      {"税 && 端数", "税 & 端数"},
      {"(&&)", "(&)"},
      {"末尾&", "末尾"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripAccelerator(c.in), c.out) << c.in;
}

TEST(OptionCore, HotKeys) {
  const ShortCut K = 'K', F5 = 0x74;
  const struct {
    ShortCut pressed, hotKey;
  } presses[] = {
      {K, K | scCtrl | scAlt},
      {F5, F5 | scCtrl | scAlt},
      {K | scShift, K | scShift},
      {K | scCtrl, K | scCtrl},
      {K | scCtrl | scAlt | scShift, K | scCtrl | scAlt | scShift},
      {0x10 | scShift, 0},  // Shift alone
      {0x11 | scCtrl, 0},
      {0x12 | scAlt, 0},
      {0, 0},
  };
  for (const auto& c : presses) EXPECT_EQ(HotKeyFromPress(c.pressed), c.hotKey) << c.pressed;

  const ShortCut a = K | scCtrl | scAlt, b = F5 | scCtrl;
  EXPECT_TRUE(HotKeysClash(a, a));
  EXPECT_FALSE(HotKeysClash(a, b));
  EXPECT_FALSE(HotKeysClash(0, 0));
  EXPECT_FALSE(HotKeysClash(a, 0));
}

TEST(OptionCore, FontStyleBits) {
  const struct {
    bool bold, italic;
    int bits;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(FontStyleBits(c.bold, c.italic), c.bits);
    EXPECT_EQ(FontStyleBold(c.bits), c.bold);
    EXPECT_EQ(FontStyleItalic(c.bits), c.italic);
  }
}

TEST(OptionCore, ColorTexts) {
  const struct {
    std::int32_t value;
    const char* text;
  } roundTrip[] = {
      {16711680, "clBlue"},
      {255, "clRed"},
      {clWindowText, "clWindowText"},
      {clBtnFace, "clBtnFace"},
      {0x00804020, "$00804020"},
      {static_cast<std::int32_t>(0xFF00001A), "$FF00001A"},  // a system colour without a name
  };
  for (const auto& c : roundTrip) {
    EXPECT_EQ(ColorToText(c.value), c.text);
    std::int32_t v = 0;
    ASSERT_TRUE(ColorValueFromText(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value);
  }
  const struct {
    const char* text;
    bool ok;
    std::int32_t value;
  } parse[] = {
      {"clwindowtext", true, clWindowText},
      {"-16777208", true, clWindowText},
      {"$FF", true, 255},
      {"clNone", false, 0},
      {"", false, 0},
      {"$", false, 0},
      {"$1FFFFFFFF", false, 0},
      {"12x", false, 0},
  };
  for (const auto& c : parse) {
    std::int32_t v = 0;
    EXPECT_EQ(ColorValueFromText(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(OptionCore, SkinFileNamesStayInsideTheFolder) {
  const fs::path root = fs::temp_directory_path() / ("kobarin-skin-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "skin" / "sub");
  std::ofstream(root / "secret.bmp") << "x";
  std::ofstream(root / "skin" / "default.bmp") << "x";
  fs::create_symlink(root / "secret.bmp", root / "skin" / "link.bmp");
  const std::string folder = (root / "skin").string();

  const struct {
    const char* name;
    const char* expected;  // relative to the folder; nullptr when refused
  } cases[] = {
      {"default.bmp", "default.bmp"},
      {"sub/face.bmp", "sub/face.bmp"},
      {"sub\\face.bmp", "sub/face.bmp"},
      {"DEFAULT.BMP", "default.bmp"},
      {"SUB\\Face.bmp", "sub/Face.bmp"},
      {"missing.bmp", "missing.bmp"},  // existence is the caller's question
      {"../secret.bmp", nullptr},
      {"sub/../../secret.bmp", nullptr},
      {"..\\secret.bmp", nullptr},
      {"link.bmp", nullptr},
      {"LINK.BMP", nullptr},
      {"/etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto path = SkinFileInFolder(folder, c.name);
    if (c.expected) {
      ASSERT_TRUE(path.has_value()) << c.name;
      EXPECT_EQ(*path, (fs::path(folder) / c.expected).string());
    } else {
      EXPECT_FALSE(path.has_value()) << c.name;
    }
  }
  // A folder given with a trailing slash is the same folder.
  EXPECT_TRUE(SkinFileInFolder(folder + "/", "default.bmp").has_value());
  fs::remove_all(root);
}
