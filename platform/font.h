// The built-in font: one bitmap glyph for each single-byte character, in cells
// of a fixed size. Texts are drawn with it by TextOutA.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int FontCellWidth = 8;
inline constexpr int FontCellHeight = 16;

// The glyph of a character as FontCellHeight rows, top row first; in each row
// the most significant bit is the leftmost pixel. A character that the font
// lacks is an empty cell.
const std::uint8_t* FontGlyph(unsigned char character);

}  // namespace platform
