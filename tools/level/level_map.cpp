/*
 * Converts a level between its text map, the bytes of a level file and a picture. CompileMap reads
 * the map line by line, collects the wall cells and writes the level bytes once the whole map has
 * passed its checks. ShowLevel and RenderLevel go the other way from the same bytes, both after
 * WholeLevel has confirmed that there are enough of them. Each conversion returns false with a
 * message in `error` and then leaves its output argument as it was.
 */
#include "tools/level/level_map.h"

#include <cstdint>

#include "game/board.h"
#include "game/level_file.h"

namespace levelmap {

// The sizes and cell ranges are spelled out as plain text, so they must be edited by hand when the
// constants in the header change.
const char MapFormatHelp[] =
    "A map has one line per cell row and one character per cell:\n"
    "  '#'  a wall cell\n"
    "  '.'  free ground\n"
    "129 characters a line for the cell columns -1 to 127, 90 lines for the\n"
    "cell rows -1 to 88: every cell whose wall block shows on the 640 x 441\n"
    "field. Cell (cx, cy) has its top-left pixel at (5*cx, 5*cy). The edge\n"
    "cells show part of their block only: column -1 pixel column 0, column 127\n"
    "pixel columns 635 to 639, row -1 pixel row 0, row 88 pixel row 440.\n"
    "The snake's restart point (320, 300) is the corner of cells (63, 59),\n"
    "(64, 59), (63, 60) and (64, 60). Lines beginning with ';' are comments;\n"
    "empty lines are skipped too.\n"
    "At most 11,049 walls: the level file has that many entries; the unused\n"
    "ones are filled with cells that draw nothing.\n";

namespace {

// Extra bytes pass; only a short level is refused, because the callers go on to read every one of
// the LevelEntryCount entries.
bool WholeLevel(const std::vector<unsigned char>& level, std::string& error) {
  if (level.size() >= LevelFileBytes) return true;
  error = "the level file holds " + std::to_string(level.size()) + " bytes; a level file has " +
          std::to_string(LevelFileBytes);
  return false;
}

std::string Printable(char c) {
  // A plain char may be negative; as an unsigned byte the shift below gives a digit index from 0
  // to 15. A tab comes out as "byte 0x09".
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  static const char digits[] = "0123456789abcdef";
  return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 15];
}

}  // namespace

bool CompileMap(const std::string& mapText, std::vector<unsigned char>& level, std::string& error) {
  std::vector<LevelCell> walls;
  int rows = 0;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < mapText.size()) {
    std::size_t end = mapText.find('\n', start);
    if (end == std::string::npos) end = mapText.size();
    std::string line = mapText.substr(start, end - start);
    start = end + 1;
    // Counted before comments and empty lines are skipped, so messages give the line an editor
    // shows, while `rows` counts map rows alone.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == CommentCharacter) continue;

    const std::string where = "line " + std::to_string(lineNumber);
    if (rows == MapHeight) {
      error = where + ": the map already has its " + std::to_string(MapHeight) + " rows (cell rows -1 to 88)";
      return false;
    }
    if (line.size() != static_cast<std::size_t>(MapWidth)) {
      error = where + ": " + std::to_string(line.size()) + " characters; a row has " + std::to_string(MapWidth) +
              " (cell columns -1 to 127)";
      return false;
    }
    // The first row gives cy -1, the ninetieth (rows = 89) gives 88.
    const int cy = FirstRow + rows;
    for (int column = 0; column < MapWidth; ++column) {
      const int cx = FirstColumn + column;
      if (line[column] == WallCharacter) {
        walls.push_back({cx, cy});
      } else if (line[column] != FreeCharacter) {
        // Columns are reported from 1: a bad character at index 64 of the first row is column 65,
        // cell (63, -1).
        error = where + ", column " + std::to_string(column + 1) + " (cell " + std::to_string(cx) + ", " +
                std::to_string(cy) + "): unknown character " + Printable(line[column]) + "; use '" + WallCharacter +
                "' for a wall and '" + FreeCharacter + "' for free ground";
        return false;
      }
    }
    ++rows;
  }
  if (rows != MapHeight) {
    error = "the map has " + std::to_string(rows) + " rows; it needs " + std::to_string(MapHeight) +
            " (cell rows -1 to 88)";
    return false;
  }
  // The map has 129 x 90 = 11,610 cells, 561 more than the file has entries, so a map of the right
  // shape can still hold too many walls.
  if (walls.size() > static_cast<std::size_t>(LevelEntryCount)) {
    error = "the map has " + std::to_string(walls.size()) + " walls; a level file holds at most " +
            std::to_string(LevelEntryCount);
    return false;
  }
  level.assign(LevelFileBytes, 0);
  for (int i = 0; i < LevelEntryCount; ++i)
    StoreLevelEntry(level.data(), i, static_cast<std::size_t>(i) < walls.size() ? walls[i] : UnusedLevelCell);
  return true;
}

bool ShowLevel(const std::vector<unsigned char>& level, std::string& mapText, std::string& error) {
  if (!WholeLevel(level, error)) return false;
  std::vector<std::string> rows(MapHeight, std::string(MapWidth, FreeCharacter));
  for (int i = 0; i < LevelEntryCount; ++i) {
    const LevelCell cell = LevelEntry(level.data(), i);
    // Entries are arbitrary numbers from the file; this test keeps the row index within 0 to 89
    // and the column index within 0 to 128. Entries that name the same cell twice merge into one
    // character.
    if (cell.cx >= FirstColumn && cell.cx <= LastColumn && cell.cy >= FirstRow && cell.cy <= LastRow)
      rows[cell.cy - FirstRow][cell.cx - FirstColumn] = WallCharacter;
  }
  mapText.clear();
  for (const std::string& row : rows) mapText += row + '\n';
  return true;
}

bool RenderLevel(const std::vector<unsigned char>& level, platform::PixelGrid& picture, std::string& error) {
  if (!WholeLevel(level, error)) return false;
  picture = platform::PixelGrid(640, 441, 0);
  platform::Canvas canvas(picture);
  // The fixed size is passed rather than level.size(), so bytes after the last entry stay out of
  // the picture.
  Board::DrawLevel(&canvas, level.data(), LevelFileBytes);
  return true;
}

}  // namespace levelmap
