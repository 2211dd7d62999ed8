// The program's resources: the icon's image as the resources hold it, and
// the version that the record, the metadata and the status bar agree on.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "game/web_address.h"
#include "res/icon.h"
#include "res/version_record.h"

namespace {

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

TEST(Icon, TheImageIs32By32In16ColoursWithAMaskIn744Bytes) {
  const std::vector<std::uint8_t> image = resources::IconImageResource();
  ASSERT_EQ(image.size(), 744u);
  EXPECT_EQ(Little(image, 0, 4), 40u);
  EXPECT_EQ(Little(image, 4, 4), 32u);
  EXPECT_EQ(Little(image, 8, 4), 64u);  // colour rows and mask rows
  EXPECT_EQ(Little(image, 14, 2), 4u);
  // Palette entry 7 is the light grey, blue first.
  EXPECT_EQ(Little(image, 40 + 7 * 4, 4), 0x00C0C0C0u);
  EXPECT_EQ(Little(image, 40 + 4 * 4, 4), 0x00000080u);  // dark blue, its blue byte first

  // Every pixel: the colour nibble and the mask bit agree with the picture.
  const std::size_t colours = 40 + 64;
  const std::size_t mask = colours + 512;
  for (int y = 0; y < 32; ++y) {
    const int row = 31 - y;  // bottom row first
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t pair = image[colours + row * 16 + x / 2];
      const int nibble = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
      const bool transparent = (image[mask + row * 4 + x / 8] >> (7 - x % 8)) & 1;
      const int pixel = resources::IconPixel(x, y);
      EXPECT_EQ(transparent, pixel < 0) << x << "," << y;
      EXPECT_EQ(nibble, pixel < 0 ? 0 : pixel) << x << "," << y;
    }
  }
}

TEST(Icon, TheHeadIsLightGreyOutlinedInBlackWithBlueEyesAnOliveGrinAndAGreyBand) {
  std::set<int> used;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) used.insert(resources::IconPixel(x, y));
    EXPECT_EQ(resources::IconPixel(0, y), 7) << "the band along the left edge, row " << y;
  }
  EXPECT_EQ(used, (std::set<int>{-1, 0, 3, 4, 7}));
  // Transparent corners, and nothing light grey touches transparency without
  // a black outline between them (the band aside).
  EXPECT_EQ(resources::IconPixel(31, 0), -1);
  EXPECT_EQ(resources::IconPixel(31, 31), -1);
  for (int y = 0; y < 32; ++y) {
    for (int x = 4; x < 32; ++x) {
      if (resources::IconPixel(x, y) != 7) continue;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        EXPECT_NE(resources::IconPixel(x + dx, y + dy), -1) << x << "," << y;
      }
    }
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(VersionRecord, TheProductVersionIsTheOneTheMetadataAndTheBuildGive) {
  EXPECT_STREQ(resources::VersionValue("ProductVersion"), GLIMWORM_PROJECT_VERSION);
  const std::string metadata = ReadText(GLIMWORM_METAINFO_FILE);
  EXPECT_NE(metadata.find("<release version=\"" GLIMWORM_PROJECT_VERSION "\""), std::string::npos);
  // The metadata's home page is the web address that the status bar shows.
  EXPECT_NE(metadata.find(std::string("https://") + WebAddress + "/"), std::string::npos);
  EXPECT_LE(std::strlen(WebAddress), 31u);
  EXPECT_EQ(resources::VersionValue("NoSuchKey"), nullptr);
}

}  // namespace
