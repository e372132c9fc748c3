// Colours as the settings store them: integers 0x00BBGGRR, or 0xFF0000nn for the
// system colour nn; texts as colour names ("clWindowText") or "$" and hex digits.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <string>

namespace kobarin {

inline constexpr std::int32_t clWindow = static_cast<std::int32_t>(0xFF000005);
inline constexpr std::int32_t clWindowText = static_cast<std::int32_t>(0xFF000008);

QColor ColorFromInt(std::int32_t value, const QPalette& palette);
// Invalid colour when the text names none.
QColor ColorFromText(const std::string& text, const QPalette& palette);

}  // namespace kobarin
