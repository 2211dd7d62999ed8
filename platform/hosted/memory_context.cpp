// Memory drawing contexts: a bitmap selected into one becomes a canvas that
// StretchBlt (platform/stretch_blt.cpp) can copy from.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/hosted/bitmap_object.h"

namespace platform {

namespace {

struct MemoryContext {
  MemoryContext() { own.selectedInto = &canvas; }

  // A new context holds a picture of its own, one black pixel, until a
  // bitmap is selected into it.
  Bitmap own{PixelGrid(1, 1), nullptr};
  Canvas canvas{own.pixels};
  HBITMAP selected = &own;
};

std::vector<std::unique_ptr<MemoryContext>> contexts;

MemoryContext* Find(HDC dc) {
  for (const auto& context : contexts) {
    if (&context->canvas == dc) return context.get();
  }
  return nullptr;
}

}  // namespace

HDC CreateCompatibleDC(HDC /*like*/) {
  try {
    contexts.push_back(std::make_unique<MemoryContext>());
    return &contexts.back()->canvas;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

HBITMAP SelectObject(HDC memoryContext, HBITMAP bitmap) {
  MemoryContext* context = Find(memoryContext);
  if (context == nullptr || bitmap == nullptr) return nullptr;
  // A context takes back its own picture, or a bitmap that is nobody's.
  if (bitmap != &context->own && !IsLiveBitmap(bitmap)) return nullptr;
  if (bitmap->selectedInto != nullptr && bitmap->selectedInto != memoryContext) return nullptr;
  HBITMAP previous = context->selected;
  previous->selectedInto = nullptr;
  context->selected = bitmap;
  bitmap->selectedInto = memoryContext;
  context->canvas.grid = &bitmap->pixels;
  return previous;
}

BOOL DeleteDC(HDC memoryContext) {
  MemoryContext* context = Find(memoryContext);
  if (context == nullptr) return 0;
  context->selected->selectedInto = nullptr;
  std::erase_if(contexts, [&](const std::unique_ptr<MemoryContext>& held) { return held.get() == context; });
  return 1;
}

}  // namespace platform
