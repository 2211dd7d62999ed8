// What the process was started with: its command line as one text, joined
// from the arguments that the host handed over, and how its window is to be
// shown. A program started from a shell or a desktop entry gets no show
// command of its own, so the window's default applies.
#include <string>
#include <vector>

#include "platform/hosted/host_device.h"
#include "platform/window.h"

namespace platform {

namespace {

std::string& CommandLine() {
  static std::string line;
  return line;
}

}  // namespace

namespace hosted {

// Joins the arguments into one line, quoting those that hold a blank or are
// empty, so that the line reads back into the same arguments.
void SetProcessArguments(int count, char** arguments) {
  std::string line;
  for (int i = 0; i < count && arguments != nullptr && arguments[i] != nullptr; ++i) {
    const std::string argument = arguments[i];
    if (!line.empty()) line += ' ';
    const bool quoted = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    if (quoted) line += '"';
    line += argument;
    if (quoted) line += '"';
  }
  CommandLine() = line;
}

}  // namespace hosted

LPSTR GetCommandLineA() { return CommandLine().data(); }

void GetStartupInfoA(STARTUPINFOA* info) {
  if (info == nullptr) return;
  *info = STARTUPINFOA{};
}

}  // namespace platform
