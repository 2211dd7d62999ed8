// Data files opened without blocking and read only when they are regular
// files, within the bounds that their readers give.
#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/answer_tap.h"

// Flags that not every C library has: where a system lacks one, it lacks
// the reason for it too (no named pipes that block an open, no text mode
// to turn off, no terminal to become the game's).
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace platform {

namespace {

std::string Reason(int error) { return std::string("could not be read: ") + std::strerror(error); }

// What a file that is not a regular file is, in words that follow its name.
std::string WhatItIs(const struct stat& status) {
  const char* kind = "something other than a file";
  if (S_ISDIR(status.st_mode)) {
    kind = "a directory";
  } else if (S_ISFIFO(status.st_mode)) {
    kind = "a named pipe";
  } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
    kind = "a device";
#ifdef S_ISSOCK
  } else if (S_ISSOCK(status.st_mode)) {
    kind = "a socket";
#endif
  }
  return std::string("is ") + kind + ", not a regular file";
}

}  // namespace

DataFile::DataFile(const char* name) {
  Open(name);
  // A recording notes which files the game read, and a playback tells when
  // they are not the ones the game was recorded with.
  if (AnswerTap* tap = CurrentAnswerTap()) tap->DataFileOpened(name, *this);
}

void DataFile::Open(const char* name) {
  // A look at the name first, so that a device or a named pipe is not even
  // opened (opening some devices does something); then the open file is
  // looked at itself, since the name may have been given to another file
  // in between.
  struct stat status;
  if (::stat(name, &status) != 0) {
    // Wine gives a Windows program no status for a named pipe or a device
    // of its host, as if there were nothing of that name: the open below
    // tells whether there is one, and what it is. (It does not wait: the
    // open asks for no waiting, and Wine's never waits for a pipe's writer.)
    if (errno != ENOENT) {
      problem = Reason(errno);
      return;
    }
  } else if (!S_ISREG(status.st_mode)) {
    problem = WhatItIs(status);
    return;
  }
  int opened;
  do {
    opened = ::open(name, O_RDONLY | O_BINARY | O_NONBLOCK | O_NOCTTY);
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) {
    missing = errno == ENOENT;
    problem = missing ? std::string("was not found") : Reason(errno);
    return;
  }
  if (::fstat(opened, &status) != 0) {
    problem = Reason(errno);
    ::close(opened);
    return;
  }
  if (!S_ISREG(status.st_mode)) {
    problem = WhatItIs(status);
    ::close(opened);
    return;
  }
  descriptor = opened;
  size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

DataFile::~DataFile() {
  if (descriptor >= 0) ::close(descriptor);
}

bool DataFile::ReadAt(std::uint64_t offset, std::size_t count, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (descriptor < 0) return false;
  // Never more than the file held when it was opened, whatever it grows to.
  if (offset >= size) return true;
  if (count > size - offset) count = static_cast<std::size_t>(size - offset);
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) ||
      ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
    problem = Reason(errno == 0 ? EINVAL : errno);
    return false;
  }
  bytes.resize(count);
  std::size_t got = 0;
  while (got < count) {
    // Reads in pieces that every system takes in one call.
    const std::size_t piece = count - got < (std::size_t{1} << 30) ? count - got : (std::size_t{1} << 30);
    const auto read = ::read(descriptor, bytes.data() + got, static_cast<unsigned>(piece));
    if (read < 0) {
      if (errno == EINTR) continue;
      problem = Reason(errno);
      bytes.clear();
      return false;
    }
    if (read == 0) break;  // the file became shorter
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return true;
}

DataFileContents ReadDataFile(const char* name, std::size_t limit) {
  DataFileContents contents;
  DataFile file(name);
  if (!file.IsOpen()) {
    contents.missing = file.Missing();
    contents.problem = file.Problem();
    return contents;
  }
  if (!file.ReadAt(0, limit, contents.bytes)) {
    contents.problem = file.Problem();
    return contents;
  }
  contents.read = true;
  return contents;
}

}  // namespace platform
