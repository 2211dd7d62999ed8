// Inside the Windows back end: the bitmap object that LoadImageA makes, the
// system's device-independent section with the picture's exact colours read
// from it.
#pragma once

#include "platform/win32/windows_bridge.h"

namespace platform {

struct Bitmap {
  ::HBITMAP handle = nullptr;
  // The section's pixels as exact colours, read when the bitmap is loaded.
  PixelGrid pixels;
  // The memory context that holds it as its picture, if any: a bitmap is the
  // picture of one context at a time, and is not ended while it is.
  platform::HDC selectedInto = nullptr;
};

namespace win32 {

// Whether the bitmap was made by LoadImageA and not yet ended.
bool IsLiveBitmap(platform::HBITMAP bitmap);

}  // namespace win32
}  // namespace platform
