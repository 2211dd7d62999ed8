#include "tests/support/display_surfaces.h"

#include <gtest/gtest.h>

namespace testing_surfaces {

using namespace platform;

namespace {

constexpr DWORD FullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;

}  // namespace

void TakeScreen(IDirectDraw* display, HWND window) {
  ASSERT_EQ(display->SetCooperativeLevel(window, FullScreen), DD_OK);
  ASSERT_EQ(display->SetDisplayMode(640, 480, 16), DD_OK);
}

HRESULT MakePrimary(IDirectDraw* display, IDirectDrawSurface** primary, DWORD backBuffers) {
  DDSURFACEDESC description;
  description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  description.dwBackBufferCount = backBuffers;
  return display->CreateSurface(&description, primary, nullptr);
}

void MakeFlipChain(IDirectDraw* display, IDirectDrawSurface** primary, IDirectDrawSurface** back) {
  ASSERT_EQ(MakePrimary(display, primary), DD_OK);
  DDSCAPS caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  ASSERT_EQ((*primary)->GetAttachedSurface(&caps, back), DD_OK);
}

IDirectDrawSurface* Offscreen(IDirectDraw* display, DWORD width, DWORD height) {
  DDSURFACEDESC description;
  description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description.dwWidth = width;
  description.dwHeight = height;
  IDirectDrawSurface* surface = nullptr;
  EXPECT_EQ(display->CreateSurface(&description, &surface, nullptr), DD_OK);
  return surface;
}

void Paint(IDirectDrawSurface* surface, const std::vector<std::tuple<int, int, COLORREF>>& pixels) {
  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  for (const auto& [x, y, colour] : pixels) SetPixel(canvas, x, y, colour);
  ASSERT_EQ(surface->ReleaseDC(canvas), DD_OK);
}

COLORREF PixelOf(IDirectDrawSurface* surface, int x, int y) {
  HDC canvas = nullptr;
  EXPECT_EQ(surface->GetDC(&canvas), DD_OK);
  const COLORREF colour = GetPixel(canvas, x, y);
  surface->ReleaseDC(canvas);
  return colour;
}

void ExpectTheScreenTakenInOrder(IDirectDraw* display, HWND window, const std::function<void()>& taken) {
  IDirectDrawSurface* primary = nullptr;
  EXPECT_EQ(MakePrimary(display, &primary), DDERR_NOCOOPERATIVELEVELSET);
  EXPECT_EQ(primary, nullptr);
  EXPECT_EQ(display->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(display->SetCooperativeLevel(window, DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
  EXPECT_EQ(display->SetCooperativeLevel(nullptr, FullScreen), DDERR_INVALIDPARAMS);

  ASSERT_EQ(display->SetCooperativeLevel(window, FullScreen), DD_OK);
  taken();
  EXPECT_EQ(MakePrimary(display, &primary), DDERR_NOEXCLUSIVEMODE) << "no mode yet";
  EXPECT_EQ(display->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(display->SetDisplayMode(0, 480, 16), DDERR_UNSUPPORTEDMODE);
  ASSERT_EQ(display->SetDisplayMode(640, 480, 16), DD_OK);

  EXPECT_EQ(MakePrimary(display, &primary, 2), DDERR_INVALIDPARAMS) << "the flip chain has one back buffer";
  ASSERT_EQ(MakePrimary(display, &primary), DD_OK);
  IDirectDrawSurface* second = nullptr;
  EXPECT_EQ(MakePrimary(display, &second), DDERR_PRIMARYSURFACEALREADYEXISTS);
  EXPECT_EQ(display->SetDisplayMode(800, 600, 16), DDERR_PRIMARYSURFACEALREADYEXISTS);

  // Releasing the primary ends its chain, and the screen can have a new one.
  EXPECT_EQ(primary->Release(), 0u);
  EXPECT_EQ(MakePrimary(display, &primary), DD_OK);
}

std::vector<RefreshMoment> RefreshMoments(std::uint64_t start, std::uint64_t refresh) {
  return {
      {start, DD_OK},
      {start + 1, DDERR_WASSTILLDRAWING},
      {start + refresh - 1, DDERR_WASSTILLDRAWING},
      {start + refresh, DD_OK},
      {start + refresh + refresh / 2, DDERR_WASSTILLDRAWING},
      {start + 2 * refresh, DD_OK},
      // A late flip waits only for the refresh after it, on the same beat.
      {start + 5 * refresh + refresh / 3, DD_OK},
      {start + 6 * refresh - 1, DDERR_WASSTILLDRAWING},
      {start + 6 * refresh, DD_OK},
  };
}

}  // namespace testing_surfaces
