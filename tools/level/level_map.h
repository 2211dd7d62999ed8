// The text map of a level and its conversions: map to level file, level file
// back to map, level file to a picture of its walls.
//
// A map has one line per cell row and one character per cell:
//
//   '#'  a wall cell
//   '.'  free ground
//
// and covers every cell whose block shows on the 640 x 441 field, edge cells
// included: 129 characters a line for the columns -1 to 127, 90 lines for the
// rows -1 to 88. The first character of the first row is cell (-1, -1). The
// edge cells show only part of their block: column -1 only its right outline
// (pixel column 0), column 127 its left outline and inside (pixel columns 635
// to 639), row -1 only its bottom outline (pixel row 0), row 88 only its top
// outline (pixel row 440). Every other cell lies wholly on the field; the
// restart point (320, 300) is the corner shared by cells (63, 59), (64, 59),
// (63, 60) and (64, 60).
//
// Lines that begin with ';' are comments and are skipped, as are empty
// lines; a line may end in "\r\n". The level file lists the walls row by row, left to right, and
// fills the rest of its 11,049 entries with a cell that draws nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace levelmap {

inline constexpr int FirstColumn = -1;
inline constexpr int LastColumn = 127;
inline constexpr int FirstRow = -1;
inline constexpr int LastRow = 88;
inline constexpr int MapWidth = LastColumn - FirstColumn + 1;  // 129
inline constexpr int MapHeight = LastRow - FirstRow + 1;       // 90

inline constexpr char WallCharacter = '#';
inline constexpr char FreeCharacter = '.';
inline constexpr char CommentCharacter = ';';

// The map's characters and coverage, for the tool's usage text.
extern const char MapFormatHelp[];

// Turns a map into the bytes of a level file. On bad input returns false
// with a message naming the line (and column) in `error`.
bool CompileMap(const std::string& mapText, std::vector<unsigned char>& level, std::string& error);

// The map of a level file's first 88,392 bytes, one '\n'-ended line per row;
// entries outside the map draw nothing and do not show. Returns false with a
// message when the bytes are fewer than a level file holds.
bool ShowLevel(const std::vector<unsigned char>& level, std::string& mapText, std::string& error);

// The level's walls on a black 640 x 441 field, drawn as the game draws them.
// Returns false with a message when the bytes are fewer than a level file
// holds.
bool RenderLevel(const std::vector<unsigned char>& level, platform::PixelGrid& picture, std::string& error);

}  // namespace levelmap
