/*
 * Reads text off a canvas by trying the glyphs of the printable characters on each cell from left
 * to right, with a flag that collects stray colours across those tries.
 */
#include "tests/support/canvas_text.h"

#include "platform/font.h"

namespace harness {
namespace {

// Whether the cell at (x, y) shows exactly `character`'s glyph; sets
// `unreadable` when a pixel is neither text nor background.
bool CellShows(platform::HDC canvas, int x, int y, unsigned char character, platform::COLORREF text,
               platform::COLORREF background, bool& unreadable) {
  const std::uint8_t* rows = platform::FontGlyph(character);
  for (int row = 0; row < platform::FontCellHeight; ++row) {
    for (int column = 0; column < platform::FontCellWidth; ++column) {
      const platform::COLORREF pixel = platform::GetPixel(canvas, x + column, y + row);
      if (pixel != text && pixel != background) unreadable = true;
      // The leftmost pixel is the highest bit in use: in a cell 8 wide, column 0 shifts by 7 and
      // column 7 by 0.
      const bool ink = (rows[row] >> (platform::FontCellWidth - 1 - column)) & 1u;
      if (ink != (pixel == text)) return false;
    }
  }
  return true;
}

}  // namespace

std::string ReadText(platform::HDC canvas, int x, int y, int count, platform::COLORREF textColour,
                     platform::COLORREF backgroundColour) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int cellLeft = x + i * platform::FontCellWidth;
    char read = '?';
    bool unreadable = false;
    for (int character = 0x20; character < 0x7F && read == '?'; ++character)
      if (CellShows(canvas, cellLeft, y, static_cast<unsigned char>(character), textColour, backgroundColour,
                    unreadable))
        read = static_cast<char>(character);
    // A stray pixel counts as no ink, so a glyph can still match around it; the flag then
    // overrides the match.
    text += unreadable ? '?' : read;
  }
  return text;
}

}  // namespace harness
