#include "platform/error_line.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#if defined(__linux__)
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace platform {

namespace {

constexpr const char* LinePrefix = "glimworm: ";

std::string Formatted(const char* format, std::va_list arguments) {
  std::va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

#if defined(__linux__)

// Standard error may be a terminal whose output is stopped (Ctrl+S) or a
// pipe that is full, and a plain write to it would wait, with the game's
// loop or its display behind it, until someone reads. So a line is written
// without waiting: what standard error does not take now is kept, up to
// KeptBytes, and goes first with the next line or at the program's end. A
// line that does not fit is dropped, and the lines dropped are counted in a
// line of their own once there is room again.
constexpr std::size_t KeptBytes = 16384;

struct Kept {
  std::mutex lock;
  std::string bytes;  // whole lines but the first, which may have begun
  unsigned long dropped = 0;
  bool endWatched = false;
};

// Never destroyed: a line may come from another thread while the program
// ends, and the end's own writing needs it.
Kept& TheKept() {
  static Kept* kept = new Kept;
  return *kept;
}

// Whether a write to `stream` would not wait now: it takes bytes, or it
// fails at once (a pipe that nobody reads).
bool TakesBytesNow(int stream) {
  pollfd ready{stream, POLLOUT, 0};
  return poll(&ready, 1, 0) == 1 && (ready.revents & (POLLOUT | POLLERR | POLLHUP)) != 0;
}

// Writes what standard error takes of `bytes` now, without waiting, and
// returns how many bytes are done with: written, or lost to a stream that
// fails.
std::size_t WriteWhatGoes(const std::string& bytes) {
  struct stat status {};
  if (fstat(STDERR_FILENO, &status) != 0) return bytes.size();
  int stream = STDERR_FILENO;
  int own = -1;
  int flags = 0;
  if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
    // A description of the game's own, which may be made non-blocking
    // without changing the one that it shares with the shell. A pipe that
    // nobody reads, or a terminal of another user, gives none: a look
    // whether it takes bytes now must do there.
    own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
      stream = own;
    } else if (!TakesBytesNow(STDERR_FILENO)) {
      return 0;
    }
  } else if (S_ISSOCK(status.st_mode)) {
    flags = MSG_DONTWAIT | MSG_NOSIGNAL;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const char* rest = bytes.data() + done;
    const std::size_t size = bytes.size() - done;
    const ssize_t written = S_ISSOCK(status.st_mode) ? send(stream, rest, size, flags) : write(stream, rest, size);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      // A stream that fails (a pipe that nobody reads) takes nothing, now or
      // later: what waits for it is lost.
      done = bytes.size();
    }
  }
  if (own >= 0) close(own);
  return done;
}

// With the lock held.
void WriteKept(Kept& kept) {
  if (kept.bytes.empty()) return;
  kept.bytes.erase(0, WriteWhatGoes(kept.bytes));
}

void WriteKeptAtTheEnd() {
  Kept& kept = TheKept();
  std::lock_guard hold(kept.lock);
  WriteKept(kept);
}

void Keep(Kept& kept, std::string line) {
  if (line.size() > KeptBytes) {
    line.resize(KeptBytes - 1);
    line.back() = '\n';
  }
  // The count of the lines lost goes where they would have been.
  std::string lost;
  if (kept.dropped > 0) {
    lost = std::string(LinePrefix) + std::to_string(kept.dropped) + (kept.dropped == 1 ? " line was" : " lines were") +
           " lost: standard error could not take them\n";
  }
  if (kept.bytes.size() + lost.size() + line.size() > KeptBytes) {
    ++kept.dropped;
    return;
  }
  kept.bytes += lost;
  kept.bytes += line;
  kept.dropped = 0;
}

void Write(std::string line) {
  Kept& kept = TheKept();
  std::lock_guard hold(kept.lock);
  // What waits goes first, and makes room.
  WriteKept(kept);
  Keep(kept, std::move(line));
  WriteKept(kept);
  if (!kept.bytes.empty() && !kept.endWatched) {
    kept.endWatched = true;
    std::atexit(WriteKeptAtTheEnd);
  }
}

#else

// Elsewhere standard error is the console or the browser's, which never
// wait for a reader.
void Write(const std::string& line) {
  if (std::fwrite(line.data(), 1, line.size(), stderr) != line.size() || std::fflush(stderr) != 0) {
    // The line is lost; the next one is tried afresh.
    std::clearerr(stderr);
  }
}

#endif

}  // namespace

void WriteErrorLine(const char* format, ...) {
  if (format == nullptr) return;
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = Formatted(format, arguments);
  va_end(arguments);
  while (!text.empty() && IsLineBreak(text.back())) text.pop_back();
  for (char& c : text) {
    if (IsLineBreak(c)) c = ' ';
  }
  // The whole line at once, so that lines written at the same time from two
  // threads never mix.
  std::string line(LinePrefix);
  line.append(text).push_back('\n');
  Write(std::move(line));
}

}  // namespace platform
