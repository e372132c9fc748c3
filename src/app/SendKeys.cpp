#include "SendKeys.h"

#include "KeyMap.h"

namespace kobarin {

std::vector<KeyStroke> SendKeyStrokes(const std::string& text, bool jp) {
  std::vector<KeyStroke> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) continue;  // a byte of a multi-byte character: no key types it
    switch (c) {
      case '+':
        out.push_back({0x6B, true});
        continue;
      case '-':
        out.push_back({0x6D, true});
        continue;
      case '.':
        out.push_back({0x6E, true});
        continue;
      case ',':
        out.push_back({0xBC, false});
        continue;
      default:
        break;
    }
    if (c >= '0' && c <= '9') {
      out.push_back({c, false});
      continue;
    }
    const std::string ch(1, static_cast<char>(c));
    for (int vk = 1; vk < 256; ++vk) {
      if (ShortCutToText(static_cast<ShortCut>(vk), jp) == ch) {
        out.push_back({static_cast<std::uint8_t>(vk), false});
        break;
      }
    }
  }
  return out;
}

}  // namespace kobarin
