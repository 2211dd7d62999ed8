// Reading texts back from a canvas, character cell by character cell, so
// that tests can say what the status bar or the field reads.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace harness {

// The `count` characters in the built-in font whose cells start at (x, y),
// judged by which pixels have `textColour`: each cell reads as the first
// printable character whose glyph matches it exactly, or '?' when none
// does. A cell whose pixels are neither text nor `backgroundColour` reads
// as '?' too.
std::string ReadText(platform::HDC canvas, int x, int y, int count, platform::COLORREF textColour,
                     platform::COLORREF backgroundColour);

}  // namespace harness
