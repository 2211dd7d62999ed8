#include "display/color_key.h"

using namespace platform;

std::uint32_t MatchSurfaceColor(IDirectDrawSurface* surface, COLORREF colour) {
  std::uint32_t value = CLR_INVALID;

  // Draw the colour at (0, 0) through a canvas, remembering what was there.
  COLORREF before = CLR_INVALID;
  bool remembered = false;
  HDC canvas = nullptr;
  if (colour != CLR_INVALID && surface->GetDC(&canvas) == DD_OK) {
    before = GetPixel(canvas, 0, 0);
    remembered = true;
    SetPixel(canvas, 0, 0, colour);
    surface->ReleaseDC(canvas);
  }

  // Read what the drawing made of it in the surface's memory. A display still
  // busy with earlier work is asked again at once.
  DDSURFACEDESC description;
  HRESULT locked;
  do {
    locked = surface->Lock(nullptr, &description, 0, nullptr);
  } while (locked == DDERR_WASSTILLDRAWING);
  if (locked == DD_OK) {
    // Pixel (0, 0) lies in the low bits of the first word, whatever the host.
    const auto* memory = static_cast<const unsigned char*>(description.lpSurface);
    value = std::uint32_t{memory[0]} | (std::uint32_t{memory[1]} << 8) | (std::uint32_t{memory[2]} << 16) |
            (std::uint32_t{memory[3]} << 24);
    const DWORD bits = description.ddpfPixelFormat.dwRGBBitCount;
    if (bits < 32) value &= (std::uint32_t{1} << bits) - 1;
    surface->Unlock(nullptr);
  }

  if (remembered && surface->GetDC(&canvas) == DD_OK) {
    SetPixel(canvas, 0, 0, before);
    surface->ReleaseDC(canvas);
  }
  return value;
}

HRESULT SetSourceColorKey(IDirectDrawSurface* surface, COLORREF colour) {
  DDCOLORKEY key;
  key.dwColorSpaceLowValue = MatchSurfaceColor(surface, colour);
  key.dwColorSpaceHighValue = key.dwColorSpaceLowValue;
  return surface->SetColorKey(DDCKEY_SRCBLT, &key);
}
