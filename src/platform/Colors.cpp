#include "Colors.h"

#include <charconv>
#include <string_view>

#include "IniStore.h"

namespace kobarin {

QColor ColorFromInt(std::int32_t value, const QPalette& pal) {
  auto v = static_cast<std::uint32_t>(value);
  if ((v >> 24) == 0xFF) {
    switch (v & 0xFF) {
      case 5:
        return pal.color(QPalette::Base);  // clWindow
      case 8:
        return pal.color(QPalette::Text);  // clWindowText
      case 13:
        return pal.color(QPalette::Highlight);  // clHighlight
      case 14:
        return pal.color(QPalette::HighlightedText);
      case 15:
        return pal.color(QPalette::Button);  // clBtnFace
      case 18:
        return pal.color(QPalette::ButtonText);
      case 17:
        return pal.color(QPalette::Disabled, QPalette::Text);  // clGrayText
      default:
        return pal.color(QPalette::Window);
    }
  }
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

QColor ColorFromText(const std::string& text, const QPalette& pal) {
  static const struct {
    const char* name;
    std::uint32_t value;
  } kNames[] = {
      {"clBlack", 0x000000},       {"clMaroon", 0x000080},
      {"clGreen", 0x008000},       {"clOlive", 0x008080},
      {"clNavy", 0x800000},        {"clPurple", 0x800080},
      {"clTeal", 0x808000},        {"clGray", 0x808080},
      {"clSilver", 0xC0C0C0},      {"clRed", 0x0000FF},
      {"clLime", 0x00FF00},        {"clYellow", 0x00FFFF},
      {"clBlue", 0xFF0000},        {"clFuchsia", 0xFF00FF},
      {"clAqua", 0xFFFF00},        {"clWhite", 0xFFFFFF},
      {"clWindow", 0xFF000005},    {"clWindowText", 0xFF000008},
      {"clBtnFace", 0xFF00000F},   {"clBtnText", 0xFF000012},
      {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
      {"clGrayText", 0xFF000011},
  };
  for (const auto& n : kNames)
    if (SameText(text, n.name)) return ColorFromInt(static_cast<std::int32_t>(n.value), pal);
  std::string_view s = text;
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    s.remove_prefix(1);
    base = 16;
  }
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < INT32_MIN ||
      v > 0xFFFFFFFFLL)
    return {};
  return ColorFromInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)), pal);
}

}  // namespace kobarin
