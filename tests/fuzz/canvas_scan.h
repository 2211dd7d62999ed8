// Whole-canvas work that every fuzz run does, compiled without sanitizers or
// coverage: it walks every pixel of every run and would only slow the fuzzer
// down without telling it anything about the code under test.
#pragma once

#include "platform/canvas.h"

void FillCanvas(platform::PixelGrid& grid, platform::COLORREF colour);

// The index of the first pixel whose colour is none of the three, or -1.
long FirstForeignPixel(const platform::PixelGrid& grid, platform::COLORREF a, platform::COLORREF b,
                       platform::COLORREF c);
