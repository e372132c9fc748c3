// The key map: 128 shortcut-to-key-code bindings, sorted by shortcut so that a key
// press is found by binary search. Stored as 384 raw bytes (settings and .kbk files).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Types.h"
#include "VirtualKey.h"

namespace kobarin {

class IniStore;
struct NumberLocale;

struct TKobarinKey {
  kobarin::ShortCut ShortCut = 0;
  kobarin::DKCode DKCode = 0;
  bool operator==(const TKobarinKey&) const = default;
};

inline constexpr int kKeyListSize = 128;
inline constexpr std::size_t kKeyListBytes = kKeyListSize * 3;
using TKobarinKeyList = std::array<TKobarinKey, kKeyListSize>;

void SortKeyList(TKobarinKeyList& list);
// The default map of a Japanese or a US keyboard.
const TKobarinKeyList& DefaultKeyList(bool jpLayout);

// The key code bound to a shortcut, 0 when none. The list must be sorted.
DKCode FindShortCut(const TKobarinKeyList& list, ShortCut key);
// The first and second shortcut bound to a code, in map order (0 where none).
void DKCodeToTShortCut(const TKobarinKeyList& list, DKCode code, ShortCut& s1, ShortCut& s2);

// The 384-byte form: 16-bit little-endian shortcut, then the key code.
std::vector<std::uint8_t> KeyListToBytes(const TKobarinKeyList& list);
// False when `bytes` is not exactly 384 bytes long.
bool BytesToKeyList(const std::vector<std::uint8_t>& bytes, TKobarinKeyList& list);

// Loads the stored map ("CustomKey" of the root section), adding the default bindings
// of keys new to it when the running version is newer than the stored "Version".
// A map that is stored unsorted is sorted, since the lookup depends on the order.
TKobarinKeyList ReadCustomKey(IniStore& store, const std::string& fileVersion, bool jpLayout,
                              const NumberLocale& locale);

// Key files: exactly the 384 bytes. Reading takes the map as it is (sorted afterwards
// so that lookups work); false when the file is missing, of another length or not a
// regular file (a pipe would never end).
bool LoadKeyFile(const std::string& path, TKobarinKeyList& list);
bool SaveKeyFile(const std::string& path, const TKobarinKeyList& list);

// The text of a shortcut in menu notation: "Shift+Ctrl+Alt+" prefixes, then the key.
std::string ShortCutToText(ShortCut sc, bool jpLayout);
// The shortcut whose text is `text` (an accelerator mark "&" is ignored, and so is the
// case of letters); 0 when no key has that text.
ShortCut TextToShortCut(std::string_view text, bool jpLayout);

// Key files as the key customization dialog reads them: the first 384 bytes, taken
// as they are (not sorted, so that the first two shortcuts of a key stay the first).
enum class KeyFileRead { Ok, Unreadable, TooShort };
KeyFileRead ReadKeyFileHead(const std::string& path, TKobarinKeyList& list);

// The hint of a key: "[Shift+F5]" and ", [second]" when it differs, "" when unbound.
std::string KeyHint(const TKobarinKeyList& list, DKCode code, bool jpLayout);

}  // namespace kobarin
