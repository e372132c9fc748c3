#include "KeyMap.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "IniStore.h"
#include "NumberFormat.h"
#include "Settings.h"

namespace kobarin {

namespace {

struct Binding {
  ShortCut sc;
  DKCode code;
};

constexpr Binding kCommon[] = {
    {0x0008, 0x30}, {0x0009, 0x03}, {0x000D, 0x04}, {0x001B, 0x03}, {0x0021, 0x24}, {0x0022, 0x23},
    {0x0023, 0x25}, {0x0024, 0x40}, {0x0025, 0xE2}, {0x0026, 0xE0}, {0x0027, 0xE3}, {0x0028, 0xE1},
    {0x002D, 0x32}, {0x002E, 0x22}, {0x0030, 0x10}, {0x0031, 0x11}, {0x0032, 0x12}, {0x0033, 0x13},
    {0x0034, 0x14}, {0x0035, 0x15}, {0x0036, 0x16}, {0x0037, 0x17}, {0x0038, 0x18}, {0x0039, 0x19},
    {0x0041, 0x72}, {0x0043, 0x42}, {0x0045, 0x71}, {0x0047, 0x33}, {0x004C, 0x4E}, {0x004D, 0x0B},
    {0x004E, 0x4D}, {0x0050, 0x54}, {0x0053, 0x41}, {0x0054, 0x43}, {0x0056, 0xF2}, {0x0059, 0x09},
    {0x0060, 0x10}, {0x0061, 0x11}, {0x0062, 0x12}, {0x0063, 0x13}, {0x0064, 0x14}, {0x0065, 0x15},
    {0x0066, 0x16}, {0x0067, 0x17}, {0x0068, 0x18}, {0x0069, 0x19}, {0x006A, 0x07}, {0x006B, 0x05},
    {0x006D, 0x06}, {0x006E, 0x21}, {0x006F, 0x08}, {0x0074, 0x60}, {0x0075, 0x61}, {0x0076, 0x62},
    {0x0078, 0x32}, {0x00BD, 0x06}, {0x00BE, 0x21}, {0x00BF, 0x08}, {0x2024, 0x57}, {0x2025, 0xE4},
    {0x2027, 0xE5}, {0x2031, 0x56}, {0x2035, 0x22}, {0x2043, 0x45}, {0x204C, 0x53}, {0x204E, 0x52},
    {0x2050, 0x55}, {0x2053, 0x44}, {0x2054, 0x46}, {0x2059, 0x0A}, {0x2074, 0x66}, {0x2075, 0x67},
    {0x2076, 0x68}, {0x20BB, 0x05}, {0x4026, 0xDE}, {0x4028, 0xDF}, {0x404C, 0x26}, {0x404D, 0x27},
    {0x4050, 0x23}, {0x4052, 0x25}, {0x4053, 0xF0}, {0x8043, 0x48}, {0x8053, 0x47}, {0x8054, 0x49},
    {0xA043, 0x4B}, {0xA053, 0x4A}, {0xA054, 0x4C},
};
constexpr Binding kJapanese[] = {
    {0x00BB, 0x50}, {0x00C0, 0x40}, {0x00DE, 0x09}, {0x2038, 0x1D}, {0x2039, 0x1E},
    {0x20BA, 0x07}, {0x20BD, 0x04}, {0x20C0, 0x57}, {0x20DE, 0x0A}, {0x40BB, 0x51},
};
constexpr Binding kUs[] = {
    {0x00BA, 0x50}, {0x00BB, 0x04}, {0x00DE, 0x40}, {0x2030, 0x1E}, {0x2036, 0x09},
    {0x2038, 0x07}, {0x2039, 0x1D}, {0x20DE, 0x57}, {0x40BA, 0x51},
};
// The calculation tape: Shift+PgUp and Shift+PgDn step back and forward, F8 corrects,
// Shift+F8 re-checks, Ctrl+T opens the tape window.
constexpr Binding kTape[] = {
    {0x2021, 0xF4}, {0x2022, 0xF5}, {0x0077, 0xF6}, {0x2077, 0xF7}, {0x4054, 0xF8},
};
static_assert(std::size(kCommon) == 87 && std::size(kJapanese) == 10 && std::size(kUs) == 9);

TKobarinKeyList BuildDefault(bool jp) {
  TKobarinKeyList list{};
  std::size_t i = 0;
  for (const auto& b : kCommon) list[i++] = {b.sc, b.code};
  if (jp)
    for (const auto& b : kJapanese) list[i++] = {b.sc, b.code};
  else
    for (const auto& b : kUs) list[i++] = {b.sc, b.code};
  for (const auto& b : kTape) list[i++] = {b.sc, b.code};
  SortKeyList(list);
  return list;
}

// A version text as the number the upgrade compares ("5.8.2.2490" -> 5.822490).
bool VersionNumber(const std::string& text, const NumberLocale& loc, Value& out) {
  return TryStrToFloat(StrToNumericalStr(text, 15, loc), out, loc);
}

}  // namespace

void SortKeyList(TKobarinKeyList& list) {
  std::stable_sort(list.begin(), list.end(), [](const TKobarinKey& a, const TKobarinKey& b) {
    return a.ShortCut < b.ShortCut;
  });
}

const TKobarinKeyList& DefaultKeyList(bool jp) {
  static const TKobarinKeyList jpList = BuildDefault(true);
  static const TKobarinKeyList usList = BuildDefault(false);
  return jp ? jpList : usList;
}

DKCode FindShortCut(const TKobarinKeyList& list, ShortCut key) {
  int low = 0, high = kKeyListSize - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    if (key < list[static_cast<std::size_t>(mid)].ShortCut)
      high = mid - 1;
    else
      low = mid + 1;
  }
  if (high >= 0 && list[static_cast<std::size_t>(high)].ShortCut == key)
    return list[static_cast<std::size_t>(high)].DKCode;
  return 0;
}

void DKCodeToTShortCut(const TKobarinKeyList& list, DKCode code, ShortCut& s1, ShortCut& s2) {
  s1 = s2 = 0;
  bool first = true;
  for (const auto& k : list) {
    if (k.DKCode != code) continue;
    if (first) {
      s1 = k.ShortCut;
      first = false;
    } else {
      s2 = k.ShortCut;
      return;
    }
  }
}

std::vector<std::uint8_t> KeyListToBytes(const TKobarinKeyList& list) {
  std::vector<std::uint8_t> out;
  out.reserve(kKeyListBytes);
  for (const auto& k : list) {
    out.push_back(static_cast<std::uint8_t>(k.ShortCut & 0xFF));
    out.push_back(static_cast<std::uint8_t>(k.ShortCut >> 8));
    out.push_back(k.DKCode);
  }
  return out;
}

bool BytesToKeyList(const std::vector<std::uint8_t>& bytes, TKobarinKeyList& list) {
  if (bytes.size() != kKeyListBytes) return false;
  for (std::size_t i = 0; i < list.size(); ++i)
    list[i] = {static_cast<ShortCut>(bytes[3 * i] | bytes[3 * i + 1] << 8), bytes[3 * i + 2]};
  return true;
}

TKobarinKeyList ReadCustomKey(IniStore& store, const std::string& fileVersion, bool jp,
                              const NumberLocale& locale) {
  TKobarinKeyList list;
  if (!BytesToKeyList(settings::Read(store, settings::kCustomKey), list)) return DefaultKeyList(jp);
  Value stored = 0, current = 0;
  bool storedOk = VersionNumber(settings::Read(store, settings::kVersion), locale, stored);
  bool currentOk = VersionNumber(fileVersion, locale, current);
  bool upgrade = !storedOk || !currentOk || current > stored;
  if (upgrade) {
    for (const auto& d : DefaultKeyList(jp)) {
      if (d.ShortCut == 0) continue;
      auto has = [&](auto pred) { return std::any_of(list.begin(), list.end(), pred); };
      if (has([&](const TKobarinKey& k) { return k.DKCode == d.DKCode; })) continue;
      if (has([&](const TKobarinKey& k) { return k.ShortCut == d.ShortCut; })) continue;
      auto empty = std::find(list.begin(), list.end(), TKobarinKey{});
      if (empty != list.end()) *empty = d;
    }
  }
  // A map stored unsorted (edited by hand, say) would defeat the binary search.
  SortKeyList(list);
  if (upgrade) settings::Write(store, settings::kCustomKey, KeyListToBytes(list));
  store.UpdateFile();
  return list;
}

bool LoadKeyFile(const std::string& path, TKobarinKeyList& list) {
  std::string text;
  // A pipe or a device chosen as a key file would hold the window up: only files count.
  if (ReadRegularFile(path, kKeyListBytes, text) != FileRead::Ok) return false;
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (!BytesToKeyList(bytes, list)) return false;
  SortKeyList(list);
  return true;
}

bool SaveKeyFile(const std::string& path, const TKobarinKeyList& list) {
  auto bytes = KeyListToBytes(list);
  return WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ShortCutToText(ShortCut sc, bool jp) {
  std::string text;
  if (sc & scShift) text += "Shift+";
  if (sc & scCtrl) text += "Ctrl+";
  if (sc & scAlt) text += "Alt+";
  std::uint8_t vk = sc & 0xFF;
  static const char* const kNamed[][2] = {
      {"\x08", "BkSp"}, {"\x09", "Tab"},   {"\x0D", "Enter"}, {"\x1B", "Esc"},  {"\x20", "Space"},
      {"\x21", "PgUp"}, {"\x22", "PgDn"},  {"\x23", "End"},   {"\x24", "Home"}, {"\x25", "Left"},
      {"\x26", "Up"},   {"\x27", "Right"}, {"\x28", "Down"},  {"\x2D", "Ins"},  {"\x2E", "Del"},
  };
  for (const auto& n : kNamed)
    if (static_cast<std::uint8_t>(n[0][0]) == vk) return text + n[1];
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return text + static_cast<char>(vk);
  if (vk >= 0x60 && vk <= 0x69) return text + static_cast<char>('0' + vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return text + "F" + std::to_string(vk - 0x70 + 1);
  switch (vk) {
    case 0x03:
      return text + "Break";
    case 0x0C:
      return text + "Clear";
    case 0x10:
      return text + "Shift";
    case 0x11:
      return text + "Ctrl";
    case 0x12:
      return text + "Alt";
    case 0x13:
      return text + "Pause";
    case 0x14:
      return text + "Caps Lock";
    case 0x2C:
      return text + "Prnt Scrn";
    case 0x5D:
      return text + "Application";
    case 0x6A:
      return text + "Num *";
    case 0x6B:
      return text + "Num +";
    case 0x6D:
      return text + "Num -";
    case 0x6E:
      return text + "Num Del";
    case 0x6F:
      return text + "Num /";
    case 0x90:
      return text + "Num Lock";
    case 0x91:
      return text + "Scroll Lock";
    default:
      break;
  }
  std::string oem = OemKeyText(vk, jp);
  if (!oem.empty()) return text + oem;
  if (vk == 0) return text;
  static const char kHex[] = "0123456789ABCDEF";
  return text + "$" + kHex[vk >> 4] + kHex[vk & 15];
}

ShortCut TextToShortCut(std::string_view text, bool jp) {
  std::string plain;
  for (char c : text)
    if (c != '&') plain += c;
  std::string_view rest = plain;
  ShortCut mods = 0;
  for (bool more = true; more;) {
    more = false;
    for (auto [prefix, flag] : {std::pair<std::string_view, ShortCut>{"Shift+", scShift},
                                {"Ctrl+", scCtrl},
                                {"Alt+", scAlt}}) {
      if (rest.size() > prefix.size() && SameText(rest.substr(0, prefix.size()), prefix)) {
        mods |= flag;
        rest.remove_prefix(prefix.size());
        more = true;
      }
    }
  }
  for (int vk = 1; vk <= 0xFF; ++vk)
    if (SameText(ShortCutToText(static_cast<ShortCut>(vk), jp), rest))
      return static_cast<ShortCut>(mods | vk);
  return 0;
}

KeyFileRead ReadKeyFileHead(const std::string& path, TKobarinKeyList& list) {
  std::string head;
  if (ReadRegularFile(path, kKeyListBytes, head, false) != FileRead::Ok)
    return KeyFileRead::Unreadable;
  if (head.size() != kKeyListBytes) return KeyFileRead::TooShort;
  BytesToKeyList(std::vector<std::uint8_t>(head.begin(), head.end()), list);
  return KeyFileRead::Ok;
}

std::string KeyHint(const TKobarinKeyList& list, DKCode code, bool jp) {
  ShortCut s1, s2;
  DKCodeToTShortCut(list, code, s1, s2);
  std::string hint;
  if (s1 != 0) hint = "[" + ShortCutToText(s1, jp) + "]";
  if (s2 != 0) {
    std::string t2 = ShortCutToText(s2, jp);
    if (t2 != ShortCutToText(s1, jp)) hint += ", [" + t2 + "]";
  }
  return hint;
}

}  // namespace kobarin
