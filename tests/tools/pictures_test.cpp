// The shipped pictures' generator: the descriptions it draws, the errors it
// reports, and bitmap files that the game's own picture loader reads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/bitmap.h"
#include "platform/font.h"
#include "tools/pictures/picture_description.h"
#include "tools/pictures/picture_files.h"

using namespace platform;

namespace {

// A file that can't be opened yields an empty text, not an error here; the description made from
// it then fails with "the description gives no size".
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(PictureDescription, DrawsFillsAndTextsInOrder) {
  const auto drawn = pictures::DrawPictureDescription(
      "# a comment\n"
      "size 40 20\n"
      "fill 0 0 40 20 #102030\n"
      "fill 2 3 4 5 #ff0000\n"
      "\n"
      "text 10 2 #ffffff on #000080 \"H \"\n");
  // ASSERT ends the test here, since the next line would otherwise dereference an empty optional.
  ASSERT_TRUE(drawn.picture.has_value()) << drawn.error;
  const PixelGrid& picture = *drawn.picture;
  EXPECT_EQ(picture.width, 40);
  EXPECT_EQ(picture.height, 20);
  EXPECT_EQ(picture.At(0, 0), RGB(0x10, 0x20, 0x30));
  // fill takes left, top, right and bottom, so "2 3 4 5" covers x 2 to 3 and y 3 to 4, and these
  // two checks are its opposite corners. That they are red although the first fill covered the
  // whole picture shows that later commands paint over earlier ones.
  EXPECT_EQ(picture.At(2, 3), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(3, 4), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(4, 5), RGB(0x10, 0x20, 0x30));  // right and bottom excluded
  // The space's cell is wholly background; the H's cell holds ink too.
  bool ink = false;
  // With cells 8 pixels wide, a text at x = 10 puts the H at x 10 to 17 and the space at 18 to 25.
  // For the H one white pixel anywhere is enough, so the test doesn't depend on the letter's
  // shape; for the space every pixel is checked.
  for (int y = 2; y < 2 + FontCellHeight; ++y) {
    for (int x = 10; x < 18; ++x) ink = ink || picture.At(x, y) == RGB(255, 255, 255);
    for (int x = 18; x < 26; ++x) EXPECT_EQ(picture.At(x, y), RGB(0, 0, 0x80));
  }
  EXPECT_TRUE(ink);
}

TEST(PictureDescription, ReportsWhatIsWrongAndOnWhichLine) {
  struct Case {
    const char* description;
    const char* error;
  };
  const Case cases[] = {
      {"", "the description gives no size"},
      {"fill 0 0 1 1 #000000\n", "line 1: the size must come first"},
      {"size 10 10\nsize 10 10\n", "line 2: the size is given twice"},
      {"size 0 10\n", "line 1: the size must lie between 1 x 1 and 4096 x 4096"},
      {"size 5000 10\n", "line 1: the size must lie between 1 x 1 and 4096 x 4096"},
      {"size 10\n", "line 1: size wants a width and a height"},
      {"size 10 10\nfill 0 0 1 1 #12345\n", "line 2: fill wants left, top, right, bottom and a colour #RRGGBB"},
      {"size 10 10\nfill 0 0 1 x #123456\n", "line 2: fill wants left, top, right, bottom and a colour #RRGGBB"},
      {"size 10 10\n\ntext 0 0 #ffffff #000000 \"a\"\n",
       "line 3: text wants x, y, a colour, \"on\", a background colour and a quoted text"},
      {"size 10 10\ntext 0 0 #ffffff on #000000 \"open\n", "line 2: the text has no closing quote"},
      {"size 10 10\ncircle 1 1 1\n", "line 2: unknown command \"circle\""},
  };
  for (const Case& c : cases) {
    const auto drawn = pictures::DrawPictureDescription(c.description);
    // A failed description must yield no picture as well as the message, so a caller can't take a
    // half-drawn one for the result.
    EXPECT_FALSE(drawn.picture.has_value()) << c.description;
    EXPECT_EQ(drawn.error, c.error) << c.description;
  }
}

// Where the game writes its counters on the status bar: the score (six
// characters at most) at x = 83, the lives (six) at 213, the web address
// (31) at 375, all at y = 12.
struct CounterPlace {
  int left;
  // The most characters the counter can have; times FontCellWidth it gives the width that must
  // stay black.
  int characters;
};
// With 8-pixel cells the counters take x 83 to 130, 213 to 260 and 375 to 622, all inside the 640
// pixels of the bar.
constexpr CounterPlace CounterPlaces[] = {{83, 6}, {213, 6}, {375, 31}};

TEST(ShippedPictures, TheStatusBarLeavesBlackRoomForEachCounterWithALabelBeforeIt) {
  // GLIMWORM_DATA_DIR has to be a string literal, because it is joined with the file name by
  // literal concatenation.
  const auto drawn = pictures::DrawPictureDescription(ReadText(GLIMWORM_DATA_DIR "/title.picture"));
  ASSERT_TRUE(drawn.picture.has_value()) << drawn.error;
  const PixelGrid& bar = *drawn.picture;
  ASSERT_EQ(bar.width, 640);
  ASSERT_EQ(bar.height, 39);
  // The bar's own colour is sampled from one pixel, which must therefore stay free of labels and
  // counters; the search for label ink below compares against it.
  const COLORREF barColour = bar.At(4, 20);
  for (const CounterPlace& place : CounterPlaces) {
    SCOPED_TRACE(place.left);
    // The counter's cells are black behind black, so no label shows through
    // and a shorter number leaves nothing of a longer one's background.
    for (int y = 12; y < 12 + FontCellHeight; ++y) {
      // ASSERT stops at the first pixel that isn't black, instead of reporting each pixel of a
      // misplaced label.
      for (int x = place.left; x < place.left + place.characters * FontCellWidth; ++x) {
        ASSERT_EQ(bar.At(x, y), RGB(0, 0, 0)) << x << "," << y;
      }
    }
    // Some label ink in the 56 pixels before the counter's well.
    bool label = false;
    // For the counter at 83 this looks at x 19 to 74. Black is not accepted as ink, because a
    // black margin around the counter would otherwise pass for a label.
    for (int y = 12; y < 12 + FontCellHeight; ++y) {
      for (int x = place.left - 64; x < place.left - 8; ++x) {
        label = label || (bar.At(x, y) != barColour && bar.At(x, y) != RGB(0, 0, 0));
      }
    }
    EXPECT_TRUE(label);
  }
}

// Reads a little-endian number of `size` bytes, at most 4, by going from the highest byte down: 36
// 00 00 00 gives 0x36, which is 54. It doesn't check the range, so a caller has to know that the
// bytes exist.
static std::uint32_t Word(const std::vector<unsigned char>& bytes, std::size_t at, int size = 4) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(PictureFiles, BitmapFileIsBottomUpBlueGreenRedWithPaddedRows) {
  platform::PixelGrid picture(3, 2, 0);
  picture.At(0, 0) = platform::RGB(1, 2, 3);       // top left
  picture.At(2, 1) = platform::RGB(200, 100, 50);  // bottom right
  const std::vector<unsigned char> file = pictures::EncodeBitmapFile(picture);
  // Three pixels take 9 bytes and are padded to 12, so two rows after the 54 bytes of headers make
  // 78. ASSERT, because the reads below index the file without a check.
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Word(file, 2), file.size());
  EXPECT_EQ(Word(file, 10), 54u);
  EXPECT_EQ(Word(file, 14), 40u);
  EXPECT_EQ(Word(file, 18), 3u);
  // A positive height is what marks the rows as stored from the bottom up.
  EXPECT_EQ(Word(file, 22), 2u);
  EXPECT_EQ(Word(file, 26, 2), 1u);
  EXPECT_EQ(Word(file, 28, 2), 24u);
  EXPECT_EQ(Word(file, 30), 0u);
  // The bottom row comes first.
  const std::vector<unsigned char> bottom(file.begin() + 54, file.begin() + 66);
  const std::vector<unsigned char> top(file.begin() + 66, file.end());
  // The pixel at (2, 1) is the third of its row, so its bytes stand at 6 to 8 as blue, green, red:
  // 50, 100, 200. The last three bytes are padding.
  EXPECT_EQ(bottom, (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 50, 100, 200, 0, 0, 0}));
  EXPECT_EQ(top, (std::vector<unsigned char>{3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PictureFiles, TheGamesLoaderReadsTheBitmapBackPixelForPixel) {
  PixelGrid picture(7, 3, RGB(1, 2, 3));  // 21 bytes a row: padded to 24
  picture.At(0, 0) = RGB(255, 0, 0);
  picture.At(6, 0) = RGB(0, 255, 0);
  picture.At(3, 2) = RGB(0x12, 0x34, 0x56);
  const auto bytes = pictures::EncodeBitmapFile(picture);
  EXPECT_EQ(bytes.size(), 54u + 3 * 24);

  // The process number in the name keeps test runs at the same time from writing each other's
  // file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("glimworm-picture-" + std::to_string(getpid()) + ".bmp");
  // An empty text means success. The bytes go through a ".partial" file, which must be gone once
  // the write has succeeded.
  ASSERT_EQ(pictures::WriteWholeFile(path.string(), bytes), "");
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));
  auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  // Removed before the result is checked, so that a failed load leaves no file behind either.
  std::filesystem::remove(path);
  ASSERT_NE(bitmap, nullptr) << LastImageLoadProblem();
  BITMAP size;
  ASSERT_NE(GetObjectA(bitmap, sizeof size, &size), 0);
  EXPECT_EQ(size.bmWidth, 7);
  EXPECT_EQ(size.bmHeight, 3);
  // GetPixel reads through a device context, so the bitmap has to be selected into one in memory
  // first.
  HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, bitmap);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) EXPECT_EQ(GetPixel(memory, x, y), picture.At(x, y)) << x << "," << y;
  }
  // The context goes first: a bitmap must not be deleted while it is selected into one.
  DeleteDC(memory);
  DeleteObject(bitmap);
}

TEST(PictureFiles, AFailedWriteSaysWhyAndLeavesNoFile) {
  const std::string path = "/nonexistent-folder/title.bmp";
  const std::string error = pictures::WriteWholeFile(path, {1, 2, 3});
  // The folder doesn't exist, so the write already fails at the ".partial" file, and the message
  // has to name that path.
  EXPECT_NE(error.find("/nonexistent-folder/title.bmp.partial"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
