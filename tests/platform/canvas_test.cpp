// The canvas: exact colours, clipping, opaque text cells, the black fill and
// the number formatting that the status bar relies on.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/font.h"

namespace {

using platform::COLORREF;
using platform::MemoryCanvas;

constexpr COLORREF Ground = 0x123456;  // a colour the tests never write

int PixelsNotGround(const platform::PixelGrid& grid) {
  int count = 0;
  for (COLORREF pixel : grid.pixels) count += pixel != Ground;
  return count;
}

TEST(Canvas, ReadsBackEveryColourExactly) {
  // Includes colours that a 16-bit screen would round (0x808080, 0x34E7FF):
  // the canvas must not.
  MemoryCanvas field(640, 441, Ground);
  const COLORREF colours[] = {0x000000, 0xFF0000, 0xDD0000, 0xBB0000, 0x808080, 0xC0C0C0,
                              0x00FF00, 0x34E7FF, 0x00C8C8, 0x32FFFF, 0x010203, 0xFFFFFF};
  int x = 0;
  for (COLORREF colour : colours) {
    platform::SetPixel(field.dc(), x, 440, colour);
    EXPECT_EQ(platform::GetPixel(field.dc(), x, 440), colour);
    ++x;
  }
}

TEST(Canvas, PointsOffTheCanvasChangeNothingAndReadInvalid) {
  MemoryCanvas field(640, 441, Ground);
  const struct {
    int x, y;
  } offCanvas[] = {{640, 0}, {0, 441}, {-1, 0}, {0, -1}, {-1, -5}, {640, 441}, {INT_MIN, INT_MIN}, {INT_MAX, 0}};
  for (const auto& point : offCanvas) {
    SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
    platform::SetPixel(field.dc(), point.x, point.y, 0x00FF00);
    EXPECT_EQ(platform::GetPixel(field.dc(), point.x, point.y), platform::CLR_INVALID);
  }
  EXPECT_EQ(PixelsNotGround(field.grid), 0);
  // The far corners are on it.
  platform::SetPixel(field.dc(), 639, 440, 0x00FF00);
  platform::SetPixel(field.dc(), 0, 0, 0x00FF00);
  EXPECT_EQ(platform::GetPixel(field.dc(), 639, 440), 0x00FF00u);
  EXPECT_EQ(PixelsNotGround(field.grid), 2);
}

// Whether every pixel of the character cell at (left, top) shows `character`
// in the text colour on the background colour, as far as it is on the canvas.
void ExpectCell(MemoryCanvas& canvas, int left, int top, unsigned char character, COLORREF text, COLORREF background) {
  const std::uint8_t* rows = platform::FontGlyph(character);
  for (int row = 0; row < platform::FontCellHeight; ++row)
    for (int column = 0; column < platform::FontCellWidth; ++column) {
      const int x = left + column, y = top + row;
      if (!canvas.grid.Contains(x, y)) continue;
      const bool ink = (rows[row] >> (platform::FontCellWidth - 1 - column)) & 1u;
      ASSERT_EQ(platform::GetPixel(canvas.dc(), x, y), ink ? text : background)
          << "character " << character << " at " << x << ", " << y;
    }
}

TEST(Canvas, TextFillsWholeCellsAndNothingOutside) {
  const struct {
    const char* name;
    int x, y;
    int cellsOnCanvas;  // cells that lie at least partly on the 100 x 40 canvas
  } placements[] = {
      {"inside", 10, 12, 3},
      {"over the left and top edges", -4, -9, 3},
      {"over the right and bottom edges", 90, 30, 2},
      {"wholly off to the right", 100, 0, 0},
  };
  for (const auto& placement : placements) {
    SCOPED_TRACE(placement.name);
    MemoryCanvas status(100, 40, Ground);
    platform::SetBkColor(status.dc(), 0x000000);
    platform::SetTextColor(status.dc(), 0x34E7FF);
    platform::TextOutA(status.dc(), placement.x, placement.y, "W0g", 3);
    int inCells = 0;
    for (int i = 0; i < 3; ++i) {
      ExpectCell(status, placement.x + i * platform::FontCellWidth, placement.y, "W0g"[i], 0x34E7FF, 0x000000);
      for (int row = 0; row < platform::FontCellHeight; ++row)
        for (int column = 0; column < platform::FontCellWidth; ++column)
          inCells += status.grid.Contains(placement.x + i * 8 + column, placement.y + row);
    }
    // Every changed pixel belongs to a cell, and every cell pixel changed.
    EXPECT_EQ(PixelsNotGround(status.grid), inCells);
    EXPECT_EQ(inCells > 0, placement.cellsOnCanvas > 0);
  }
  // Far off, where the cells' coordinates would not fit an int: still nothing.
  MemoryCanvas status(100, 40, Ground);
  platform::TextOutA(status.dc(), INT_MAX - 3, INT_MAX - 3, "W0g", 3);
  platform::TextOutA(status.dc(), INT_MIN, INT_MIN, "W0g", 3);
  EXPECT_EQ(PixelsNotGround(status.grid), 0);
}

TEST(Canvas, AShorterNumberLeavesTheEndOfALongerOneStanding) {
  MemoryCanvas status(640, 39, Ground);
  platform::SetBkColor(status.dc(), 0x000000);
  platform::SetTextColor(status.dc(), 0x34E7FF);
  platform::TextOutA(status.dc(), 213, 12, "10", 2);
  platform::TextOutA(status.dc(), 213, 12, "9", 1);
  ExpectCell(status, 213, 12, '9', 0x34E7FF, 0x000000);
  ExpectCell(status, 221, 12, '0', 0x34E7FF, 0x000000);
}

TEST(Canvas, BlackFillCoversTheRegionClippedToTheCanvas) {
  const struct {
    int left, top, right, bottom;
    int blackened;
  } regions[] = {
      {0, 0, 640, 480, 640 * 441},  // the whole screen's rectangle blackens the whole field
      {0, 0, 640, 441, 640 * 441},   {-10, -10, 5, 3, 5 * 3},
      {630, 400, 700, 500, 10 * 41}, {20, 20, 20, 30, 0},  // empty
      {50, 50, 10, 10, 0},                                 // inside out
  };
  for (const auto& r : regions) {
    SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                 std::to_string(r.bottom));
    MemoryCanvas field(640, 441, Ground);
    platform::HBRUSH brush = platform::CreateSolidBrush(0);
    platform::HRGN region = platform::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    platform::FillRgn(field.dc(), region, brush);
    EXPECT_EQ(platform::DeleteObject(region), 1);
    EXPECT_EQ(platform::DeleteObject(brush), 1);
    EXPECT_EQ(PixelsNotGround(field.grid), r.blackened);
    for (int y = 0; y < 441; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        if (inside) {
          ASSERT_EQ(field.grid.At(x, y), 0u) << x << ", " << y;
        }
      }
  }
}

TEST(Format, ShortDecimalWrapsByTheLow16Bits) {
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {0, "0"},     {1, "1"},           {-1, "-1"},        {32767, "32767"}, {32768, "-32768"}, {65535, "-1"},
      {65536, "0"}, {-32768, "-32768"}, {-32769, "32767"}, {INT_MAX, "-1"},  {INT_MIN, "0"},    {100010, "-31062"},
  };
  for (const auto& c : cases) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    const int length = platform::wsprintfA(buffer, "%hd", c.value);
    EXPECT_STREQ(buffer, c.text) << c.value;
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
  }
}

TEST(Format, EightHexDigitsAndTheBufferLimit) {
  char code[16];
  EXPECT_EQ(platform::wsprintfA(code, "(%08lx)", 0x80004005ul), 10);
  EXPECT_STREQ(code, "(80004005)");
  platform::wsprintfA(code, "%08lx", 0x5ul);
  EXPECT_STREQ(code, "00000005");

  // A text longer than the platform's 1024-byte limit is cut, its zero byte
  // within the limit.
  const std::string longText(2000, 'w');
  char buffer[1100];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(platform::wsprintfA(buffer, "%s", longText.c_str()), 1023);
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');
  EXPECT_EQ(std::strlen(buffer), 1023u);
}

}  // namespace
