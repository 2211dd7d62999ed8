// Memory drawing contexts: a bitmap selected into one becomes a canvas that
// StretchBlt (platform/stretch_blt.cpp) can copy from. The host keeps no
// pictures of its own, so the contexts are the shared rules alone
// (platform/shared/bitmap_objects.h).
#include "platform/shared/bitmap_objects.h"

namespace platform {

HDC CreateCompatibleDC(HDC /*like*/) { return CreateMemoryContext(nullptr); }

HBITMAP SelectObject(HDC memoryContext, HBITMAP bitmap) { return SelectIntoMemoryContext(memoryContext, bitmap); }

BOOL DeleteDC(HDC memoryContext) { return DeleteMemoryContext(memoryContext); }

}  // namespace platform
