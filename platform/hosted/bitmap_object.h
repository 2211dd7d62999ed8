// Inside the platform: the bitmap object that LoadImageA makes and a memory
// drawing context holds.
#pragma once

#include "platform/bitmap.h"

namespace platform {

struct Bitmap {
  PixelGrid pixels;
  // The memory context that holds it as its picture, if any: a bitmap is the
  // picture of one context at a time, and is not ended while it is.
  HDC selectedInto = nullptr;
};

// Makes a bitmap of these pixels that DeleteObject will end; null when there
// is no memory for it.
HBITMAP NewBitmap(PixelGrid pixels);

// Whether the bitmap was made by NewBitmap and not yet ended.
bool IsLiveBitmap(HBITMAP bitmap);

}  // namespace platform
