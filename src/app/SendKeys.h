// The keystrokes that type a value into another program when the clipboard is not used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kobarin {

struct KeyStroke {
  std::uint8_t vk = 0;
  bool keypad = false;
  bool operator==(const KeyStroke&) const = default;
};

// Signs and the decimal point go out as keypad keys, "," as the comma key, digits as
// the digit keys, any other character as the key whose shortcut text it is; characters
// no key types (such as 万) are skipped.
std::vector<KeyStroke> SendKeyStrokes(const std::string& text, bool jpLayout);

}  // namespace kobarin
