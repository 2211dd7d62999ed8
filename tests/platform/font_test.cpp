// The built-in font: every printable character has a glyph of its own, so
// that the texts of the game can be read off a canvas.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

std::string Glyph(unsigned char c) {
  return std::string(reinterpret_cast<const char*>(platform::FontGlyph(c)), platform::FontCellHeight);
}

TEST(Font, PrintableCharactersHaveDistinctGlyphs) {
  std::set<std::string> seen;
  const std::string empty(platform::FontCellHeight, '\0');
  EXPECT_EQ(Glyph(' '), empty);
  for (int c = 0x21; c < 0x7F; ++c) {
    EXPECT_NE(Glyph(static_cast<unsigned char>(c)), empty) << static_cast<char>(c);
    EXPECT_TRUE(seen.insert(Glyph(static_cast<unsigned char>(c))).second) << static_cast<char>(c);
  }
}

}  // namespace
