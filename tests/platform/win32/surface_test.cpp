// Real DirectDraw surfaces behind the game's interface: the canvas keeps
// exact colours while the surface's memory holds them in the surface's own
// pixel format (565 or 555), a copy carries what the canvas drew, and what a
// lock writes comes back through the canvas.
#include <gtest/gtest.h>

#include <vector>

#include "display/color_key.h"
#include "platform/direct_draw.h"
#include "platform/shared/pixel_format.h"

using namespace platform;

namespace {

constexpr DWORD NormalCooperation = 0x8;  // DDSCL_NORMAL: no window, no screen of its own

// Colours that a 16-bit surface rounds (the wall's grey, the status text's
// yellow) beside ones it holds exactly.
const std::vector<COLORREF> Colours = {RGB(128, 128, 128), RGB(255, 231, 52),  RGB(0, 0, 255),
                                       RGB(0, 255, 0),     RGB(192, 192, 192), RGB(0, 0, 0)};

// The channel masks of a 16-bit pixel; the name becomes the test's suffix.
struct Format {
  const char* name;
  DWORD red, green, blue;
};

// Runs each test once per Format, with a DirectDraw object of its own and surfaces that ask for
// that format explicitly.
class RealSurfaces : public ::testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectDrawCreate(nullptr, &display, nullptr), DD_OK);
    ASSERT_EQ(display->SetCooperativeLevel(nullptr, NormalCooperation), DD_OK);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, so display may still be null.
    if (display != nullptr) display->Release();
  }

  IDirectDrawSurface* Offscreen(DWORD width, DWORD height) {
    DDSURFACEDESC description;
    // DirectDraw reads only the fields flagged here. Without DDSD_PIXELFORMAT the masks below
    // would be ignored and the surface would take the display's format.
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    description.dwWidth = width;
    description.dwHeight = height;
    description.ddpfPixelFormat.dwFlags = DDPF_RGB;
    description.ddpfPixelFormat.dwRGBBitCount = 16;
    description.ddpfPixelFormat.dwRBitMask = GetParam().red;
    description.ddpfPixelFormat.dwGBitMask = GetParam().green;
    description.ddpfPixelFormat.dwBBitMask = GetParam().blue;
    IDirectDrawSurface* surface = nullptr;
    // EXPECT rather than ASSERT, because an ASSERT cannot stand in a function that returns a
    // value. After a failure the surface is expected to be null, which the callers check before
    // using it.
    EXPECT_EQ(display->CreateSurface(&description, &surface, nullptr), DD_OK);
    return surface;
  }

  // Takes the masks that the surface itself reports, not those of the test's parameter, so the
  // expected pixels follow the format it really has.
  static PixelFormat FormatOf(const DDSURFACEDESC& description) {
    PixelFormat format;
    const DDPIXELFORMAT& pixels = description.ddpfPixelFormat;
    EXPECT_TRUE(PixelFormatFromMasks(static_cast<int>(pixels.dwRGBBitCount), pixels.dwRBitMask, pixels.dwGBitMask,
                                     pixels.dwBBitMask, &format));
    return format;
  }

  // Sets one pixel per colour along the top row, from x = 0, so the surface must be at least as
  // wide as the list. The canvas is released before returning, as the surface must not be locked
  // or copied while its context is out.
  static void Draw(IDirectDrawSurface* surface, const std::vector<COLORREF>& colours) {
    HDC canvas = nullptr;
    ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
    for (std::size_t i = 0; i < colours.size(); ++i) SetPixel(canvas, static_cast<int>(i), 0, colours[i]);
    surface->ReleaseDC(canvas);
  }

  IDirectDraw* display = nullptr;
};

TEST_P(RealSurfaces, TheCanvasKeepsExactColoursAndTheMemoryHoldsThemInTheSurfacesFormat) {
  IDirectDrawSurface* surface = Offscreen(static_cast<DWORD>(Colours.size()), 1);
  ASSERT_NE(surface, nullptr);
  Draw(surface, Colours);

  DDSURFACEDESC locked;
  ASSERT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), DD_OK);
  const PixelFormat format = FormatOf(locked);
  EXPECT_EQ(format.red.mask, GetParam().red) << "the surface has the format it was made with";
  const auto* memory = static_cast<const unsigned char*>(locked.lpSurface);
  // A pixel takes 2 bytes, so pixel i lies at offset 2 * i. With a single row the pitch does not
  // matter.
  for (std::size_t i = 0; i < Colours.size(); ++i)
    EXPECT_EQ(ReadPixel(memory + 2 * i, 2), PackColor(format, Colours[i])) << std::hex << Colours[i];
  ASSERT_EQ(surface->Unlock(nullptr), DD_OK);

  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  // This comes after a lock that wrote nothing: the canvas must still show the drawn colours, not
  // the rounded ones that the memory holds.
  for (std::size_t i = 0; i < Colours.size(); ++i)
    EXPECT_EQ(GetPixel(canvas, static_cast<int>(i), 0), Colours[i]) << "not rounded to the surface's depth";
  surface->ReleaseDC(canvas);
}

TEST_P(RealSurfaces, ACopyCarriesWhatTheCanvasDrew) {
  const auto width = static_cast<DWORD>(Colours.size());
  IDirectDrawSurface* source = Offscreen(width, 1);
  IDirectDrawSurface* target = Offscreen(width, 1);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  // White is not among Colours, so a copy that reports success but moves nothing fails the
  // comparison below.
  Draw(target, std::vector<COLORREF>(Colours.size(), RGB(255, 255, 255)));
  Draw(source, Colours);

  RECT whole{0, 0, static_cast<std::int32_t>(width), 1};
  // Without a wait flag BltFast may answer that the hardware is still busy. The loop asks again
  // until it gets another answer, good or bad.
  HRESULT copied = DDERR_WASSTILLDRAWING;
  while (copied == DDERR_WASSTILLDRAWING) copied = target->BltFast(0, 0, source, &whole, DDBLTFAST_NOCOLORKEY);
  ASSERT_EQ(copied, DD_OK);

  // The target now holds the source's memory, so its canvas shows the
  // colours as the surface's format holds them.
  DDSURFACEDESC description;
  // Only the format is needed here, so the description is enough and no lock is taken.
  ASSERT_EQ(target->GetSurfaceDesc(&description), DD_OK);
  const PixelFormat format = FormatOf(description);
  HDC canvas = nullptr;
  ASSERT_EQ(target->GetDC(&canvas), DD_OK);
  for (std::size_t i = 0; i < Colours.size(); ++i)
    EXPECT_EQ(GetPixel(canvas, static_cast<int>(i), 0), UnpackPixel(format, PackColor(format, Colours[i])));
  target->ReleaseDC(canvas);
}

// The counterpart of the first test: here memory changes under a canvas that already has its
// drawing.
TEST_P(RealSurfaces, WhatALockWritesComesBackThroughTheCanvasAndTheRestStaysExact) {
  IDirectDrawSurface* surface = Offscreen(static_cast<DWORD>(Colours.size()), 1);
  ASSERT_NE(surface, nullptr);
  Draw(surface, Colours);

  DDSURFACEDESC locked;
  ASSERT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), DD_OK);
  const PixelFormat format = FormatOf(locked);
  // Byte offset 2 is pixel 1, which held the yellow. Full red sets every bit of its channel and
  // none of the others, so both formats can hold it.
  WritePixel(static_cast<unsigned char*>(locked.lpSurface) + 2, 2, PackColor(format, RGB(255, 0, 0)));
  ASSERT_EQ(surface->Unlock(nullptr), DD_OK);

  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  EXPECT_EQ(GetPixel(canvas, 1, 0), RGB(255, 0, 0));
  // Grey is a colour that 16 bits round, so finding it exact shows that the lock brought back only
  // the changed pixel and not the whole row.
  EXPECT_EQ(GetPixel(canvas, 0, 0), Colours[0]);
  EXPECT_EQ(GetPixel(canvas, 2, 0), Colours[2]);
  surface->ReleaseDC(canvas);
}

TEST_P(RealSurfaces, TheColourKeysPixelValueOfBlackIsNoughtAndTheCornerKeepsItsColour) {
  IDirectDrawSurface* surface = Offscreen(static_cast<DWORD>(Colours.size()), 1);
  ASSERT_NE(surface, nullptr);
  Draw(surface, {RGB(128, 128, 128)});
  // Black has no bits set in any channel, so its pixel value is 0 in both formats.
  EXPECT_EQ(MatchSurfaceColor(surface, RGB(0, 0, 0)), 0u);
  DDSURFACEDESC description;
  ASSERT_EQ(surface->GetSurfaceDesc(&description), DD_OK);
  EXPECT_EQ(MatchSurfaceColor(surface, RGB(128, 128, 128)), PackColor(FormatOf(description), RGB(128, 128, 128)));
  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  // The corner was grey before both matches and must still be exactly that grey after them.
  EXPECT_EQ(GetPixel(canvas, 0, 0), RGB(128, 128, 128));
  surface->ReleaseDC(canvas);
}

// The two differ in green, 6 bits against 5, and so in where red begins; 555 leaves the top bit
// unused.
INSTANTIATE_TEST_SUITE_P(Each, RealSurfaces,
                         ::testing::Values(Format{"Rgb565", 0xF800, 0x07E0, 0x001F},
                                           Format{"Rgb555", 0x7C00, 0x03E0, 0x001F}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
