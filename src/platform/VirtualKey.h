// Qt key events as the 16-bit shortcut values the key map, the settings and key files
// store: the virtual-key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
// Punctuation keys are named by the key that carries the character on the active
// layout (Japanese or US), so a stored map means the same physical keys everywhere.
#pragma once

#include <cstdint>
#include <string>

namespace kobarin {

using ShortCut = std::uint16_t;

inline constexpr ShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false, keypad = false;
};

// The virtual-key code of a Qt key (Qt::Key value), 0 when it has none.
std::uint8_t QtKeyToVirtualKey(int qtKey, bool keypad, bool jpLayout);
// The shortcut value of a key press, 0 when the key has no virtual-key code.
ShortCut KeyEventToShortCut(int qtKey, KeyModifiers mods, bool jpLayout);
// The character an OEM punctuation key carries unshifted on the layout ("" if none).
std::string OemKeyText(std::uint8_t vk, bool jpLayout);

// Whether the X keyboard layout in use is Japanese. Overridden by the environment
// variable KOBARIN_KEYBOARD ("jp" or "us"). Looked up once, on first use.
bool IsJapaneseKeyboard();

}  // namespace kobarin
