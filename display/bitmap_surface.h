// Pictures from bitmap files put into surfaces of their own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"
#include "platform/direct_draw.h"

// Makes a new offscreen surface holding the named picture, looked for among
// the program's resources first and then as a file. A width and height of 0
// keep the picture's own size. Gives null when the picture cannot be had or
// no surface can be made for it; then, if `problem` is given, it is set to
// what went wrong, in words that follow the picture's name.
platform::IDirectDrawSurface* LoadBitmapSurface(platform::IDirectDraw* displayObject, const char* name,
                                                std::int32_t width, std::int32_t height,
                                                std::string* problem = nullptr);

// Paints the source rectangle of the bitmap onto the whole surface, scaled
// to it (a width or height of 0 means the bitmap's). Returns the result of
// opening the surface's canvas: DD_OK when the picture was copied, E_FAIL
// when there is no bitmap or no surface.
platform::HRESULT CopyBitmapToSurface(platform::IDirectDrawSurface* surface, platform::HBITMAP bitmap, std::int32_t x,
                                      std::int32_t y, std::int32_t width, std::int32_t height);
