// Texts for the player on standard error, and the system's words for its
// error codes.
#include <cstdio>

#include "platform/win32/windows_bridge.h"

namespace platform::win32 {

std::string SystemErrorText(DWORD code) {
  char text[256] = {};
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
  std::string said(text, length);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.')) {
    said.pop_back();
  }
  if (said.empty()) {
    char number[32];
    std::snprintf(number, sizeof number, "error %lu", static_cast<unsigned long>(code));
    said = number;
  }
  return said;
}

void TellOnStandardError(const char* text) {
  // Every line on its own, after the program's name; an empty last line
  // (a text that ends in a line break) is no line.
  const char* line = text;
  while (*line != '\0') {
    const char* end = line;
    while (*end != '\0' && *end != '\n') ++end;
    std::fprintf(stderr, "glimworm: %.*s\n", static_cast<int>(end - line), line);
    line = *end == '\n' ? end + 1 : end;
  }
  std::fflush(stderr);
}

}  // namespace platform::win32
