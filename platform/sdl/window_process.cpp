// What the process was started with: its command line as one text, and how
// its window is to be shown. A program started from a shell or a desktop
// entry gets no show command of its own, so the window's default applies.
// And its three standard streams, each of which is there, on /dev/null if
// it was started without it.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

namespace {

// A program started with standard error closed (`glimworm 2>&-`) would give
// descriptor 2 to the first file it opens, the X server's connection among
// them, and a line meant for standard error would go into that stream
// instead. So before anything else runs, the program's own static objects
// included, each of 0, 1 and 2 that is closed is opened on /dev/null.
[[gnu::constructor(101)]] void OpenClosedStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // The lowest free descriptor is the closed stream's own; should it be
    // another, the stream still gets it.
    if (opened >= 0 && opened != stream) {
      dup2(opened, stream);
      close(opened);
    }
  }
}

// The arguments as the kernel holds them, separated by zero bytes.
std::vector<std::string> ProcessArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  std::string current;
  for (char c : all) {
    if (c == '\0') {
      arguments.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) arguments.push_back(current);
  return arguments;
}

// Joins the arguments into one line, quoting those that hold a blank or are
// empty, so that the line reads back into the same arguments.
std::string JoinedCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    const bool quoted = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    if (quoted) line += '"';
    line += argument;
    if (quoted) line += '"';
  }
  return line;
}

}  // namespace

LPSTR GetCommandLineA() {
  static std::string line = JoinedCommandLine(ProcessArguments());
  return line.data();
}

void GetStartupInfoA(STARTUPINFOA* info) {
  if (info == nullptr) return;
  *info = STARTUPINFOA{};
}

}  // namespace platform
