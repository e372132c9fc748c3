// Window snapping: a window moved near another one's edge is placed against it.
#pragma once

namespace kobarin {

struct SnapRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const SnapRect&) const = default;
};

// Where `src` goes when snapped to `dst`: the first of the four edge cases that
// applies (top to dst's bottom, bottom to dst's top, left to dst's right, right to
// dst's left), then the other axis aligned when its edges are less than `border`
// apart. Returns `src` unchanged when no case applies.
SnapRect SnapTo(SnapRect src, const SnapRect& dst, int border = 10);

}  // namespace kobarin
