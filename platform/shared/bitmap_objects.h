// Inside the back ends: the bitmap object that LoadImageA makes, and the
// rules of bitmaps and memory drawing contexts that every back end keeps the
// same way. A bitmap is the picture of one memory context at a time and is
// not ended while it is; a new context holds a picture of its own, one black
// pixel, until a bitmap is selected into it. Where the system keeps the
// picture too (Windows' sections), the back end hands the system's side of
// each context over in SystemContexts.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap.h"

namespace platform {

struct Bitmap {
  // The picture's exact colours.
  PixelGrid pixels;
  // The memory context that holds it as its picture, if any.
  HDC selectedInto = nullptr;
  // The system's own bitmap where the system holds the picture too; null
  // elsewhere.
  void* systemBitmap = nullptr;
};

namespace bitmaps {

// Takes a bitmap into the bitmaps that GetObjectA, SelectObject and
// DeleteObject know; null when there is no memory for it (the bitmap is
// then handed back untaken, in `bitmap`).
HBITMAP Register(std::unique_ptr<Bitmap>& bitmap);
// Whether the bitmap was registered and not yet ended.
bool IsLive(HBITMAP bitmap);
// DeleteObject's rule: a bitmap that is not live, or is the picture of a
// context, stays; any other leaves the registry and is handed back for the
// back end to end (its system's side first).
std::unique_ptr<Bitmap> Unregister(HBITMAP bitmap);

// Why the last LoadImageA gave no picture: the back end tells it here, and
// LastImageLoadProblem reads it. Refuse tells it and gives LoadImageA's null.
HANDLE Refuse(std::string problem);
void LoadSucceeded();

}  // namespace bitmaps

// The system's side of memory contexts, where there is one: a context of
// its own for each, and the bitmap's system side selected into it.
struct SystemContexts {
  // A new context of the system's; null when none can be made.
  void* (*open)();
  // Selects the bitmap's system side into the context, or with null puts
  // the context's first picture back; false when the system refuses.
  bool (*select)(void* context, void* systemBitmap);
  // Puts the first picture back and ends the context.
  void (*close)(void* context);
};

// CreateCompatibleDC, SelectObject and DeleteDC by the rules above; `system`
// is null where the system has no side of its own.
HDC CreateMemoryContext(const SystemContexts* system);
HBITMAP SelectIntoMemoryContext(HDC memoryContext, HBITMAP bitmap);
BOOL DeleteMemoryContext(HDC memoryContext);

}  // namespace platform
