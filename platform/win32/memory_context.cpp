// Memory drawing contexts: the system's, compatible with the screen, kept by
// the rules every back end shares (platform/shared/bitmap_objects.h). A bitmap
// selected into one becomes a canvas of the bitmap's exact colours, read
// from the section's own pixels when it was loaded, that StretchBlt
// (platform/stretch_blt.cpp) copies from; the system's context holds the
// system's section at the same time, so that its own selection rules hold
// for real.
#include <new>

#include "platform/shared/bitmap_objects.h"
#include "platform/win32/windows_bridge.h"

namespace platform {

namespace {

struct SystemContext {
  ::HDC handle = nullptr;
  // The system's first picture of the context, put back before it ends.
  ::HGDIOBJ firstPicture = nullptr;
};

void* OpenContext() {
  auto* context = new (std::nothrow) SystemContext;
  if (context == nullptr) return nullptr;
  context->handle = ::CreateCompatibleDC(nullptr);
  if (context->handle == nullptr) {
    delete context;
    return nullptr;
  }
  return context;
}

bool SelectIntoContext(void* opened, void* systemBitmap) {
  auto* context = static_cast<SystemContext*>(opened);
  if (systemBitmap == nullptr) {
    if (context->firstPicture != nullptr) ::SelectObject(context->handle, context->firstPicture);
    context->firstPicture = nullptr;
    return true;
  }
  ::HGDIOBJ previous = ::SelectObject(context->handle, static_cast<::HBITMAP>(systemBitmap));
  if (previous == nullptr || previous == HGDI_ERROR) return false;
  if (context->firstPicture == nullptr) context->firstPicture = previous;
  return true;
}

void CloseContext(void* opened) {
  auto* context = static_cast<SystemContext*>(opened);
  if (context->firstPicture != nullptr) ::SelectObject(context->handle, context->firstPicture);
  ::DeleteDC(context->handle);
  delete context;
}

const SystemContexts SystemsContexts{OpenContext, SelectIntoContext, CloseContext};

}  // namespace

platform::HDC CreateCompatibleDC(platform::HDC /*like*/) { return CreateMemoryContext(&SystemsContexts); }

platform::HBITMAP SelectObject(platform::HDC memoryContext, platform::HBITMAP bitmap) {
  return SelectIntoMemoryContext(memoryContext, bitmap);
}

BOOL DeleteDC(platform::HDC memoryContext) { return DeleteMemoryContext(memoryContext); }

}  // namespace platform
