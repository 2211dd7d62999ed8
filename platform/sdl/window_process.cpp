// What the process was started with: its command line as one text, and how
// its window is to be shown. A program started from a shell or a desktop
// entry gets no show command of its own, so the window's default applies.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

namespace {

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
