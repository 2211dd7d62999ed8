// The display held in memory, with no screen: the screen taken in the order
// of every back end, and the pictures that the game draws and reads kept as
// a screen's surfaces keep them: exact colours, the flip chain's trade,
// copies with and without the colour key, locked RGB565 memory.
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

TEST_F(MemoryDisplay, LockShowsRgb565AndUnlockTakesOverOnlyThePixelsWritten) {
  TakeScreen(display, window);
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

TEST_F(MemoryDisplay, SurfacesOfNoSizeOrTooLargeAreNotMade) {
  TakeScreen(display, window);
  for (const auto& [width, height] : {std::tuple{0u, 1u}, {1u, 0u}, {16385u, 1u}, {1u, 0xFFFFFFFFu}}) {
    DDSURFACEDESC description;
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    description.dwWidth = width;
    description.dwHeight = height;
    IDirectDrawSurface* surface = reinterpret_cast<IDirectDrawSurface*>(&description);
    EXPECT_EQ(display->CreateSurface(&description, &surface, nullptr), DDERR_INVALIDPARAMS) << width << "x" << height;
    EXPECT_EQ(surface, nullptr);
  }
}

}  // namespace
