#include "Settings.h"

#include <algorithm>

namespace kobarin::settings {

bool Read(const IniStore& store, const BoolSetting& s) {
  return store.ReadBool(s.section, s.key, s.def);
}

int Read(const IniStore& store, const IntSetting& s, int def) {
  const int v = store.ReadInteger(s.section, s.key, def);
  if (v >= s.lo && v <= s.hi) return v;
  return s.clamp ? std::clamp(v, s.lo, s.hi) : def;
}

int Read(const IniStore& store, const IntSetting& s) {
  return Read(store, s, s.def);
}

std::string Read(const IniStore& store, const TextSetting& s, std::string_view def) {
  return store.ReadString(s.section, s.key, def);
}

std::string Read(const IniStore& store, const TextSetting& s) {
  return Read(store, s, s.def);
}

std::vector<std::uint8_t> Read(const IniStore& store, const BinarySetting& s) {
  return store.ReadBinaryStream(s.section, s.key);
}

void Write(IniStore& store, const BoolSetting& s, bool value) {
  store.WriteBool(s.section, s.key, value);
}

void Write(IniStore& store, const IntSetting& s, int value) {
  store.WriteInteger(s.section, s.key, value);
}

void Write(IniStore& store, const TextSetting& s, std::string_view value) {
  store.WriteString(s.section, s.key, value);
}

void Write(IniStore& store, const BinarySetting& s, const std::vector<std::uint8_t>& value) {
  store.WriteBinaryStream(s.section, s.key, value);
}

namespace {
constexpr std::string_view kPositionSection = "Position";

std::string PlaceKey(std::string_view ident, std::string_view part) {
  std::string key(ident);
  key += part;
  return key;
}
}  // namespace

int ReadPlacePart(const IniStore& store, std::string_view ident, std::string_view part, int def) {
  return store.ReadInteger(kPositionSection, PlaceKey(ident, part), def);
}

bool PlacePartExists(const IniStore& store, std::string_view ident, std::string_view part) {
  return store.ValueExists(kPositionSection, PlaceKey(ident, part));
}

StoredPlace ReadPlace(const IniStore& store, std::string_view ident, const StoredPlace& current) {
  return {ReadPlacePart(store, ident, "Left", current.left),
          ReadPlacePart(store, ident, "Top", current.top),
          ReadPlacePart(store, ident, "Width", current.width),
          ReadPlacePart(store, ident, "Height", current.height)};
}

void WritePlace(IniStore& store, std::string_view ident, const StoredPlace& place) {
  store.WriteInteger(kPositionSection, PlaceKey(ident, "Left"), place.left);
  store.WriteInteger(kPositionSection, PlaceKey(ident, "Top"), place.top);
  store.WriteInteger(kPositionSection, PlaceKey(ident, "Width"), place.width);
  store.WriteInteger(kPositionSection, PlaceKey(ident, "Height"), place.height);
}

int DentakuStyle(const IniStore& store, bool* derived) {
  const int stored = Read(store, kDentakuStyle);
  const bool fromFlags = stored == kStyleUnset;
  int style = stored;
  if (fromFlags) {
    style = kStyleButtons;
    for (int k = 0; k < static_cast<int>(std::size(kStyleFlags)); ++k)
      if (Read(store, kStyleFlags[k])) style = k;
  }
  if (derived) *derived = fromFlags;
  return style;
}

void WriteDentakuStyle(IniStore& store, int style) {
  Write(store, kDentakuStyle, style);
  for (int k = 0; k < static_cast<int>(std::size(kStyleFlags)); ++k)
    Write(store, kStyleFlags[k], style == k);
}

}  // namespace kobarin::settings
