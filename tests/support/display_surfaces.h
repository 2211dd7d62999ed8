// The display object's surfaces as the tests of every back end make them
// and look into them: the flip chain and the offscreen surfaces asked for
// as the display's set-up asks, pixels drawn and read through a canvas, the
// order in which the screen must be taken, and the moments on the refresh
// beat at which a flip may go.
#pragma once

#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/direct_draw.h"

namespace testing_surfaces {

using platform::COLORREF;
using platform::DWORD;
using platform::HRESULT;
using platform::HWND;
using platform::IDirectDraw;
using platform::IDirectDrawSurface;

// Sets the exclusive full-screen level for `window` and the game's display
// mode, 640 x 480 at 16 bits.
void TakeScreen(IDirectDraw* display, HWND window);

// A primary surface with `backBuffers` back buffers attached, as the
// display's set-up asks for its flip chain.
HRESULT MakePrimary(IDirectDraw* display, IDirectDrawSurface** primary, DWORD backBuffers = 1);

// The flip chain of the set-up: the primary surface and its back buffer.
void MakeFlipChain(IDirectDraw* display, IDirectDrawSurface** primary, IDirectDrawSurface** back);

// An offscreen surface of the display's own format; null, with the test's
// failure, when none is made.
IDirectDrawSurface* Offscreen(IDirectDraw* display, DWORD width, DWORD height);

// Draws the pixels, (x, y, colour) each, through a canvas on the surface.
void Paint(IDirectDrawSurface* surface, const std::vector<std::tuple<int, int, COLORREF>>& pixels);

// The colour of a pixel, read through a canvas on the surface.
COLORREF PixelOf(IDirectDrawSurface* surface, int x, int y);

// Every back end takes the screen in the same order: the cooperative level
// first, for a window and with both exclusive flags, then the mode, then the
// one flip chain, which may be made again once it is released. `taken`
// checks that the host's screen is the window's once the level is set.
void ExpectTheScreenTakenInOrder(IDirectDraw* display, HWND window, const std::function<void()>& taken);

// A moment on a refresh clock that starts at `start` and beats every
// `refresh`, and the answer that a copy into the back buffer and a flip get
// then: each flip may go once the refresh after the flip before it came.
struct RefreshMoment {
  std::uint64_t at;
  HRESULT expected;
};
std::vector<RefreshMoment> RefreshMoments(std::uint64_t start, std::uint64_t refresh);

}  // namespace testing_surfaces
