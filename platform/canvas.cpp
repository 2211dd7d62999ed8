#include "platform/canvas.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/font.h"

namespace platform {

namespace {

long TilesFor(long pixels, int shift) { return (pixels + (1L << shift) - 1) >> shift; }

}  // namespace

PixelGrid::PixelGrid(int w, int h, COLORREF fill)
    : width(w > 0 ? w : 0),
      height(h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill),
      tilesAcross(TilesFor(width, TileShiftX)),
      tilesDown(TilesFor(height, TileShiftY)),
      tiles(static_cast<std::size_t>(tilesAcross) * static_cast<std::size_t>(tilesDown), Tile::Changed) {}

PixelGrid::PixelGrid(const PixelGrid& other)
    : width(other.width),
      height(other.height),
      pixels(other.pixels),
      tilesAcross(other.tilesAcross),
      tilesDown(other.tilesDown),
      tiles(other.tiles.size(), Tile::Changed) {}

PixelGrid::PixelGrid(PixelGrid&& other) noexcept
    : width(other.width),
      height(other.height),
      pixels(std::move(other.pixels)),
      tilesAcross(other.tilesAcross),
      tilesDown(other.tilesDown),
      tiles(std::move(other.tiles)) {
  MarkAllChanged();
  other.width = other.height = other.tilesAcross = other.tilesDown = 0;
  other.pixels.clear();
  other.tiles.clear();
}

PixelGrid& PixelGrid::operator=(const PixelGrid& other) {
  if (this == &other) return *this;
  width = other.width;
  height = other.height;
  pixels = other.pixels;
  tilesAcross = other.tilesAcross;
  tilesDown = other.tilesDown;
  tiles.assign(other.tiles.size(), Tile::Changed);
  return *this;
}

PixelGrid& PixelGrid::operator=(PixelGrid&& other) noexcept {
  if (this == &other) return *this;
  width = other.width;
  height = other.height;
  pixels = std::move(other.pixels);
  tilesAcross = other.tilesAcross;
  tilesDown = other.tilesDown;
  tiles = std::move(other.tiles);
  MarkAllChanged();
  other.width = other.height = other.tilesAcross = other.tilesDown = 0;
  other.pixels.clear();
  other.tiles.clear();
  return *this;
}

void PixelGrid::MarkChanged(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const long firstColumn = left >> TileShiftX;
  const long lastColumn = (right - 1) >> TileShiftX;
  for (long row = top >> TileShiftY; row <= (bottom - 1) >> TileShiftY; ++row) {
    Tile* marks = &tiles[static_cast<std::size_t>(row * tilesAcross)];
    std::fill(marks + firstColumn, marks + lastColumn + 1, Tile::Changed);
  }
}

void PixelGrid::MarkAllChanged() { std::fill(tiles.begin(), tiles.end(), Tile::Changed); }

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->backgroundColour;
  dc->backgroundColour = colour;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->textColour;
  dc->textColour = colour;
  return previous;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  if (dc == nullptr || text == nullptr || length < 0) return 0;
  PixelGrid& grid = *dc->grid;
  // Cells are placed in 64 bits so that a text far beyond the canvas cannot
  // overflow its coordinates; it is simply clipped away.
  for (int i = 0; i < length; ++i) {
    const std::uint8_t* rows = FontGlyph(static_cast<unsigned char>(text[i]));
    const long long cellLeft = static_cast<long long>(x) + static_cast<long long>(i) * FontCellWidth;
    for (int row = 0; row < FontCellHeight; ++row) {
      const long long py = static_cast<long long>(y) + row;
      if (py < 0 || py >= grid.height) continue;
      for (int column = 0; column < FontCellWidth; ++column) {
        const long long px = cellLeft + column;
        if (px < 0 || px >= grid.width) continue;
        const bool ink = (rows[row] >> (FontCellWidth - 1 - column)) & 1u;
        // The same text written again (the pause's, every frame) changes
        // nothing and marks nothing.
        COLORREF& pixel = grid.At(static_cast<int>(px), static_cast<int>(py));
        const COLORREF colour = ink ? dc->textColour : dc->backgroundColour;
        if (pixel == colour) continue;
        pixel = colour;
        grid.MarkChanged(static_cast<int>(px), static_cast<int>(py));
      }
    }
  }
  return 1;
}

HBRUSH CreateSolidBrush(COLORREF colour) { return new Brush{colour}; }

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return new Region{left, top, right, bottom}; }

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  if (dc == nullptr || region == nullptr || brush == nullptr) return 0;
  PixelGrid& grid = *dc->grid;
  const int left = region->left < 0 ? 0 : region->left;
  const int top = region->top < 0 ? 0 : region->top;
  const int right = region->right > grid.width ? grid.width : region->right;
  const int bottom = region->bottom > grid.height ? grid.height : region->bottom;
  if (left >= right || top >= bottom) return 1;
  const COLORREF colour = brush->colour;
  for (int py = top; py < bottom; ++py) {
    COLORREF* row = &grid.At(0, py);
    std::fill(row + left, row + right, colour);
  }
  grid.MarkChanged(left, top, right, bottom);
  return 1;
}

BOOL DeleteObject(HBRUSH brush) {
  if (brush == nullptr) return 0;
  delete brush;
  return 1;
}

BOOL DeleteObject(HRGN region) {
  if (region == nullptr) return 0;
  delete region;
  return 1;
}

namespace {
constexpr int FormatBufferLimit = 1024;
}

int wsprintfA(char* buffer, const char* format, ...) {
  if (buffer == nullptr || format == nullptr) return 0;
  std::va_list arguments;
  va_start(arguments, format);
  // The C library's "%hd" converts its argument to short before writing it,
  // which is exactly the 16-bit wrap that the score and the lives rely on.
  // The buffer limit counts the terminating zero, as the platform's does.
  const int written = std::vsnprintf(buffer, FormatBufferLimit, format, arguments);
  va_end(arguments);
  if (written < 0) {
    buffer[0] = '\0';
    return 0;
  }
  // vsnprintf returns the length the whole text would have had, so a text of 1500 characters is
  // reported as the 1023 that were stored.
  return written < FormatBufferLimit ? written : FormatBufferLimit - 1;
}

}  // namespace platform
