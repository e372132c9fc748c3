// What the files of the main window share and nothing else needs.
#pragma once

#include "IniStore.h"

namespace kobarin {

// The start-up entry keeps one name whatever the interface language.
inline constexpr char kEntryTitle[] = "Kobarin電卓";

// Clamp of a stored integer to its range; out of range gives the default.
inline int ReadRange(const IniStore& s, const char* sec, const char* key, int def, int lo, int hi) {
  int v = s.ReadInteger(sec, key, def);
  return (v < lo || v > hi) ? def : v;
}

}  // namespace kobarin
