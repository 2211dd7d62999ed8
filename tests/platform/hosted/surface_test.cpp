// The display object on a scripted host device: the host's screen taken in
// order, and the colour match on its surfaces. The surfaces' own rules are
// those of the display held in memory, and are tested there
// (tests/platform/shared/memory_display_test.cpp).
#include <gtest/gtest.h>

#include "display/color_key.h"
#include "platform/direct_draw.h"
#include "platform/hosted/window_object.h"
#include "tests/platform/hosted/scripted_device.h"
#include "tests/support/display_surfaces.h"

using namespace platform;
using testing_surfaces::Offscreen;
using testing_surfaces::Paint;
using testing_surfaces::PixelOf;

namespace {

class HostedDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must not be 0: the device's screenTaken is 0 while nobody has the screen, so the check in
    // TheScreenIsTakenInOrder would prove nothing.
    window.hostWindow = 7;
    ASSERT_EQ(DirectDrawCreate(nullptr, &display, nullptr), DD_OK);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when an assertion in SetUp failed, so display may still be
    // null here.
    if (display != nullptr) display->Release();
  }

  Window window;
  IDirectDraw* display = nullptr;
};

TEST_F(HostedDisplay, TheScreenIsTakenInOrder) {
  testing_surfaces::ExpectTheScreenTakenInOrder(
      display, &window, [&] { EXPECT_EQ(hosted_testing::Device().screenTaken, window.hostWindow); });
}

TEST_F(HostedDisplay, ColourMatchOnTheDisplaysSurfaces) {
  // A one-pixel surface still has a whole first word to read.
  for (DWORD width : {1u, 2u, 640u}) {
    IDirectDrawSurface* surface = Offscreen(display, width, 1);
    Paint(surface, {{0, 0, RGB(50, 60, 70)}, {1, 0, RGB(255, 255, 255)}});
    EXPECT_EQ(MatchSurfaceColor(surface, RGB(0, 0, 0)), 0u);
    EXPECT_EQ(MatchSurfaceColor(surface, RGB(255, 231, 52)), 0xFF26u);
    EXPECT_EQ(PixelOf(surface, 0, 0), RGB(50, 60, 70));
  }
}

}  // namespace
