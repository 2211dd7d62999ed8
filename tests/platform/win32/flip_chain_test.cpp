// The flip chain on the screen of an X server at 16 bits: when the program
// stops being the active one its surfaces are lost for real, and once it is
// active again the restore gives them back, with the pictures that the
// canvases keep.
#include <gtest/gtest.h>

#include "platform/direct_draw.h"
#include "platform/shared/pixel_format.h"
#include "platform/window.h"
#include "tests/support/display_surfaces.h"
#include "tests/support/test_window.h"

using namespace platform;

namespace {

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

template <typename Call>
HRESULT UntilDrawn(Call call) {
  HRESULT result = DDERR_WASSTILLDRAWING;
  while (result == DDERR_WASSTILLDRAWING) result = call();
  return result;
}

class FlipChain : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing_support::MakeTestWindow("FlipChainTest", PassOn, "flip chain", WS_EX_TOPMOST, 640, 480);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    ASSERT_EQ(DirectDrawCreate(nullptr, &display, nullptr), DD_OK);
    testing_surfaces::TakeScreen(display, window);
    testing_surfaces::MakeFlipChain(display, &primary, &backBuffer);
    if (HasFatalFailure()) return;
    field = testing_surfaces::Offscreen(display, 4, 1);
    ASSERT_NE(field, nullptr);
  }
  void TearDown() override {
    if (display != nullptr) display->Release();
    if (window != nullptr) DestroyWindow(window);
  }

  HWND window = nullptr;
  IDirectDraw* display = nullptr;
  IDirectDrawSurface* primary = nullptr;
  IDirectDrawSurface* backBuffer = nullptr;
  IDirectDrawSurface* field = nullptr;
};

TEST_F(FlipChain, ASwitchToAnotherProgramLosesTheChainAndTheRestoreBringsItBackWithItsPicture) {
  const COLORREF colours[] = {RGB(128, 128, 128), RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 231, 52)};
  HDC canvas = nullptr;
  ASSERT_EQ(field->GetDC(&canvas), DD_OK);
  for (int x = 0; x < 4; ++x) SetPixel(canvas, x, 0, colours[x]);
  field->ReleaseDC(canvas);
  RECT whole{0, 0, 4, 1};
  ASSERT_EQ(UntilDrawn([&] { return backBuffer->BltFast(0, 0, field, &whole, DDBLTFAST_NOCOLORKEY); }), DD_OK);
  ASSERT_EQ(UntilDrawn([&] { return primary->Flip(nullptr, 0); }), DD_OK);

  // Another program takes over: the chain is lost, as the frame learns from
  // its flip.
  SendMessageA(window, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(UntilDrawn([&] { return primary->Flip(nullptr, 0); }), DDERR_SURFACELOST);

  // Active again: the frame's restore, in the order the game restores.
  SendMessageA(window, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(primary->Restore(), DD_OK);
  EXPECT_EQ(field->Restore(), DD_OK);
  ASSERT_EQ(UntilDrawn([&] { return backBuffer->BltFast(0, 0, field, &whole, DDBLTFAST_NOCOLORKEY); }), DD_OK);
  EXPECT_EQ(UntilDrawn([&] { return primary->Flip(nullptr, 0); }), DD_OK);

  // The field's canvas kept its exact colours; what went to the screen is
  // them in the screen's format.
  ASSERT_EQ(field->GetDC(&canvas), DD_OK);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(canvas, x, 0), colours[x]);
  field->ReleaseDC(canvas);
  DDSURFACEDESC locked;
  ASSERT_EQ(UntilDrawn([&] { return primary->Lock(nullptr, &locked, 0, nullptr); }), DD_OK);
  PixelFormat format;
  ASSERT_TRUE(PixelFormatFromMasks(static_cast<int>(locked.ddpfPixelFormat.dwRGBBitCount),
                                   locked.ddpfPixelFormat.dwRBitMask, locked.ddpfPixelFormat.dwGBitMask,
                                   locked.ddpfPixelFormat.dwBBitMask, &format));
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(ReadPixel(static_cast<const unsigned char*>(locked.lpSurface) + 2 * x, 2), PackColor(format, colours[x]));
  primary->Unlock(nullptr);
}

}  // namespace
