/*
 * Turns a named bitmap into an offscreen surface of its own. LoadBitmapSurface loads the picture,
 * sizes a surface from it and hands both to CopyBitmapToSurface, which stretches the bitmap onto
 * the surface through two device contexts. The bitmap is only a go-between, deleted on success and
 * failure alike, while the surface passes to the caller.
 */
#include "display/bitmap_surface.h"

#include <cstdio>

#include "platform/canvas.h"
#include "platform/debug_output.h"

using namespace platform;

namespace {

void Tell(std::string* problem, std::string text) {
  if (problem != nullptr) *problem = std::move(text);
}

}  // namespace

IDirectDrawSurface* LoadBitmapSurface(IDirectDraw* displayObject, const char* name, std::int32_t width,
                                      std::int32_t height, std::string* problem) {
  // A picture built into the program wins over a file of the same name.
  auto bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, width, height, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) {
    bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, name, IMAGE_BITMAP, width, height, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  }
  if (bitmap == nullptr) {
    Tell(problem, LastImageLoadProblem());
    return nullptr;
  }

  // The surface takes its size from the loaded bitmap, not from the arguments, which may be 0: a
  // 640 x 480 file asked for as 0 x 0 gets a 640 x 480 surface.
  BITMAP size;
  GetObjectA(bitmap, sizeof size, &size);

  DDSURFACEDESC description;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description.dwWidth = static_cast<DWORD>(size.bmWidth);
  description.dwHeight = static_cast<DWORD>(size.bmHeight);
  IDirectDrawSurface* surface = nullptr;
  const HRESULT made = displayObject->CreateSurface(&description, &surface, nullptr);
  if (made != DD_OK || surface == nullptr) {
    // The picture is not kept when no surface can take it.
    DeleteObject(bitmap);
    char text[96];
    // The cast through 32 bits keeps a negative code at eight digits; where long has 64 bits, sign
    // extension would print sixteen.
    std::snprintf(text, sizeof text, "got no surface of %d x %d pixels (code %08lx)", size.bmWidth, size.bmHeight,
                  static_cast<unsigned long>(static_cast<std::uint32_t>(made)));
    Tell(problem, text);
    return nullptr;
  }

  // The zeros ask for the whole bitmap from its corner; the surface has the same size, so nothing
  // is scaled.
  CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
  DeleteObject(bitmap);
  return surface;
}

HRESULT CopyBitmapToSurface(IDirectDrawSurface* surface, HBITMAP bitmap, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height) {
  if (bitmap == nullptr || surface == nullptr) return E_FAIL;

  // The surface may have lost its memory; a surface that has not is left
  // as it is.
  surface->Restore();

  HDC picture = CreateCompatibleDC(nullptr);
  if (picture == nullptr) OutputDebugStringA("createcompatible dc failed\n");
  SelectObject(picture, bitmap);

  BITMAP size;
  GetObjectA(bitmap, sizeof size, &size);
  if (width == 0) width = size.bmWidth;
  if (height == 0) height = size.bmHeight;

  DDSURFACEDESC description;
  description.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  surface->GetSurfaceDesc(&description);

  HDC canvas = nullptr;
  const HRESULT opened = surface->GetDC(&canvas);
  if (opened == DD_OK) {
    StretchBlt(canvas, 0, 0, static_cast<int>(description.dwWidth), static_cast<int>(description.dwHeight), picture, x,
               y, width, height, SRCCOPY);
    surface->ReleaseDC(canvas);
  }
  // Deleting the context lets go of the bitmap, which GDI will not delete while it is selected;
  // LoadBitmapSurface deletes it right after this call.
  DeleteDC(picture);
  return opened;
}
