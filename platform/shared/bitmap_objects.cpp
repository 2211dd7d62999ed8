#include "platform/shared/bitmap_objects.h"

#include <algorithm>
#include <new>
#include <unordered_set>
#include <vector>

namespace platform {

namespace {

std::unordered_set<Bitmap*> liveBitmaps;
std::string lastProblem;

struct MemoryContext {
  explicit MemoryContext(const SystemContexts* system) : system(system) { own.selectedInto = &canvas; }

  const SystemContexts* system;
  void* systemContext = nullptr;
  Bitmap own{PixelGrid(1, 1), nullptr, nullptr};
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

namespace bitmaps {

HBITMAP Register(std::unique_ptr<Bitmap>& bitmap) {
  try {
    liveBitmaps.insert(bitmap.get());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return bitmap.release();
}

bool IsLive(HBITMAP bitmap) { return bitmap != nullptr && liveBitmaps.count(bitmap) != 0; }

std::unique_ptr<Bitmap> Unregister(HBITMAP bitmap) {
  if (!IsLive(bitmap) || bitmap->selectedInto != nullptr) return nullptr;
  liveBitmaps.erase(bitmap);
  return std::unique_ptr<Bitmap>(bitmap);
}

HANDLE Refuse(std::string problem) {
  lastProblem = std::move(problem);
  return nullptr;
}

void LoadSucceeded() { lastProblem.clear(); }

}  // namespace bitmaps

const char* LastImageLoadProblem() { return lastProblem.c_str(); }

HDC CreateMemoryContext(const SystemContexts* system) {
  std::unique_ptr<MemoryContext> context(new (std::nothrow) MemoryContext(system));
  if (context == nullptr) return nullptr;
  if (system != nullptr) {
    context->systemContext = system->open();
    if (context->systemContext == nullptr) return nullptr;
  }
  try {
    contexts.push_back(std::move(context));
  } catch (const std::bad_alloc&) {
    if (system != nullptr) system->close(context->systemContext);
    return nullptr;
  }
  return &contexts.back()->canvas;
}

HBITMAP SelectIntoMemoryContext(HDC memoryContext, HBITMAP bitmap) {
  MemoryContext* context = Find(memoryContext);
  if (context == nullptr || bitmap == nullptr) return nullptr;
  // A context takes back its own picture, or a bitmap that is nobody's.
  if (bitmap != &context->own && !bitmaps::IsLive(bitmap)) return nullptr;
  if (bitmap->selectedInto != nullptr && bitmap->selectedInto != memoryContext) return nullptr;
  if (context->system != nullptr &&
      !context->system->select(context->systemContext, bitmap == &context->own ? nullptr : bitmap->systemBitmap)) {
    return nullptr;
  }
  HBITMAP previous = context->selected;
  previous->selectedInto = nullptr;
  context->selected = bitmap;
  bitmap->selectedInto = memoryContext;
  context->canvas.grid = &bitmap->pixels;
  return previous;
}

BOOL DeleteMemoryContext(HDC memoryContext) {
  MemoryContext* context = Find(memoryContext);
  if (context == nullptr) return 0;
  context->selected->selectedInto = nullptr;
  if (context->system != nullptr) context->system->close(context->systemContext);
  std::erase_if(contexts, [&](const std::unique_ptr<MemoryContext>& held) { return held.get() == context; });
  return 1;
}

}  // namespace platform
