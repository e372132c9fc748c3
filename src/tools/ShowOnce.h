// The program's auxiliary windows exist once each: made on first use, brought to the
// front when asked for again.
#pragma once

#include <utility>

namespace kobarin {

// The window held by `slot` (a QPointer or a plain pointer), made by `make` when there is
// none yet.
template <typename Slot, typename Make>
auto MakeOnce(Slot& slot, Make&& make) -> decltype(&*slot) {
  if (!slot) slot = std::forward<Make>(make)();
  return &*slot;
}

// Shows a window and brings it to the front.
template <typename Window>
Window* BringToFront(Window* window) {
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

// The window held by `slot`, made when there is none yet, in front.
template <typename Slot, typename Make>
auto ShowOnce(Slot& slot, Make&& make) -> decltype(&*slot) {
  return BringToFront(MakeOnce(slot, std::forward<Make>(make)));
}

}  // namespace kobarin
