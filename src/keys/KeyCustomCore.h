// The key customization dialog without its widgets: the rows of keys it edits, how a
// map is spread over the two fields of each row and gathered back, and which maps
// must be refused before they are saved.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "KeyMap.h"

namespace kobarin {

// One row of the dialog: its caption (Japanese source text), key code and key name.
struct TKeyCustomRow {
  const char* caption;
  DKCode code;
  const char* name;
};

inline constexpr int kKeyCustomRowCount = 107;
const std::array<TKeyCustomRow, kKeyCustomRowCount>& KeyCustomRows();
// The row of a key code, -1 when the dialog has none.
int KeyCustomRowOf(DKCode code);

// "HotKey1_01DK_Clear": the field (1 or 2), the code in two hex digits, the key name.
std::string HotKeyFieldName(int field, const TKeyCustomRow& row);
// The code read back from a field's name (the two hex digits after "HotKey1_"); 0 when
// the name is not a field's.
DKCode HotKeyFieldCode(std::string_view name);

// The shortcuts of both fields of every row, 0 for an empty field.
using THotKeyFields = std::array<std::array<ShortCut, 2>, kKeyCustomRowCount>;

// A map shown in the fields: each shortcut goes to the first empty field of its key;
// a third shortcut of a key, and keys without a row, are left out.
THotKeyFields PlaceKeyList(const TKobarinKeyList& list);
int FilledFieldCount(const THotKeyFields& fields);
// The map of the fields, row by row, field 1 before field 2, then sorted. Only the
// first 128 filled fields fit; CheckFields refuses more.
TKobarinKeyList FieldsToKeyList(const THotKeyFields& fields);

// Shortcuts the program or the desktop keeps for itself.
bool IsForbiddenShortCut(ShortCut sc);

// Why a map cannot be saved.
struct TKeyListProblem {
  enum Kind { None, Forbidden, Doubled, TooMany };
  Kind kind = None;
  ShortCut shortCut = 0;
  DKCode code = 0;   // Forbidden: the key; Doubled: the later entry's key
  DKCode other = 0;  // Doubled: the earlier entry's key
  int count = 0;     // TooMany: the filled fields
};
// A sorted map, entries in ascending order, up to the first problem.
TKeyListProblem CheckKeyList(const TKobarinKeyList& list);
// Builds the map of the fields into `list` and checks it.
TKeyListProblem CheckFields(const THotKeyFields& fields, TKobarinKeyList& list);

// Keys a field marks as extended: the dedicated navigation keys, keypad / and NumLock.
bool IsExtendedKey(ShortCut sc);
// What a field shows: the shortcut's text, with the keypad's digits named apart from
// the main row's ("Num 5") so that both fields of a digit key can be told apart.
std::string HotKeyText(ShortCut sc, bool jpLayout);

}  // namespace kobarin
