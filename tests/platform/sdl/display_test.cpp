// The real display object on the SDL device (its dummy video driver, no
// screen needed): the window taking the whole screen, and the flip chain's
// pace and the picture on the screen as the presenter shows it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "display/color_key.h"
#include "platform/direct_draw.h"
#include "platform/hosted/screen_pace.h"
#include "platform/hosted/window_object.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/video.h"
#include "platform/shared/pixel_format.h"
#include "tests/support/display_surfaces.h"

using namespace platform;
using platform::hosted::PictureArea;
using platform::hosted::ReplaceRefreshClock;
using platform::hosted::ScreenArea;
using platform::sdl::Presenter;
using platform::sdl::ScreenPixels;
using testing_surfaces::MakePrimary;
using testing_surfaces::Offscreen;
using testing_surfaces::Paint;
using testing_surfaces::PixelOf;
using testing_surfaces::TakeScreen;

namespace {

constexpr COLORREF WallEdge = RGB(128, 128, 128);

class SdlDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdl::EnsureSdlVideo());
    sdlWindow = SDL_CreateWindow("glimworm display test", 0, 0, 640, 480, SDL_WINDOW_BORDERLESS);
    ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
    window.hostWindow = SDL_GetWindowID(sdlWindow);
    ASSERT_EQ(DirectDrawCreate(nullptr, &display, nullptr), DD_OK);
  }
  void TearDown() override {
    if (display != nullptr) display->Release();
    SDL_DestroyWindow(sdlWindow);
    ReplaceRefreshClock(nullptr);
  }

  SDL_Window* sdlWindow = nullptr;
  Window window;
  IDirectDraw* display = nullptr;
};

TEST_F(SdlDisplay, TheScreenIsTakenInOrder) {
  testing_surfaces::ExpectTheScreenTakenInOrder(
      display, &window, [&] { EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP); });
}

// Whether the screen shows the colour reduced to RGB565. Each renderer
// widens 5 and 6 bits back to 8 in its own way, rounding or not, so the
// shown colour is compared by its RGB565 value and, so that an unreduced
// colour shows too, with the top bits repeated to within 2 per channel.
testing::AssertionResult ShowsAsRgb565(COLORREF shown, COLORREF colour) {
  const COLORREF widened = ColorFromRgb565(Rgb565FromColor(colour));
  bool near = true;
  for (int shift : {0, 8, 16}) {
    const int difference = static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((widened >> shift) & 0xFF);
    near = near && difference >= -2 && difference <= 2;
  }
  if (Rgb565FromColor(shown) == Rgb565FromColor(colour) && near) return testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "shown %06x for %06x, which is %04x in RGB565", shown, colour,
                Rgb565FromColor(colour));
  return testing::AssertionFailure() << text;
}

std::uint64_t FakeNow = 0;
std::uint64_t FakeClock() { return FakeNow; }

// The display's chain on the refresh clock of the test, with the screen as
// the presenter shows it.
class SdlFlipChain : public SdlDisplay {
 protected:
  void SetUp() override {
    SdlDisplay::SetUp();
    FakeNow = 5000;
    ReplaceRefreshClock(FakeClock);
    TakeScreen(display, &window);
    testing_surfaces::MakeFlipChain(display, &primary, &back);
    if (HasFatalFailure()) return;
    presenter = sdl::TheSdlDevice().ThePresenter();
    ASSERT_NE(presenter, nullptr);
    SDL_DisplayMode mode;
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdlWindow), &mode);
    refresh = 1000000000ull / static_cast<std::uint64_t>(mode.refresh_rate > 0 ? mode.refresh_rate : 60);
  }

  // The colour the screen shows at a pixel of the picture.
  COLORREF Shown(int x, int y) {
    ScreenPixels screen;
    EXPECT_TRUE(presenter->ReadScreen(&screen)) << SDL_GetError();
    const ScreenArea area = PictureArea(screen.width, screen.height, 640, 480);
    const std::size_t at = static_cast<std::size_t>(area.y + y * area.height / 480) * screen.width +
                           static_cast<std::size_t>(area.x + x * area.width / 640);
    const std::uint32_t value = screen.pixels.at(at);
    return RGB(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value));
  }

  IDirectDrawSurface* primary = nullptr;
  IDirectDrawSurface* back = nullptr;
  Presenter* presenter = nullptr;
  std::uint64_t refresh = 0;
};

TEST_F(SdlFlipChain, FlipTradesPicturesAndTheScreenShowsTheFront) {
  DDSCAPS caps;
  caps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface* other = nullptr;
  EXPECT_EQ(primary->GetAttachedSurface(&caps, &other), DDERR_NOTFOUND);
  DDSURFACEDESC description;
  back->GetSurfaceDesc(&description);
  EXPECT_EQ(description.dwWidth, 640u);
  EXPECT_EQ(description.dwHeight, 480u);
  EXPECT_TRUE(description.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER);
  EXPECT_EQ(back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);

  const COLORREF colours[] = {WallEdge, RGB(255, 231, 52), RGB(0, 0, 255), RGB(0, 200, 200)};
  Paint(back, {{0, 0, colours[0]}, {639, 0, colours[1]}, {0, 479, colours[2]}, {320, 240, colours[3]}});
  Paint(primary, {{5, 5, RGB(1, 2, 3)}});
  EXPECT_TRUE(ShowsAsRgb565(Shown(5, 5), RGB(1, 2, 3))) << "drawing on the front is drawing on the screen";
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);

  // The screen: the picture in RGB565, one to one or scaled, centred on black.
  const std::tuple<int, int, COLORREF> expected[] = {
      {0, 0, colours[0]}, {639, 0, colours[1]}, {0, 479, colours[2]}, {320, 240, colours[3]}, {5, 5, 0}};
  for (const auto& [x, y, colour] : expected) {
    EXPECT_TRUE(ShowsAsRgb565(Shown(x, y), colour)) << x << "," << y;
  }
  ScreenPixels screen;
  ASSERT_TRUE(presenter->ReadScreen(&screen));
  const ScreenArea area = PictureArea(screen.width, screen.height, 640, 480);
  if (area.x > 0) {
    EXPECT_EQ(screen.pixels[static_cast<std::size_t>(area.y) * screen.width + area.x - 1], 0u)
        << "black beside the picture";
  }

  // A canvas on the front shows its picture anew when it closes.
  FakeNow += refresh;
  EXPECT_EQ(PixelOf(back, 5, 5), RGB(1, 2, 3)) << "the back buffer holds the earlier front";
  EXPECT_EQ(PixelOf(primary, 0, 0), WallEdge) << "the front keeps exact colours";
  presenter->WaitUntilShown();
  EXPECT_EQ(PixelOf(primary, 320, 240), RGB(0, 200, 200));
}

TEST_F(SdlFlipChain, CopiesIntoTheBackBufferAndFlipsAreStillDrawingUntilTheNextRefresh) {
  Paint(back, {{0, 0, RGB(0, 255, 0)}});
  IDirectDrawSurface* field = Offscreen(display, 640, 441);
  RECT corner{639, 440, 640, 441};

  // Refreshes fall on start + k * refresh; each flip may go once the one
  // before it reached the screen, at the first refresh after it. The
  // presenter is given the time it needs before each moment, so that only
  // the refresh clock decides.
  const std::uint64_t start = FakeNow;
  int flips = 0;
  for (const testing_surfaces::RefreshMoment& moment : testing_surfaces::RefreshMoments(start, refresh)) {
    FakeNow = moment.at;
    presenter->WaitUntilShown();
    EXPECT_EQ(back->BltFast(639, 440, field, &corner, DDBLTFAST_NOCOLORKEY), moment.expected) << moment.at - start;
    EXPECT_EQ(primary->Flip(nullptr, 0), moment.expected) << moment.at - start;
    if (moment.expected == DD_OK) ++flips;
    // A flip that did not go traded nothing.
    EXPECT_TRUE(ShowsAsRgb565(Shown(0, 0), flips % 2 == 1 ? RGB(0, 255, 0) : RGB(0, 0, 0))) << moment.at - start;
  }
}

// On the real refresh clock "still drawing" comes once the next picture
// could go: each repeat waits for the presenter or the refresh, so the frame
// loop's repeats are a few, not the thousands a millisecond of a loop that
// asks again at once. Each answered flip lies in a refresh of its own after
// the one before it, so three flips after the first take more than two
// refreshes, however late the loop itself comes back on a loaded machine.
TEST_F(SdlFlipChain, StillDrawingWaitsForTheRefreshBeforeItIsAnswered) {
  ReplaceRefreshClock(nullptr);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  for (int flip = 0; flip < 3; ++flip) {
    const auto flipStart = std::chrono::steady_clock::now();
    int repeats = 0;
    HRESULT result;
    while ((result = primary->Flip(nullptr, 0)) == DDERR_WASSTILLDRAWING) ++repeats;
    ASSERT_EQ(result, DD_OK);
    const std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - flipStart;
    EXPECT_LE(repeats, 3 + waited.count()) << flip;
  }
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::nanoseconds(2 * refresh));
}

// The same picture again is drawn again once the screen has been made anew
// (black): what the presenter keeps of the screen is forgotten with it.
TEST_F(SdlFlipChain, ThePictureOnTheScreenIsDrawnAgainOnANewScreen) {
  const PixelGrid picture(640, 480, RGB(0, 0, 255));
  const ScreenArea area = PictureArea(640, 480, 640, 480);
  presenter->Show(picture, area);
  presenter->WaitUntilShown();
  EXPECT_TRUE(ShowsAsRgb565(Shown(10, 10), RGB(0, 0, 255)));
  ASSERT_TRUE(presenter->MakeScreenPicture(640, 480));
  EXPECT_TRUE(ShowsAsRgb565(Shown(10, 10), RGB(0, 0, 0)));
  presenter->Show(picture, area);
  presenter->WaitUntilShown();
  EXPECT_TRUE(ShowsAsRgb565(Shown(10, 10), RGB(0, 0, 255)));
}

TEST_F(SdlFlipChain, WhileThePresenterHoldsThePictureOnlyTheChainIsStillDrawing) {
  IDirectDrawSurface* field = Offscreen(display, 640, 441);
  HDC canvas = nullptr;
  {
    // The presenter cannot finish the picture while the screen is locked.
    std::lock_guard screen(presenter->ScreenLock());
    ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
    FakeNow += 10 * refresh;
    EXPECT_TRUE(presenter->Holding());
    EXPECT_EQ(back->BltFast(0, 0, field, nullptr, DDBLTFAST_NOCOLORKEY), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(back->GetDC(&canvas), DDERR_WASSTILLDRAWING);
    DDSURFACEDESC description;
    EXPECT_EQ(primary->Lock(nullptr, &description, 0, nullptr), DDERR_WASSTILLDRAWING);
    ASSERT_EQ(field->GetDC(&canvas), DD_OK) << "the game's own surfaces never wait";
    field->ReleaseDC(canvas);
  }
  presenter->WaitUntilShown();
  EXPECT_EQ(back->BltFast(0, 0, field, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  EXPECT_EQ(primary->Flip(nullptr, 0), DD_OK);
  // Ending the chain and the display at once, with a picture just handed
  // over, lets the presenter finish with it first.
  EXPECT_EQ(primary->Release(), 0u);
}

}  // namespace
