// The game's data files (the level and the two pictures), read so that no
// file can hold the game up or take its memory: opening never blocks, only a
// regular file is read, and never more of it than its format needs. Pure
// C++ on the C library's file calls, for every back end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One data file, open for reading while this lives. The board opens the
// level with it, the bitmap loader each picture.
class DataFile {
 public:
  // Opens `name` without waiting for anything (a named pipe with no writer
  // would otherwise hold the open forever), and keeps it open only if it is
  // a regular file.
  explicit DataFile(const char* name);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool IsOpen() const { return descriptor >= 0; }
  // Whether there is no file of that name: the one failure the game passes
  // over in silence for its level.
  bool Missing() const { return missing; }
  // Why it is not open, or why the last read failed, in words that follow
  // the file's name: "was not found", "is a directory, not a regular
  // file", "could not be read: Permission denied".
  const std::string& Problem() const { return problem; }
  // The file's size when it was opened.
  std::uint64_t Size() const { return size; }

  // Reads up to `count` bytes from `offset` into `bytes`, which then holds
  // what was read: fewer at the end of the file. False (and the problem
  // told) when the system refuses the read.
  bool ReadAt(std::uint64_t offset, std::size_t count, std::vector<unsigned char>& bytes);

 private:
  void Open(const char* name);

  int descriptor = -1;
  bool missing = false;
  std::string problem;
  std::uint64_t size = 0;
};

// What a bounded read of a whole data file gave.
struct DataFileContents {
  bool read = false;                 // the file was a regular file and was read
  bool missing = false;              // there was no such file
  std::string problem;               // why it was not read, when it was not
  std::vector<unsigned char> bytes;  // at most the limit asked for
};

// Reads at most `limit` bytes from the start of the data file `name`.
DataFileContents ReadDataFile(const char* name, std::size_t limit);

}  // namespace platform
