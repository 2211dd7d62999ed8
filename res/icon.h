// The program's icon: 32 x 32 pixels in the standard 16 colours, with a
// transparency mask. The picture itself lives in icon.cpp as rows of letters
// that can be read and edited as they are.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace resources {

inline constexpr int IconSize = 32;
inline constexpr unsigned IconGroupNumber = 101;
inline constexpr unsigned IconImageNumber = 1;
inline constexpr unsigned IconLanguage = 1033;

// The standard 16-colour palette, each entry 0x00RRGGBB.
extern const std::array<std::uint32_t, 16> StandardPalette;

// The icon's pixel at (x, y), top row first: a palette index, or -1 where the
// icon is transparent. Outside the icon it is transparent too.
int IconPixel(int x, int y);

// The icon image as the program's resources hold it: a 40-byte bitmap
// header (height doubled for the mask), the palette, the 4-bit colour rows
// and the 1-bit mask rows, both bottom row first.
std::vector<std::uint8_t> IconImageResource();

// The picture as 0xAARRGGBB, top row first, transparent where the mask is.
std::vector<std::uint32_t> IconArgb();

}  // namespace resources
