// Memory drawing contexts: the system's, compatible with the screen. A
// bitmap selected into one becomes a canvas of the bitmap's exact colours,
// read from the section's own pixels when it was loaded, that StretchBlt
// (platform/stretch_blt.cpp) copies from.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/win32/bitmap_object.h"

namespace platform {

namespace {

struct MemoryContext {
  MemoryContext() { own.selectedInto = &canvas; }

  ::HDC handle = nullptr;
  // The system's first picture of the context, put back before it ends.
  ::HGDIOBJ firstPicture = nullptr;
  // A new context holds a picture of its own, one black pixel, until a
  // bitmap is selected into it.
  Bitmap own{nullptr, PixelGrid(1, 1), nullptr};
  Canvas canvas{own.pixels};
  platform::HBITMAP selected = &own;
};

std::vector<std::unique_ptr<MemoryContext>> contexts;

MemoryContext* Find(platform::HDC dc) {
  for (const auto& context : contexts) {
    if (&context->canvas == dc) return context.get();
  }
  return nullptr;
}

}  // namespace

platform::HDC CreateCompatibleDC(platform::HDC /*like*/) {
  std::unique_ptr<MemoryContext> context(new (std::nothrow) MemoryContext);
  if (context == nullptr) return nullptr;
  context->handle = ::CreateCompatibleDC(nullptr);
  if (context->handle == nullptr) return nullptr;
  try {
    contexts.push_back(std::move(context));
  } catch (const std::bad_alloc&) {
    ::DeleteDC(context->handle);
    return nullptr;
  }
  return &contexts.back()->canvas;
}

platform::HBITMAP SelectObject(platform::HDC memoryContext, platform::HBITMAP bitmap) {
  MemoryContext* context = Find(memoryContext);
  if (context == nullptr || bitmap == nullptr) return nullptr;
  // A context takes back its own picture, or a bitmap that is nobody's.
  if (bitmap != &context->own && !win32::IsLiveBitmap(bitmap)) return nullptr;
  if (bitmap->selectedInto != nullptr && bitmap->selectedInto != memoryContext) return nullptr;
  if (bitmap == &context->own) {
    if (context->firstPicture != nullptr) ::SelectObject(context->handle, context->firstPicture);
    context->firstPicture = nullptr;
  } else {
    ::HGDIOBJ previous = ::SelectObject(context->handle, bitmap->handle);
    if (previous == nullptr || previous == HGDI_ERROR) return nullptr;
    if (context->firstPicture == nullptr) context->firstPicture = previous;
  }
  platform::HBITMAP previous = context->selected;
  previous->selectedInto = nullptr;
  context->selected = bitmap;
  bitmap->selectedInto = memoryContext;
  context->canvas.grid = &bitmap->pixels;
  return previous;
}

BOOL DeleteDC(platform::HDC memoryContext) {
  MemoryContext* context = Find(memoryContext);
  if (context == nullptr) return 0;
  context->selected->selectedInto = nullptr;
  if (context->firstPicture != nullptr) ::SelectObject(context->handle, context->firstPicture);
  ::DeleteDC(context->handle);
  std::erase_if(contexts, [&](const std::unique_ptr<MemoryContext>& held) { return held.get() == context; });
  return 1;
}

}  // namespace platform
