#include "FormSnap.h"

#include <cstdlib>

namespace kobarin {

SnapRect SnapTo(SnapRect s, const SnapRect& d, int b) {
  auto near = [b](int x, int y) { return std::abs(x - y) < b; };
  const bool overlapX = d.left < s.left + s.width && s.left < d.left + d.width;
  const bool overlapY = d.top < s.top + s.height && s.top < d.top + d.height;
  auto alignX = [&] {
    if (near(s.left, d.left))
      s.left = d.left;
    else if (near(s.left + s.width, d.left + d.width))
      s.left = d.left + d.width - s.width;
  };
  auto alignY = [&] {
    if (near(s.top, d.top))
      s.top = d.top;
    else if (near(s.top + s.height, d.top + d.height))
      s.top = d.top + d.height - s.height;
  };
  if (near(s.top, d.top + d.height) && overlapX) {
    s.top = d.top + d.height;
    alignX();
  } else if (near(s.top + s.height, d.top) && overlapX) {
    s.top = d.top - s.height;
    alignX();
  } else if (near(s.left, d.left + d.width) && overlapY) {
    s.left = d.left + d.width;
    alignY();
  } else if (near(s.left + s.width, d.left) && overlapY) {
    s.left = d.left - s.width;
    alignY();
  }
  return s;
}

}  // namespace kobarin
