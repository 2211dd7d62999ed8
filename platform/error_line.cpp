#include "platform/error_line.h"

#include <cstdarg>
#include <cstdio>
#include <string>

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
  // One write for the whole line, so that lines written at the same time
  // from two threads never mix.
  std::string line(LinePrefix);
  line.append(text).push_back('\n');
  if (std::fwrite(line.data(), 1, line.size(), stderr) != line.size() || std::fflush(stderr) != 0) {
    // The line is lost; the next one is tried afresh.
    std::clearerr(stderr);
  }
}

}  // namespace platform
