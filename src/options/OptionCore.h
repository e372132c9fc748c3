// The rules of the options dialog that need no window: opacity in percent, caption texts without
// their accelerator marks, hot-key values, font style bits and skin file names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Settings.h"
#include "VirtualKey.h"

namespace kobarin {

class IniStore;

// num / den to the nearest integer, halves to the even one (den > 0).
long long DivRoundHalfEven(long long num, long long den);
// Opacity 0..255 as the percentage shown, and back.
int OpacityToPercent(int alpha);
int PercentToOpacity(int percent);

// A caption without its accelerator: "(&H)" goes whole, a lone "&" goes, "&&"
// becomes "&".
std::string StripAccelerator(std::string_view caption);

// The two hot keys may not share a combination; both empty is fine.
inline bool HotKeysClash(ShortCut a, ShortCut b) {
  return a != 0 && a == b;
}
// The hot key a key press makes: a key without a modifier takes Ctrl+Alt; a bare
// modifier key makes none (0).
ShortCut HotKeyFromPress(ShortCut pressed);

// Font style bits as stored: 1 bold, 2 italic.
inline int FontStyleBits(bool bold, bool italic) {
  return (bold ? 1 : 0) | (italic ? 2 : 0);
}
inline bool FontStyleBold(int bits) {
  return (bits & 1) != 0;
}
inline bool FontStyleItalic(int bits) {
  return (bits & 2) != 0;
}

// The full path of a file a skin names, or nothing when the name would reach
// outside the skin folder (absolute, "..", or a link leading out). "\" counts as a
// folder separator and a name that differs from the file only in letter case finds
// it, as skins made elsewhere name their files so.
std::optional<std::string> SkinFileInFolder(const std::string& folder, const std::string& name);

}  // namespace kobarin
