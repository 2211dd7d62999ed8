// Memory drawing contexts: a bitmap selected into one becomes a canvas that
// StretchBlt can copy from.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/sdl/bitmap_object.h"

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

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD operation) {
  if (destination == nullptr || source == nullptr || operation != SRCCOPY) return 0;
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return 0;
  PixelGrid& to = *destination->grid;
  // A copy within one picture reads the picture as it was before the copy.
  PixelGrid before;
  const PixelGrid* from = source->grid;
  if (from == &to) {
    before = to;
    from = &before;
  }
  for (long long row = 0; row < height; ++row) {
    const long long toY = y + row;
    const long long fromY = sourceY + row * sourceHeight / height;
    if (toY < 0 || toY >= to.height || fromY < 0 || fromY >= from->height) continue;
    for (long long column = 0; column < width; ++column) {
      const long long toX = x + column;
      const long long fromX = sourceX + column * sourceWidth / width;
      if (toX < 0 || toX >= to.width || fromX < 0 || fromX >= from->width) continue;
      to.At(static_cast<int>(toX), static_cast<int>(toY)) = from->At(static_cast<int>(fromX), static_cast<int>(fromY));
    }
  }
  return 1;
}

}  // namespace platform
