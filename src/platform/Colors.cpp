#include "Colors.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "IniStore.h"

namespace kobarin {

namespace {

constexpr std::int32_t Sys(int index) {
  return static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(index));
}

constexpr NamedColor kNames[] = {
    {"clBlack", 0x000000},        {"clMaroon", 0x000080},      {"clGreen", 0x008000},
    {"clOlive", 0x008080},        {"clNavy", 0x800000},        {"clPurple", 0x800080},
    {"clTeal", 0x808000},         {"clGray", 0x808080},        {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},          {"clLime", 0x00FF00},        {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},         {"clFuchsia", 0xFF00FF},     {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},        {"clMoneyGreen", 0xC0DCC0},  {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},        {"clMedGray", 0xA4A0A0},     {"clWindow", Sys(5)},
    {"clWindowText", Sys(8)},     {"clBtnFace", Sys(15)},      {"clBtnText", Sys(18)},
    {"clBtnShadow", Sys(16)},     {"clBtnHighlight", Sys(20)}, {"clHighlight", Sys(13)},
    {"clHighlightText", Sys(14)}, {"clGrayText", Sys(17)},     {"clInfoBk", Sys(24)},
    {"clInfoText", Sys(23)},      {"clMenu", Sys(4)},          {"clMenuText", Sys(7)},
};

}  // namespace

std::span<const NamedColor> ColorNames() {
  return kNames;
}

QColor ColorFromInt(std::int32_t value, const QPalette& pal) {
  auto v = static_cast<std::uint32_t>(value);
  if ((v >> 24) == 0xFF) {
    switch (v & 0xFF) {
      case 4:  // clMenu
      case 5:  // clWindow
        return pal.color(QPalette::Base);
      case 7:  // clMenuText
      case 8:  // clWindowText
        return pal.color(QPalette::Text);
      case 13:  // clHighlight
        return pal.color(QPalette::Highlight);
      case 14:  // clHighlightText
        return pal.color(QPalette::HighlightedText);
      case 15:  // clBtnFace
        return pal.color(QPalette::Button);
      case 16:  // clBtnShadow
        return pal.color(QPalette::Dark);
      case 17:  // clGrayText
        return pal.color(QPalette::Disabled, QPalette::Text);
      case 18:  // clBtnText
        return pal.color(QPalette::ButtonText);
      case 20:  // clBtnHighlight
        return pal.color(QPalette::Light);
      case 23:  // clInfoText
        return pal.color(QPalette::ToolTipText);
      case 24:  // clInfoBk
        return pal.color(QPalette::ToolTipBase);
      default:
        return pal.color(QPalette::Window);
    }
  }
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

bool ColorValueFromText(const std::string& text, std::int32_t& value) {
  for (const auto& n : kNames)
    if (SameText(text, n.name)) {
      value = n.value;
      return true;
    }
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
    return false;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

QColor ColorFromText(const std::string& text, const QPalette& pal) {
  std::int32_t v = 0;
  if (!ColorValueFromText(text, v)) return {};
  return ColorFromInt(v, pal);
}

std::string ColorToText(std::int32_t value) {
  for (const auto& n : kNames)
    if (n.value == value) return n.name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  return buf;
}

std::int32_t ColorToInt(const QColor& c) {
  QColor rgb = c.toRgb();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(rgb.red()) |
                                   (static_cast<std::uint32_t>(rgb.green()) << 8) |
                                   (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace kobarin
