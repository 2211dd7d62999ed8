// The level file "level01.lvl": two planes of 11,049 signed 32-bit
// little-endian numbers, the cell columns and then the cell rows, with
// nothing before, between or after them. Entry i is the wall cell
// (column[i], row[i]); every entry draws a block, and one that lies wholly
// off the field shows nothing. The level tool writes and reads the same
// layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/field.h"

inline constexpr char LevelFileName[] = "level01.lvl";

// One entry for each of the pellet's cells.
inline constexpr int LevelEntryCount = PelletColumns * PelletRows;
inline constexpr std::size_t LevelPlaneBytes = 4 * static_cast<std::size_t>(LevelEntryCount);
inline constexpr std::size_t LevelFileBytes = 2 * LevelPlaneBytes;

struct LevelCell {
  std::int32_t cx;
  std::int32_t cy;
};

// The first LevelFileBytes bytes of the level file in the working
// directory, or as many as it has; none when there is no such file, or when
// it cannot be read (a directory, a named pipe, a device, no permission),
// which standard error then tells. The board's level load reads it.
std::vector<unsigned char> ReadLevelFile();

// The entries that the first `byteCount` bytes of a level file supply in
// full: an entry needs its row, which comes in the second plane, so a file
// cut short supplies only the entries whose row it still holds.
int SuppliedLevelEntries(std::size_t byteCount);

// Entry `index` of a level file's bytes, which must supply it.
LevelCell LevelEntry(const unsigned char* bytes, int index);

// Writes `cell` as entry `index` into a buffer of LevelFileBytes bytes.
void StoreLevelEntry(unsigned char* bytes, int index, LevelCell cell);

// A cell whose block lies wholly off the field, for entries that are to
// draw nothing.
inline constexpr LevelCell UnusedLevelCell = {-2, -2};
