// The canvas: a drawing context opened on a surface's pixels.
//
// Every surface keeps one exact COLORREF per pixel, because the field's pixel
// colours are the game's collision map: what is written must read back
// unchanged. The operations below carry the names and the effects that the
// game's drawing relies on; nothing here knows the game.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/windows_types.h"

namespace platform {

// What GetPixel answers off the canvas; equals no colour the game draws.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return COLORREF{red} | (COLORREF{green} << 8) | (COLORREF{blue} << 16);
}

// The pixels of a surface, row by row from the top-left corner, and which
// of its tiles have changed since the changes were last taken, so that a
// picture's digest (a recorded game's, once a frame) looks again only at
// what was drawn. Whatever writes pixels marks their tiles; a grid made,
// copied or moved has every tile changed.
struct PixelGrid {
  // A tile is 64 pixels across and 8 rows down; those at the right and
  // bottom edges may be smaller.
  static constexpr int TileShiftX = 6;
  static constexpr int TileShiftY = 3;
  // Not a character type, whose stores the compiler must assume may change
  // the sizes: SetPixel marks a tile with every pixel.
  enum class Tile : std::uint8_t { Unchanged, Changed };

  PixelGrid() = default;
  PixelGrid(int width, int height, COLORREF fill = 0);
  PixelGrid(const PixelGrid& other);
  PixelGrid(PixelGrid&& other) noexcept;
  PixelGrid& operator=(const PixelGrid& other);
  PixelGrid& operator=(PixelGrid&& other) noexcept;
  ~PixelGrid() = default;

  bool Contains(int x, int y) const {
    // One unsigned comparison per axis: a negative coordinate becomes a
    // large one and fails like any other beyond the edge.
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }
  COLORREF& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  // The tile of a pixel inside the grid has changed.
  void MarkChanged(int x, int y) {
    tiles[static_cast<std::size_t>(y >> TileShiftY) * tilesAcross + static_cast<std::size_t>(x >> TileShiftX)] =
        Tile::Changed;
  }
  // Every tile that a rectangle inside the grid touches (right and bottom
  // edges excluded) has changed.
  void MarkChanged(int left, int top, int right, int bottom);
  void MarkAllChanged();

  // The sizes are deliberately not `int`: C++ lets a store through a
  // COLORREF (an unsigned int) change an `int`, so with int sizes the
  // compiler read them again after every pixel written, and the level load,
  // 441,960 pixels in one frame, ran at a third of its speed.
  long width = 0;
  long height = 0;
  std::vector<COLORREF> pixels;
  // One for each tile, rows of tiles from the top.
  long tilesAcross = 0;
  long tilesDown = 0;
  std::vector<Tile> tiles;
};

// A drawing context on a pixel grid. It lives for one frame; the pixels
// belong to the grid and outlive it.
class Canvas {
 public:
  explicit Canvas(PixelGrid& target) : grid(&target) {}

  PixelGrid* grid;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF backgroundColour = RGB(255, 255, 255);
};

using HDC = Canvas*;

// A canvas with pixels of its own, for drawing held wholly in memory.
struct MemoryCanvas {
  MemoryCanvas(int width, int height, COLORREF fill = 0) : grid(width, height, fill), canvas(grid) {}
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc() { return &canvas; }

  PixelGrid grid;
  Canvas canvas;
};

// Pixels. Points off the canvas change nothing and read as CLR_INVALID.
// Defined here, since the game draws everything one pixel at a time (a
// level's walls are 441,960 of them in one frame) and a call per pixel
// would cost more than the pixel.
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  PixelGrid& grid = *dc->grid;
  if (!grid.Contains(x, y)) return CLR_INVALID;
  grid.At(x, y) = colour;
  grid.MarkChanged(x, y);
  return colour;
}

inline COLORREF GetPixel(HDC dc, int x, int y) {
  if (dc == nullptr) return CLR_INVALID;
  const PixelGrid& grid = *dc->grid;
  return grid.Contains(x, y) ? grid.At(x, y) : CLR_INVALID;
}

// Text colours; each returns the colour it replaces.
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);

// Writes `length` single-byte characters in the built-in font with the first
// cell's top-left corner at (x, y). Inside each cell the glyph takes the text
// colour and the rest the background colour; nothing outside the cells
// changes, and what lies beyond the canvas is clipped.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);

// The black fill: a solid brush, a rectangular region, and the fill of every
// canvas pixel inside the region (right and bottom edges excluded).
struct Brush {
  COLORREF colour;
};
struct Region {
  int left, top, right, bottom;
};
using HBRUSH = Brush*;
using HRGN = Region*;

HBRUSH CreateSolidBrush(COLORREF colour);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HRGN region);

// Formats into `buffer` as the platform's wsprintfA does for the formats the
// game uses: "%hd" takes the value's low 16 bits as a signed number, "%08lx"
// writes eight lower-case hexadecimal digits. Returns the characters written,
// not counting the terminating zero. At most 1024 bytes are written, the
// terminating zero included.
int wsprintfA(char* buffer, const char* format, ...);

}  // namespace platform
