// The real display object on SDL (its dummy video driver, no screen needed):
// taking the screen, the surfaces' exact colours, the copies, the locked
// RGB565 memory, the flip chain's pace and the picture on the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "display/color_key.h"
#include "platform/direct_draw.h"
#include "platform/hosted/screen_pace.h"
#include "platform/hosted/window_object.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_device.h"

using namespace platform;
using platform::hosted::PictureArea;
using platform::hosted::ReplaceRefreshClock;
using platform::hosted::ScreenArea;
using platform::sdl::Presenter;
using platform::sdl::ScreenPixels;

namespace {

constexpr DWORD FullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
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

  void TakeScreen() {
    ASSERT_EQ(display->SetCooperativeLevel(&window, FullScreen), DD_OK);
    ASSERT_EQ(display->SetDisplayMode(640, 480, 16), DD_OK);
  }

  HRESULT MakePrimary(IDirectDrawSurface** surface, DWORD backBuffers = 1) {
    DDSURFACEDESC description;
    description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    description.dwBackBufferCount = backBuffers;
    return display->CreateSurface(&description, surface, nullptr);
  }

  IDirectDrawSurface* Offscreen(DWORD width, DWORD height) {
    DDSURFACEDESC description;
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    description.dwWidth = width;
    description.dwHeight = height;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(display->CreateSurface(&description, &surface, nullptr), DD_OK);
    return surface;
  }

  SDL_Window* sdlWindow = nullptr;
  Window window;
  IDirectDraw* display = nullptr;
};

// Draws through a canvas on the surface.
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

TEST_F(SdlDisplay, TheScreenIsTakenInOrder) {
  IDirectDrawSurface* primary = nullptr;
  EXPECT_EQ(MakePrimary(&primary), DDERR_NOCOOPERATIVELEVELSET);
  EXPECT_EQ(primary, nullptr);
  EXPECT_EQ(display->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(display->SetCooperativeLevel(&window, DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
  EXPECT_EQ(display->SetCooperativeLevel(nullptr, FullScreen), DDERR_INVALIDPARAMS);

  ASSERT_EQ(display->SetCooperativeLevel(&window, FullScreen), DD_OK);
  EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(MakePrimary(&primary), DDERR_NOEXCLUSIVEMODE) << "no mode yet";
  EXPECT_EQ(display->SetDisplayMode(640, 480, 32), DDERR_UNSUPPORTEDMODE);
  EXPECT_EQ(display->SetDisplayMode(0, 480, 16), DDERR_UNSUPPORTEDMODE);
  ASSERT_EQ(display->SetDisplayMode(640, 480, 16), DD_OK);

  EXPECT_EQ(MakePrimary(&primary, 2), DDERR_INVALIDPARAMS) << "the flip chain has one back buffer";
  ASSERT_EQ(MakePrimary(&primary), DD_OK);
  IDirectDrawSurface* second = nullptr;
  EXPECT_EQ(MakePrimary(&second), DDERR_PRIMARYSURFACEALREADYEXISTS);
  EXPECT_EQ(display->SetDisplayMode(800, 600, 16), DDERR_PRIMARYSURFACEALREADYEXISTS);

  // Releasing the primary ends its chain, and the screen can have a new one.
  EXPECT_EQ(primary->Release(), 0u);
  EXPECT_EQ(MakePrimary(&primary), DD_OK);
}

struct SurfaceRequest {
  const char* name;
  DWORD flags;
  DWORD caps;
  DWORD width;
  DWORD height;
  DWORD size;
  DWORD bitCount;  // of a pixel format given, 0 for none
  HRESULT expected;
};

constexpr DWORD Offscreen = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
const SurfaceRequest SurfaceRequests[] = {
    {"OnePixel", Offscreen, DDSCAPS_OFFSCREENPLAIN, 1, 1, sizeof(DDSURFACEDESC), 0, DD_OK},
    {"OddSize", Offscreen, DDSCAPS_OFFSCREENPLAIN, 641, 40, sizeof(DDSURFACEDESC), 0, DD_OK},
    {"TheDisplaysOwnFormat", Offscreen | DDSD_PIXELFORMAT, DDSCAPS_OFFSCREENPLAIN, 8, 8, sizeof(DDSURFACEDESC), 16,
     DD_OK},
    {"AnotherFormat", Offscreen | DDSD_PIXELFORMAT, DDSCAPS_OFFSCREENPLAIN, 8, 8, sizeof(DDSURFACEDESC), 32,
     DDERR_INVALIDPARAMS},
    {"NoWidth", Offscreen, DDSCAPS_OFFSCREENPLAIN, 0, 5, sizeof(DDSURFACEDESC), 0, DDERR_INVALIDPARAMS},
    {"TooWide", Offscreen, DDSCAPS_OFFSCREENPLAIN, 16385, 1, sizeof(DDSURFACEDESC), 0, DDERR_INVALIDPARAMS},
    {"SizeNotGiven", DDSD_CAPS | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN, 5, 5, sizeof(DDSURFACEDESC), 0,
     DDERR_INVALIDPARAMS},
    {"NoKindOfSurface", Offscreen, 0, 5, 5, sizeof(DDSURFACEDESC), 0, DDERR_INVALIDPARAMS},
    {"DescriptionOfAnotherSize", Offscreen, DDSCAPS_OFFSCREENPLAIN, 5, 5, 12, 0, DDERR_INVALIDPARAMS},
};

class SurfaceRequests_ : public SdlDisplay, public ::testing::WithParamInterface<SurfaceRequest> {};

TEST_P(SurfaceRequests_, OffscreenSurfacesNeedNoScreenAndTakeTheDisplaysFormat) {
  const SurfaceRequest& request = GetParam();
  DDSURFACEDESC description;
  description.dwSize = request.size;
  description.dwFlags = request.flags;
  description.ddsCaps.dwCaps = request.caps;
  description.dwWidth = request.width;
  description.dwHeight = request.height;
  description.ddpfPixelFormat.dwRGBBitCount = request.bitCount;
  description.ddpfPixelFormat.dwRBitMask = 0xF800;
  description.ddpfPixelFormat.dwGBitMask = 0x07E0;
  description.ddpfPixelFormat.dwBBitMask = 0x001F;
  IDirectDrawSurface* surface = reinterpret_cast<IDirectDrawSurface*>(&description);
  ASSERT_EQ(display->CreateSurface(&description, &surface, nullptr), request.expected);
  if (request.expected != DD_OK) {
    EXPECT_EQ(surface, nullptr);
    return;
  }
  DDSURFACEDESC made;
  ASSERT_EQ(surface->GetSurfaceDesc(&made), DD_OK);
  EXPECT_EQ(made.dwWidth, request.width);
  EXPECT_EQ(made.dwHeight, request.height);
  EXPECT_EQ(made.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_EQ(made.ddpfPixelFormat.dwRBitMask, 0xF800u);
  EXPECT_EQ(made.ddpfPixelFormat.dwGBitMask, 0x07E0u);
  EXPECT_EQ(made.ddpfPixelFormat.dwBBitMask, 0x001Fu);
  EXPECT_TRUE(made.ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN);
  EXPECT_EQ(made.lPitch % 4, 0) << "rows of whole 32-bit words";
  EXPECT_GE(made.lPitch, static_cast<std::int32_t>(request.width * 2));
}

INSTANTIATE_TEST_SUITE_P(Each, SurfaceRequests_, ::testing::ValuesIn(SurfaceRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlDisplay, CanvasKeepsExactColoursAndOneContextAtATime) {
  IDirectDrawSurface* surface = Offscreen(4, 4);
  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  // 0x808080 would be 0x848284 on a real 16-bit screen: the collision test
  // needs it back as it was drawn.
  SetPixel(canvas, 1, 2, WallEdge);
  SetTextColor(canvas, RGB(1, 1, 1));
  HDC second = canvas;
  EXPECT_EQ(surface->GetDC(&second), DDERR_SURFACEBUSY);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(surface->ReleaseDC(nullptr), DDERR_NODC);
  ASSERT_EQ(surface->ReleaseDC(canvas), DD_OK);
  EXPECT_EQ(surface->ReleaseDC(canvas), DDERR_NODC) << "already closed";

  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  EXPECT_EQ(GetPixel(canvas, 1, 2), WallEdge);
  EXPECT_EQ(SetTextColor(canvas, 0), RGB(0, 0, 0)) << "a new context starts with its own colours";
  surface->ReleaseDC(canvas);
}

struct Copy {
  const char* name;
  RECT source;
  DWORD x, y;
  HRESULT expected;
};

// A 5 x 4 source onto a 6 x 5 destination.
const Copy Copies[] = {
    {"Whole", {0, 0, 5, 4}, 0, 0, DD_OK},
    {"ToTheFarCorner", {0, 0, 5, 4}, 1, 1, DD_OK},
    {"OnePixel", {4, 3, 5, 4}, 5, 4, DD_OK},
    {"LeftOfTheSource", {-1, 0, 3, 3}, 0, 0, DDERR_INVALIDRECT},
    {"AboveTheSource", {0, -1, 3, 3}, 0, 0, DDERR_INVALIDRECT},
    {"RightOfTheSource", {2, 0, 6, 3}, 0, 0, DDERR_INVALIDRECT},
    {"BelowTheSource", {0, 2, 3, 5}, 0, 0, DDERR_INVALIDRECT},
    {"Empty", {2, 2, 2, 3}, 0, 0, DDERR_INVALIDRECT},
    {"Backwards", {3, 0, 1, 3}, 0, 0, DDERR_INVALIDRECT},
    {"BeyondTheDestination", {0, 0, 5, 4}, 2, 0, DDERR_INVALIDRECT},
    {"FarBeyondTheDestination", {0, 0, 1, 1}, 0xFFFFFFFF, 0, DDERR_INVALIDRECT},
};

class Copies_ : public SdlDisplay, public ::testing::WithParamInterface<Copy> {};

TEST_P(Copies_, CopyMovesExactColoursOrRefusesARectangleOutside) {
  const Copy& copy = GetParam();
  IDirectDrawSurface* source = Offscreen(5, 4);
  IDirectDrawSurface* destination = Offscreen(6, 5);
  std::vector<std::tuple<int, int, COLORREF>> pattern;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      pattern.emplace_back(x, y, RGB(static_cast<std::uint8_t>(x * 50 + 1), 128, static_cast<std::uint8_t>(y)));
  Paint(source, pattern);
  std::vector<std::tuple<int, int, COLORREF>> ground;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) ground.emplace_back(x, y, RGB(7, 7, 7));
  Paint(destination, ground);

  RECT rect = copy.source;
  ASSERT_EQ(destination->BltFast(copy.x, copy.y, source, &rect, DDBLTFAST_NOCOLORKEY), copy.expected);

  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      COLORREF expected = RGB(7, 7, 7);
      const int fromX = copy.source.left + x - static_cast<int>(copy.x);
      const int fromY = copy.source.top + y - static_cast<int>(copy.y);
      if (copy.expected == DD_OK && fromX >= copy.source.left && fromX < copy.source.right &&
          fromY >= copy.source.top && fromY < copy.source.bottom) {
        expected = RGB(static_cast<std::uint8_t>(fromX * 50 + 1), 128, static_cast<std::uint8_t>(fromY));
      }
      EXPECT_EQ(PixelOf(destination, x, y), expected) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Each, Copies_, ::testing::ValuesIn(Copies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlDisplay, CopyOfASurfaceOntoItselfAndOfOneThatIsBusy) {
  IDirectDrawSurface* surface = Offscreen(4, 1);
  Paint(surface, {{0, 0, RGB(1, 0, 0)}, {1, 0, RGB(2, 0, 0)}, {2, 0, RGB(3, 0, 0)}, {3, 0, RGB(4, 0, 0)}});
  RECT left{0, 0, 3, 1};
  ASSERT_EQ(surface->BltFast(1, 0, surface, &left, 0), DD_OK);
  EXPECT_EQ(PixelOf(surface, 1, 0), RGB(1, 0, 0));
  EXPECT_EQ(PixelOf(surface, 3, 0), RGB(3, 0, 0)) << "the copy read the pixels as they were";

  IDirectDrawSurface* other = Offscreen(4, 1);
  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, 0), DDERR_SURFACEBUSY);
  surface->ReleaseDC(canvas);
  EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, 0), DD_OK) << "no rectangle: the whole source";
  EXPECT_EQ(PixelOf(other, 3, 0), RGB(3, 0, 0));
}

TEST_F(SdlDisplay, SourceColourKeyLeavesOutItsPixelsOnlyWhenAskedFor) {
  IDirectDrawSurface* source = Offscreen(2, 1);
  IDirectDrawSurface* destination = Offscreen(2, 1);
  Paint(source, {{0, 0, RGB(0, 0, 0)}, {1, 0, RGB(255, 0, 0)}});
  Paint(destination, {{0, 0, RGB(9, 9, 9)}, {1, 0, RGB(9, 9, 9)}});
  DDCOLORKEY black;  // 0 to 0
  EXPECT_EQ(source->SetColorKey(DDCKEY_SRCBLT | 1, &black), DDERR_INVALIDPARAMS);
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &black), DD_OK);
  DDSURFACEDESC description;
  source->GetSurfaceDesc(&description);
  EXPECT_TRUE(description.dwFlags & DDSD_CKSRCBLT);

  ASSERT_EQ(destination->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(PixelOf(destination, 0, 0), RGB(9, 9, 9));
  EXPECT_EQ(PixelOf(destination, 1, 0), RGB(255, 0, 0));
  ASSERT_EQ(destination->BltFast(0, 0, source, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
  EXPECT_EQ(PixelOf(destination, 0, 0), RGB(0, 0, 0));
}

TEST_F(SdlDisplay, LockShowsRgb565AndUnlockTakesOverOnlyThePixelsWritten) {
  IDirectDrawSurface* surface = Offscreen(3, 2);
  Paint(surface, {{0, 0, WallEdge}, {1, 0, RGB(255, 231, 52)}, {2, 1, RGB(0, 255, 0)}});

  DDSURFACEDESC description;
  ASSERT_EQ(surface->Lock(nullptr, &description, 0, nullptr), DD_OK);
  EXPECT_EQ(description.ddpfPixelFormat.dwRGBBitCount, 16u);
  ASSERT_EQ(description.lPitch, 8) << "three pixels, padded to whole words";
  auto* memory = static_cast<std::uint16_t*>(description.lpSurface);
  EXPECT_EQ(memory[0], 0x8410);
  EXPECT_EQ(memory[1], 0xFF26);
  EXPECT_EQ(memory[4 + 2], 0x07E0);
  HDC canvas = nullptr;
  EXPECT_EQ(surface->GetDC(&canvas), DDERR_SURFACEBUSY);
  EXPECT_EQ(surface->Lock(nullptr, &description, 0, nullptr), DDERR_SURFACEBUSY);
  memory[4 + 1] = 0xF800;  // pixel (1, 1) becomes red
  ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);

  EXPECT_EQ(PixelOf(surface, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(surface, 0, 0), WallEdge) << "not written: still exact, not 0x848284";
  EXPECT_EQ(PixelOf(surface, 1, 0), RGB(255, 231, 52));

  RECT part{1, 1, 3, 2};
  ASSERT_EQ(surface->Lock(&part, &description, 0, nullptr), DD_OK);
  EXPECT_EQ(*static_cast<std::uint16_t*>(description.lpSurface), 0xF800) << "the rectangle's first pixel";
  surface->Unlock(nullptr);
  RECT outside{2, 1, 4, 2};
  EXPECT_EQ(surface->Lock(&outside, &description, 0, nullptr), DDERR_INVALIDRECT);
}

TEST_F(SdlDisplay, ColourMatchOnTheDisplaysSurfaces) {
  // A one-pixel surface still has a whole first word to read.
  for (DWORD width : {1u, 2u, 640u}) {
    IDirectDrawSurface* surface = Offscreen(width, 1);
    Paint(surface, {{0, 0, RGB(50, 60, 70)}, {1, 0, RGB(255, 255, 255)}});
    EXPECT_EQ(MatchSurfaceColor(surface, RGB(0, 0, 0)), 0u);
    EXPECT_EQ(MatchSurfaceColor(surface, RGB(255, 231, 52)), 0xFF26u);
    EXPECT_EQ(PixelOf(surface, 0, 0), RGB(50, 60, 70));
  }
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
    TakeScreen();
    ASSERT_EQ(MakePrimary(&primary), DD_OK);
    DDSCAPS caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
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
  IDirectDrawSurface* field = Offscreen(640, 441);
  RECT corner{639, 440, 640, 441};

  // Refreshes fall on start + k * refresh; each flip may go once the one
  // before it reached the screen, at the first refresh after it. The
  // presenter is given the time it needs before each moment, so that only
  // the refresh clock decides.
  const std::uint64_t start = FakeNow;
  struct Moment {
    std::uint64_t at;
    HRESULT expected;
  };
  const Moment moments[] = {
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
  int flips = 0;
  for (const Moment& moment : moments) {
    FakeNow = moment.at;
    presenter->WaitUntilShown();
    EXPECT_EQ(back->BltFast(639, 440, field, &corner, DDBLTFAST_NOCOLORKEY), moment.expected) << moment.at - start;
    EXPECT_EQ(primary->Flip(nullptr, 0), moment.expected) << moment.at - start;
    if (moment.expected == DD_OK) ++flips;
    // A flip that did not go traded nothing.
    EXPECT_TRUE(ShowsAsRgb565(Shown(0, 0), flips % 2 == 1 ? RGB(0, 255, 0) : RGB(0, 0, 0))) << moment.at - start;
  }
}

TEST_F(SdlFlipChain, WhileThePresenterHoldsThePictureOnlyTheChainIsStillDrawing) {
  IDirectDrawSurface* field = Offscreen(640, 441);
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
