// The flip chain keeps the screen's refresh beat: flips that come one after
// another are taken once a refresh, as a real display takes them, and a flip
// that comes after a frame longer than a refresh (the running step's) at
// once.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/performance_counter.h"
#include "platform/win32/windows_bridge.h"
#include "tests/support/display_surfaces.h"
#include "tests/support/test_window.h"

namespace {

double Now() { return platform::win32::PerformanceCounterMilliseconds(); }

// A refresh of the screen in milliseconds, 60 a second where the display
// tells no rate.
double RefreshInterval() {
  ::HDC screen = ::GetDC(nullptr);
  const int rate = ::GetDeviceCaps(screen, VREFRESH);
  ::ReleaseDC(nullptr, screen);
  return 1000.0 / (rate > 1 ? rate : 60);
}

platform::LRESULT PassOn(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                         platform::LPARAM lParam) {
  return platform::DefWindowProcA(window, message, wParam, lParam);
}

TEST(RefreshBeat, FlipsInARowComeARefreshApartAndAFlipAfterALongFrameIsTakenAtOnce) {
  platform::HWND window =
      testing_support::MakeTestWindow("RefreshBeatTest", PassOn, "refresh beat", WS_EX_TOPMOST, 640, 480);
  ASSERT_NE(window, nullptr);
  platform::ShowWindow(window, SW_SHOW);
  platform::IDirectDraw* display = nullptr;
  ASSERT_EQ(platform::DirectDrawCreate(nullptr, &display, nullptr), DD_OK);
  platform::IDirectDrawSurface* primary = nullptr;
  platform::IDirectDrawSurface* backBuffer = nullptr;
  testing_surfaces::TakeScreen(display, window);
  testing_surfaces::MakeFlipChain(display, &primary, &backBuffer);
  ASSERT_FALSE(HasFatalFailure());
  auto flip = [&] {
    platform::HRESULT result = DDERR_WASSTILLDRAWING;
    while (result == DDERR_WASSTILLDRAWING) result = primary->Flip(nullptr, 0);
    return result;
  };
  const double refresh = RefreshInterval();

  // The frames outside the running step: the first flip sets the beat, and
  // each one after it is taken at the next refresh.
  constexpr int Flips = 30;
  const double start = Now();
  for (int i = 0; i < Flips; ++i) ASSERT_EQ(flip(), DD_OK);
  const double lasted = Now() - start;
  EXPECT_GE(lasted, (Flips - 1) * refresh - 0.01) << "flips came sooner than once a refresh";
  RecordProperty("flips_per_refresh", std::to_string((Flips - 1) * refresh / lasted));

  // A frame longer than a refresh, as the running step's 40 ms: its flip is
  // taken at the first ask.
  const double flipped = Now();
  while (Now() - flipped < 2.5 * refresh) ::Sleep(5);
  EXPECT_EQ(primary->Flip(nullptr, 0), DD_OK);

  display->Release();
  platform::DestroyWindow(window);
}

}  // namespace
