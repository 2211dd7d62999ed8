// The display object's flip chain on a scripted host device: the picture
// handed to the host at its place, "still drawing" while the host holds the
// picture or the refresh after the flip has not come, and nothing ever lost.
#include <gtest/gtest.h>

#include <vector>

#include "platform/direct_draw.h"
#include "platform/hosted/screen_pace.h"
#include "platform/hosted/window_events.h"
#include "platform/hosted/window_object.h"
#include "tests/platform/hosted/scripted_device.h"
#include "tests/support/display_surfaces.h"

using namespace platform;
using hosted::ScreenArea;

namespace {

// Time in nanoseconds as the flip chain sees it. It moves only when a test sets it, and lives at
// file scope because FakeClock is handed over as a plain function.
std::uint64_t FakeNow = 0;
std::uint64_t FakeClock() { return FakeNow; }

class FlipChain : public ::testing::Test {
 protected:
  void SetUp() override {
    device.holdEachPicture = false;
    device.holding = false;
    device.shownPictures.clear();
    device.shownAreas.clear();
    FakeNow = 5000;
    hosted::ReplaceRefreshClock(FakeClock);
    window.hostWindow = 7;
    ASSERT_EQ(DirectDrawCreate(nullptr, &display, nullptr), DD_OK);
    testing_surfaces::TakeScreen(display, &window);
    testing_surfaces::MakeFlipChain(display, &primary, &back);
    if (HasFatalFailure()) return;
    field = testing_surfaces::Offscreen(display, 640, 441);
    ASSERT_NE(field, nullptr);
  }
  void TearDown() override {
    display->Release();
    hosted::ReplaceRefreshClock(nullptr);
    EXPECT_EQ(device.screenTaken, 0u) << "the display's end gives the screen back";
  }

  hosted_testing::ScriptedDevice& device = hosted_testing::Device();
  Window window;
  IDirectDraw* display = nullptr;
  IDirectDrawSurface* primary = nullptr;
  IDirectDrawSurface* back = nullptr;
  IDirectDrawSurface* field = nullptr;
  // One period at 60 Hz in whole nanoseconds, 16,666,666.
  const std::uint64_t refresh = 1000000000ull / 60;
};

TEST_F(FlipChain, TheScreenIsTakenForTheWindowAndThePictureGoesToItsPlace) {
  EXPECT_EQ(device.screenTaken, 7u);
  EXPECT_EQ(device.picture, (hosted::ScreenSize{640, 480}));
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  ASSERT_FALSE(device.shownAreas.empty());
  EXPECT_EQ(device.shownAreas.back(), (ScreenArea{0, 0, 640, 480}));
  // A screen that grows takes the picture, scaled, in its middle.
  device.output = {1920, 1080};
  // The lambda is called on the spot, just to build an event with its kind set. It goes straight
  // to the queue instead of through the device's event list.
  hosted::QueueMessagesForEvent([] {
    hosted::HostEvent resized;
    resized.kind = hosted::HostEvent::Kind::ScreenResized;
    return resized;
  }());
  // Without a full refresh in between, the second Flip would answer that it is still drawing.
  FakeNow += refresh;
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  // 1920 x 1080 holds 640 x 480 twice (three times would need 1440 rows), so the picture is 1280 x
  // 960, with (1920 - 1280) / 2 = 320 at the left and (1080 - 960) / 2 = 60 above.
  EXPECT_EQ(device.shownAreas.back(), (ScreenArea{320, 60, 1280, 960}));
  // SetUp does not reset the output size, so the test puts it back for those that follow.
  device.output = {640, 480};
}

TEST_F(FlipChain, WhileTheHostHoldsThePictureOnlyTheChainIsStillDrawing) {
  device.holdEachPicture = true;
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  // Ten refreshes pass, so the clock can no longer be the reason for a refusal; only the host's
  // hold is left.
  FakeNow += 10 * refresh;
  const int yieldsBefore = device.yields;
  HDC canvas = nullptr;
  DDSURFACEDESC description;
  EXPECT_EQ(back->BltFast(0, 0, field, nullptr, DDBLTFAST_NOCOLORKEY), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(back->GetDC(&canvas), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(primary->Lock(nullptr, &description, 0, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(device.yields, yieldsBefore + 4) << "each answer gives the host its turn";
  ASSERT_EQ(field->GetDC(&canvas), DD_OK) << "the game's own surfaces never wait";
  field->ReleaseDC(canvas);
  device.WaitUntilShown();
  EXPECT_EQ(back->BltFast(0, 0, field, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  EXPECT_EQ(primary->Flip(nullptr, 0), DD_OK);
}

TEST_F(FlipChain, CopiesAndFlipsAreStillDrawingUntilTheRefreshAfterTheFlip) {
  RECT corner{639, 440, 640, 441};
  const std::uint64_t start = FakeNow;
  for (const testing_surfaces::RefreshMoment& moment : testing_surfaces::RefreshMoments(start, refresh)) {
    FakeNow = moment.at;
    EXPECT_EQ(back->BltFast(639, 440, field, &corner, DDBLTFAST_NOCOLORKEY), moment.expected) << moment.at - start;
    EXPECT_EQ(primary->Flip(nullptr, 0), moment.expected) << moment.at - start;
  }
}

TEST_F(FlipChain, NothingIsEverLostAndARestoreKeepsThePixels) {
  HDC canvas = nullptr;
  ASSERT_EQ(field->GetDC(&canvas), DD_OK);
  // Writes into the surface's pixels directly. The mark then travels from the field to the back
  // buffer by BltFast and to the primary by Flip.
  canvas->grid->At(3, 4) = RGB(1, 2, 3);
  field->ReleaseDC(canvas);
  for (IDirectDrawSurface* surface : {primary, field}) EXPECT_EQ(surface->Restore(), DD_OK);
  ASSERT_EQ(back->BltFast(0, 0, field, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  // The primary is part of the chain, so even reading it has to wait for the refresh after the
  // flip.
  ASSERT_EQ(primary->GetDC(&canvas), DDERR_WASSTILLDRAWING);
  FakeNow += refresh;
  ASSERT_EQ(primary->GetDC(&canvas), DD_OK);
  EXPECT_EQ(canvas->grid->At(3, 4), RGB(1, 2, 3));
  primary->ReleaseDC(canvas);
}

// `expected` holds edges, while PictureArea gives a corner and a size; the test adds them up
// before comparing.
struct Placement {
  int screenWidth, screenHeight;
  RECT expected;
};

// For 600 x 400 the height decides: 400 / 480 makes the width 533, and the spare 67 columns leave
// 33 at the left, so the edges are 33 and 566. Fractions are dropped, also in 500 x 480, where 105
// spare rows put the top at 52.
TEST(PictureArea, LargestWholeScaleThatFitsCentredOrTheWholePictureScaledDown) {
  const Placement placements[] = {
      {640, 480, {0, 0, 640, 480}},
      {800, 600, {80, 60, 720, 540}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1600, 1020}},
      {1280, 1024, {0, 32, 1280, 992}},
      {3840, 2160, {640, 120, 3200, 2040}},
      // A screen smaller than the picture shows all of it, the status bar
      // too, scaled down with its proportions kept.
      {320, 240, {0, 0, 320, 240}},
      {600, 400, {33, 0, 566, 400}},
      {640, 400, {53, 0, 586, 400}},
      {500, 480, {0, 52, 500, 427}},
  };
  for (const Placement& placement : placements) {
    const ScreenArea area = hosted::PictureArea(placement.screenWidth, placement.screenHeight, 640, 480);
    EXPECT_EQ((std::vector<int>{area.x, area.y, area.x + area.width, area.y + area.height}),
              (std::vector<int>{placement.expected.left, placement.expected.top, placement.expected.right,
                                placement.expected.bottom}))
        << placement.screenWidth << "x" << placement.screenHeight;
  }
}

}  // namespace
