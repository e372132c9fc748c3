#pragma once

namespace kobarin {

// One size of the program icon: size x size premultiplied ARGB pixels (0xAARRGGBB), row by
// row. Made at build time from resources/icons (build-tools/icon_pixels.cpp).
struct IconPixels {
  int size;
  const unsigned int* argb;
};

extern const IconPixels kIconPixels[];
extern const int kIconPixelsCount;

}  // namespace kobarin
