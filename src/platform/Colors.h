// Colours as the settings store them: integers 0x00BBGGRR, or 0xFF0000nn for the
// system colour nn; texts as colour names ("clWindowText") or "$" and hex digits.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <span>
#include <string>

#include "ColorValues.h"

namespace kobarin {

// One colour that has a name of its own.
struct NamedColor {
  const char* name;
  std::int32_t value;
};
// Every named colour: the sixteen standard ones, four extended ones, then the
// system colours.
std::span<const NamedColor> ColorNames();

QColor ColorFromInt(std::int32_t value, const QPalette& palette);
// Invalid colour when the text names none.
QColor ColorFromText(const std::string& text, const QPalette& palette);
// The value a colour text stands for: a name, "$" and hex digits, or a decimal
// integer. False when the text is none of these.
bool ColorValueFromText(const std::string& text, std::int32_t& value);
// The text a value is stored as: its name, else "$" and eight hex digits.
std::string ColorToText(std::int32_t value);
// The stored value of a plain colour (0x00BBGGRR).
std::int32_t ColorToInt(const QColor& color);

}  // namespace kobarin
