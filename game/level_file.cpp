// The level file and the walls it draws.
#include "game/level_file.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "game/board.h"
#include "game/palette.h"

namespace {

std::int32_t ReadLittleEndian(const unsigned char* bytes) {
  const std::uint32_t value = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                              (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
  return static_cast<std::int32_t>(value);
}

void WriteLittleEndian(unsigned char* bytes, std::int32_t signedValue) {
  const auto value = static_cast<std::uint32_t>(signedValue);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A block covers the pixels 5v to 5v + 5 along each axis. For a cell value
// whose block does not fit the canvas's 32-bit coordinates there is nothing
// to draw: every such block lies far off the field.
constexpr int BlockSpan = 5;
bool BlockOrigin(std::int32_t cell, int& origin) {
  const std::int64_t first = std::int64_t{CellPitch} * cell;
  if (first < std::numeric_limits<std::int32_t>::min() ||
      first + BlockSpan > std::numeric_limits<std::int32_t>::max())
    return false;
  origin = static_cast<int>(first);
  return true;
}

}  // namespace

int SuppliedLevelEntries(std::size_t byteCount) {
  if (byteCount <= LevelPlaneBytes) return 0;
  const std::size_t rows = (byteCount - LevelPlaneBytes) / 4;
  return rows < static_cast<std::size_t>(LevelEntryCount) ? static_cast<int>(rows) : LevelEntryCount;
}

LevelCell LevelEntry(const unsigned char* bytes, int index) {
  const std::size_t offset = 4 * static_cast<std::size_t>(index);
  return {ReadLittleEndian(bytes + offset), ReadLittleEndian(bytes + LevelPlaneBytes + offset)};
}

void StoreLevelEntry(unsigned char* bytes, int index, LevelCell cell) {
  const std::size_t offset = 4 * static_cast<std::size_t>(index);
  WriteLittleEndian(bytes + offset, cell.cx);
  WriteLittleEndian(bytes + LevelPlaneBytes + offset, cell.cy);
}

void Board::LoadLevel(platform::HDC field) {
  // The whole file in one read; a missing file stays missing ("rb" never
  // creates one) and a short one draws only the entries it holds.
  std::vector<unsigned char> bytes(LevelFileBytes);
  std::size_t byteCount = 0;
  if (std::FILE* file = std::fopen(LevelFileName, "rb")) {
    byteCount = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  DrawLevel(field, bytes.data(), byteCount);
}

void Board::DrawLevel(platform::HDC canvas, const unsigned char* bytes, std::size_t byteCount) {
  const int entries = SuppliedLevelEntries(byteCount);
  for (int i = 0; i < entries; ++i) {
    const LevelCell cell = LevelEntry(bytes, i);
    DrawWallBlock(canvas, cell.cx, cell.cy);
  }
}

void Board::DrawWallBlock(platform::HDC canvas, std::int32_t cx, std::int32_t cy) {
  int px, py;
  if (!BlockOrigin(cx, px) || !BlockOrigin(cy, py)) return;
  // The outline: left and right columns, then top and bottom rows. Its
  // pixels all have a coordinate on the 5-pixel grid, so neighbouring blocks
  // share their outlines and the order of drawing never shows.
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px, py + d, WallEdge);
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px + BlockSpan, py + d, WallEdge);
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px + d, py, WallEdge);
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px + d, py + BlockSpan, WallEdge);
  // The inside, column by column.
  for (int dx = 1; dx < BlockSpan; ++dx)
    for (int dy = 1; dy < BlockSpan; ++dy) platform::SetPixel(canvas, px + dx, py + dy, WallFill);
}
