// The level file's layout: reading and writing its entries.
#include "game/level_file.h"

#include "platform/data_file.h"
#include "platform/error_line.h"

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

std::vector<unsigned char> ReadLevelFile() {
  // At most the level's size, opened so that no file can hold the game up;
  // a missing file stays missing (it is never created). One that is there
  // but cannot be read is played without walls, as a missing one is, but
  // not in silence.
  platform::DataFileContents contents = platform::ReadDataFile(LevelFileName, LevelFileBytes);
  if (!contents.read && !contents.missing) {
    platform::WriteErrorLine("%s %s; the level is played without walls", LevelFileName, contents.problem.c_str());
  }
  return std::move(contents.bytes);
}
