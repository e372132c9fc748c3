// What the key customization dialog and the key list window take from the main window.
#pragma once

#include <functional>

#include "KeyMap.h"
#include "ToolContext.h"

namespace kobarin {

struct TKeyWindowHost {
  TToolContext* ctx = nullptr;  // calculator, store, owner, positions, snapping
  // The map in use.
  std::function<const TKobarinKeyList&()> activeKeys;
  // Re-reads "CustomKey" into the map in use and rebuilds the button hints.
  std::function<void()> reloadKeys;
  // Feeds a key to the calculator as its button does, faults handled.
  std::function<void(DKCode)> feedKey;
  bool jpLayout = false;
};

}  // namespace kobarin
