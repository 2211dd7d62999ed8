// Colour keys: the pixel value that a colour takes on a surface, and the
// source colour key made of it.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/direct_draw.h"

// The surface's own pixel value for the colour, as its canvas draws it, or
// CLR_INVALID when the surface cannot be locked. Pixel (0, 0), through which
// the value is found, ends as it began.
std::uint32_t MatchSurfaceColor(platform::IDirectDrawSurface* surface, platform::COLORREF colour);

// Gives the surface a source colour key of just the colour's pixel value;
// returns SetColorKey's result.
platform::HRESULT SetSourceColorKey(platform::IDirectDrawSurface* surface, platform::COLORREF colour);
