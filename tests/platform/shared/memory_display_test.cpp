// The display's surfaces held in memory, here with no screen behind them:
// the screen taken in the order of every back end, and the pictures that the
// game draws and reads kept as a screen's surfaces keep them: the surfaces'
// descriptions and exact colours, one canvas at a time, the flip chain's
// trade, copies within bounds or none, with and without the colour key,
// locked RGB565 memory. The hosted display keeps its surfaces by these same
// rules, with the host's screen behind them.
#include "platform/shared/memory_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/canvas.h"
#include "tests/support/display_surfaces.h"

using namespace platform;
using testing_surfaces::MakeFlipChain;
using testing_surfaces::Offscreen;
using testing_surfaces::Paint;
using testing_surfaces::PixelOf;
using testing_surfaces::TakeScreen;

namespace {

constexpr COLORREF WallEdge = RGB(128, 128, 128);

class MemoryDisplay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreateMemoryDirectDraw(nullptr, &display, nullptr), DD_OK); }
  void TearDown() override {
    if (display != nullptr) display->Release();
  }

  // The display only notes the window that its level is for: any handle
  // that is not null stands for one.
  HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10));
  IDirectDraw* display = nullptr;
};

TEST_F(MemoryDisplay, TheScreenIsTakenInOrder) {
  testing_surfaces::ExpectTheScreenTakenInOrder(display, window, [] {});
}

TEST_F(MemoryDisplay, FlipChainAndOffscreenSurfacesKeepExactPictures) {
  TakeScreen(display, window);
  IDirectDrawSurface* primary = nullptr;
  IDirectDrawSurface* back = nullptr;
  MakeFlipChain(display, &primary, &back);
  DDSURFACEDESC description;
  ASSERT_EQ(back->GetSurfaceDesc(&description), DD_OK);
  EXPECT_EQ(description.dwWidth, 640u);
  EXPECT_EQ(description.dwHeight, 480u);

  // 0x808080 would be 0x848284 on a real 16-bit screen: the collision test
  // needs it back as it was drawn.
  IDirectDrawSurface* field = Offscreen(display, 4, 2);
  Paint(field, {{1, 1, WallEdge}, {2, 1, RGB(0, 0, 0)}});
  EXPECT_EQ(PixelOf(field, 1, 1), WallEdge);

  // The status picture goes onto the back buffer without its black; the
  // flip then shows the back buffer and hands back the earlier front.
  DDCOLORKEY black{0, 0};
  ASSERT_EQ(field->SetColorKey(DDCKEY_SRCBLT, &black), DD_OK);
  Paint(back, {{11, 21, RGB(9, 9, 9)}, {12, 21, RGB(9, 9, 9)}});
  Paint(primary, {{0, 0, RGB(5, 5, 5)}});
  RECT row{1, 1, 3, 2};
  ASSERT_EQ(back->BltFast(11, 21, field, &row, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(PixelOf(back, 11, 21), WallEdge);
  EXPECT_EQ(PixelOf(back, 12, 21), RGB(9, 9, 9)) << "the key's colour is left out";
  ASSERT_EQ(back->BltFast(11, 21, field, &row, DDBLTFAST_NOCOLORKEY), DD_OK);
  EXPECT_EQ(PixelOf(back, 12, 21), RGB(0, 0, 0));

  ASSERT_EQ(primary->Flip(nullptr, 0), DD_OK);
  EXPECT_EQ(PixelOf(primary, 11, 21), WallEdge);
  EXPECT_EQ(PixelOf(back, 0, 0), RGB(5, 5, 5));
  EXPECT_EQ(back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
}

struct Call {
  const char* name;
  RECT source;  // of the 4 x 1 surface, copied onto itself at (x, 0)
  DWORD x;
  HRESULT expected;
  std::vector<int> after;  // the surface's red channels afterwards
};

const Call Calls[] = {
    {"OntoItselfOverlapping", {0, 0, 3, 1}, 1, DD_OK, {1, 1, 2, 3}},
    {"OnePixel", {3, 0, 4, 1}, 0, DD_OK, {4, 2, 3, 4}},
    {"LeftOfTheSource", {-1, 0, 2, 1}, 0, DDERR_INVALIDRECT, {1, 2, 3, 4}},
    {"Empty", {2, 0, 2, 1}, 0, DDERR_INVALIDRECT, {1, 2, 3, 4}},
    {"BeyondTheDestination", {0, 0, 3, 1}, 2, DDERR_INVALIDRECT, {1, 2, 3, 4}},
    {"FarBeyondTheDestination", {0, 0, 1, 1}, 0xFFFFFFFF, DDERR_INVALIDRECT, {1, 2, 3, 4}},
};

class Calls_ : public MemoryDisplay, public ::testing::WithParamInterface<Call> {};

TEST_P(Calls_, CopiesWithinBoundsOrNone) {
  const Call& call = GetParam();
  TakeScreen(display, window);
  IDirectDrawSurface* surface = Offscreen(display, 4, 1);
  Paint(surface, {{0, 0, RGB(1, 0, 0)}, {1, 0, RGB(2, 0, 0)}, {2, 0, RGB(3, 0, 0)}, {3, 0, RGB(4, 0, 0)}});
  RECT source = call.source;
  EXPECT_EQ(surface->BltFast(call.x, 0, surface, &source, 0), call.expected);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(PixelOf(surface, x, 0), RGB(static_cast<std::uint8_t>(call.after[x]), 0, 0)) << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Each, Calls_, ::testing::ValuesIn(Calls),
                         [](const auto& info) { return std::string(info.param.name); });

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

constexpr DWORD OffscreenFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
const SurfaceRequest SurfaceRequests[] = {
    {"OnePixel", OffscreenFlags, DDSCAPS_OFFSCREENPLAIN, 1, 1, sizeof(DDSURFACEDESC), 0, DD_OK},
    {"OddSize", OffscreenFlags, DDSCAPS_OFFSCREENPLAIN, 641, 40, sizeof(DDSURFACEDESC), 0, DD_OK},
    {"TheDisplaysOwnFormat", OffscreenFlags | DDSD_PIXELFORMAT, DDSCAPS_OFFSCREENPLAIN, 8, 8, sizeof(DDSURFACEDESC), 16,
     DD_OK},
    {"AnotherFormat", OffscreenFlags | DDSD_PIXELFORMAT, DDSCAPS_OFFSCREENPLAIN, 8, 8, sizeof(DDSURFACEDESC), 32,
     DDERR_INVALIDPARAMS},
    {"NoWidth", OffscreenFlags, DDSCAPS_OFFSCREENPLAIN, 0, 5, sizeof(DDSURFACEDESC), 0, DDERR_INVALIDPARAMS},
    {"NoHeight", OffscreenFlags, DDSCAPS_OFFSCREENPLAIN, 1, 0, sizeof(DDSURFACEDESC), 0, DDERR_INVALIDPARAMS},
    {"TooWide", OffscreenFlags, DDSCAPS_OFFSCREENPLAIN, 16385, 1, sizeof(DDSURFACEDESC), 0, DDERR_INVALIDPARAMS},
    {"FarTooTall", OffscreenFlags, DDSCAPS_OFFSCREENPLAIN, 1, 0xFFFFFFFF, sizeof(DDSURFACEDESC), 0,
     DDERR_INVALIDPARAMS},
    {"SizeNotGiven", DDSD_CAPS | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN, 5, 5, sizeof(DDSURFACEDESC), 0,
     DDERR_INVALIDPARAMS},
    {"NoKindOfSurface", OffscreenFlags, 0, 5, 5, sizeof(DDSURFACEDESC), 0, DDERR_INVALIDPARAMS},
    {"DescriptionOfAnotherSize", OffscreenFlags, DDSCAPS_OFFSCREENPLAIN, 5, 5, 12, 0, DDERR_INVALIDPARAMS},
};

class SurfaceRequests_ : public MemoryDisplay, public ::testing::WithParamInterface<SurfaceRequest> {};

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

TEST_F(MemoryDisplay, CanvasKeepsExactColoursAndOneContextAtATime) {
  IDirectDrawSurface* surface = Offscreen(display, 4, 4);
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

class Copies_ : public MemoryDisplay, public ::testing::WithParamInterface<Copy> {};

TEST_P(Copies_, CopyMovesExactColoursOrRefusesARectangleOutside) {
  const Copy& copy = GetParam();
  IDirectDrawSurface* source = Offscreen(display, 5, 4);
  IDirectDrawSurface* destination = Offscreen(display, 6, 5);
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

TEST_F(MemoryDisplay, CopyOfASurfaceThatIsBusyAndOfAWholeSource) {
  IDirectDrawSurface* surface = Offscreen(display, 4, 1);
  Paint(surface, {{0, 0, RGB(1, 0, 0)}, {1, 0, RGB(2, 0, 0)}, {2, 0, RGB(3, 0, 0)}, {3, 0, RGB(4, 0, 0)}});
  IDirectDrawSurface* other = Offscreen(display, 4, 1);
  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, 0), DDERR_SURFACEBUSY);
  surface->ReleaseDC(canvas);
  EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, 0), DD_OK) << "no rectangle: the whole source";
  EXPECT_EQ(PixelOf(other, 3, 0), RGB(4, 0, 0));
}

TEST_F(MemoryDisplay, SourceColourKeyLeavesOutItsPixelsOnlyWhenAskedFor) {
  IDirectDrawSurface* source = Offscreen(display, 2, 1);
  IDirectDrawSurface* destination = Offscreen(display, 2, 1);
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

TEST_F(MemoryDisplay, LockShowsRgb565AndUnlockTakesOverOnlyThePixelsWritten) {
  IDirectDrawSurface* surface = Offscreen(display, 3, 2);
  Paint(surface, {{0, 0, WallEdge}, {1, 0, RGB(255, 231, 52)}, {2, 1, RGB(0, 255, 0)}});

  DDSURFACEDESC description;
  ASSERT_EQ(surface->Lock(nullptr, &description, 0, nullptr), DD_OK);
  EXPECT_EQ(description.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_EQ(description.ddpfPixelFormat.dwGBitMask, 0x07E0u);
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

}  // namespace
