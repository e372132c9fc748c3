// The key list window without its widgets: which keys it offers in which category,
// the status text of a key and the window's size rules.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "KeyCodes.h"
#include "KeyMap.h"

namespace kobarin {

// The categories themselves (KeyCategory) are the engine's, shared with kobarin-calc's help.

// The codes of every category in button order: ascending, the codes without a label
// and those the list does not offer left out, Sin to ArcTan first among trigonometry.
std::array<std::vector<DKCode>, kKeyCategoryCount> KeyListGroups(const KeyTexts& texts);

// "[first], [second] hint": the second is left out for digit keys, whose keypad twin
// reads the same; a key without shortcuts gives " hint".
std::string KeyListStatusText(const TKobarinKeyList& list, DKCode code, const std::string& hint,
                              bool jpLayout);

// The button width for the widest caption: × 1.1, halves to even.
int KeyListButtonWidth(int widestCaption);
// The window's first height for its width: × 1.618, halves to even.
int KeyListHeight(int width);

}  // namespace kobarin
