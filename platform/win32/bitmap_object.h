// Inside the Windows back end: the bitmap object that LoadImageA makes, the
// system's device-independent section with the picture's exact colours read
// from it, and the memory drawing context that holds one.
#pragma once

#include "platform/win32/windows_bridge.h"

namespace platform {

struct Bitmap {
  ::HBITMAP handle = nullptr;
  // The section's pixels as exact colours, read when the bitmap is first
  // selected into a memory context.
  PixelGrid pixels;
  bool read = false;
  // The memory context that holds it as its picture, if any: a bitmap is the
  // picture of one context at a time, and is not ended while it is.
  platform::HDC selectedInto = nullptr;
};

namespace win32 {

// Whether the bitmap was made by LoadImageA and not yet ended.
bool IsLiveBitmap(platform::HBITMAP bitmap);

// Reads the section's own pixels, in whatever bit depth it holds them, into
// exact colours; `context` is a memory context that holds the section, for
// its colour table. False, with the bitmap's pixels empty, when the section
// cannot be read.
bool ReadSectionPixels(::HDC context, Bitmap& bitmap);

}  // namespace win32
}  // namespace platform
