// Lines on standard error: the game's name first, one line each, whatever the
// text brings.
#include "platform/error_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrorLines, StartWithTheGamesNameAndStayOneLine) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"splath.bmp was not loaded: it is missing", "glimworm: splath.bmp was not loaded: it is missing\n"},
      // A text that brings its own line breaks gets no blank line after it,
      // and one with several lines stays one.
      {"Woops\nDirect Draw Init Failed (88760091)\n\n", "glimworm: Woops Direct Draw Init Failed (88760091)\n"},
      {"a line\r\n", "glimworm: a line\n"},
      {"", "glimworm: \n"},
      {std::string(5000, 'x'), "glimworm: " + std::string(5000, 'x') + "\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    platform::WriteErrorLine("%s", c.text.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
  }
}

TEST(ErrorLines, AreFormattedAsPrintfFormats) {
  ::testing::internal::CaptureStderr();
  platform::WriteErrorLine("%s is %u x %u pixels, %d%%", "title.bmp", 320u, 39u, 50);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "glimworm: title.bmp is 320 x 39 pixels, 50%\n");
}

}  // namespace
