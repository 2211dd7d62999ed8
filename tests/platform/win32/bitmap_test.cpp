// Bitmaps through the system: every kind of BMP file that LoadImageA reads
// gives its exact colours, read from the section's own pixels, to the canvas
// that StretchBlt copies onto; a file that should not reach the system is
// refused with its reason, before the system reads it.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/win32/bmp_writer.h"
#include "tests/support/test_pictures.h"

using namespace platform;

namespace {

using Colours = std::vector<COLORREF>;
using testing_bmp::Layout;
using testing_pictures::ManyColours;
using testing_pictures::PictureOf;

// Channel values that 5 bits hold exactly: their top bits repeated. The
// system may keep a 565 file in a section of 555 (Wine does), so the 565
// file's greens are those that 5 and 6 bits both hold.
const Colours ExactIn16Bits = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 255, 0), RGB(0, 0, 255), RGB(255, 0, 132)};
const Colours ExactIn15Bits = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 132, 0), RGB(0, 66, 255), RGB(255, 0, 132)};

struct Kind {
  const char* name;
  Layout layout;
  Colours colours;
};

const Kind Kinds[] = {
    {"OneBitPalette", Layout::Palette1, {RGB(255, 0, 0), RGB(0, 0, 255)}},
    {"FourBitPalette", Layout::Palette4, ManyColours(6)},
    {"EightBitPalette", Layout::Palette8, ManyColours(20)},
    {"EightBitRunLength", Layout::RunLength8, ManyColours(20)},
    {"SixteenBitsRgb555", Layout::Rgb555, ExactIn15Bits},
    {"SixteenBitsRgb565", Layout::Rgb565, ExactIn16Bits},
    {"TwentyFourBits", Layout::Rgb888, ManyColours(30)},
    {"ThirtyTwoBits", Layout::Rgbx8888, ManyColours(30)},
};

class BitmapFiles : public ::testing::TestWithParam<Kind> {
 protected:
  testing_pictures::WorkingDirectory directory;
};

TEST_P(BitmapFiles, EveryKindReachesTheCanvasPixelForPixel) {
  // Odd sizes, so rows need padding in every depth.
  const PixelGrid picture = PictureOf(GetParam().colours, 13, 7);
  testing_bmp::WriteFile("picture.bmp", testing_bmp::BmpBytes(picture, GetParam().layout));

  auto bitmap = static_cast<HBITMAP>(
      LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr) << LastImageLoadProblem();
  BITMAP size;
  ASSERT_EQ(GetObjectA(bitmap, sizeof size, &size), static_cast<int>(sizeof size));
  EXPECT_EQ(size.bmWidth, 13);
  EXPECT_EQ(size.bmHeight, 7);

  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  ASSERT_NE(SelectObject(memory, bitmap), nullptr);
  PixelGrid target(13, 7, RGB(9, 9, 9));
  Canvas canvas(target);
  ASSERT_TRUE(StretchBlt(&canvas, 0, 0, 13, 7, memory, 0, 0, 13, 7, SRCCOPY));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(target.At(x, y), picture.At(x, y)) << x << "," << y;

  EXPECT_FALSE(DeleteObject(bitmap)) << "still the picture of a context";
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteObject(bitmap));
}

INSTANTIATE_TEST_SUITE_P(Each, BitmapFiles, ::testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// A 24-bit picture's file whose header claims that size, `fileBytes` long.
void WriteClaiming(std::int32_t width, std::int32_t height, std::size_t fileBytes) {
  std::vector<unsigned char> bytes = testing_bmp::BmpBytes(PixelGrid(1, 1), Layout::Rgb888);
  for (int i = 0; i < 4; ++i) {
    bytes[18 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (8 * i));
    bytes[22 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (8 * i));
  }
  bytes.resize(fileBytes);
  testing_bmp::WriteFile("picture.bmp", bytes);
}

// The bytes of a whole 24-bit file of that size.
std::size_t WholeFile(int width, int height) { return 54 + static_cast<std::size_t>((width * 3 + 3) / 4 * 4) * height; }

struct Unloadable {
  const char* name;
  void (*arrange)();
  const char* fileName;
  const char* problem;  // the start of it
};

// The game's own reader looks at the file before the system does, and its
// words for what is wrong are the same as on Linux.
const Unloadable Unloadables[] = {
    {"Missing", [] {}, "picture.bmp", "was not found"},
    {"Directory", [] { std::filesystem::create_directory("picture.bmp"); }, "picture.bmp",
     "is a directory, not a regular file"},
    {"Empty", [] { testing_bmp::WriteFile("picture.bmp", {}); }, "picture.bmp", "is not a bitmap: "},
    // Headers that claim more pixels than the file holds: refused before the
    // system goes looking for them.
    {"ClaimsAHugeHeight", [] { WriteClaiming(16, 0x08000000, 200); }, "picture.bmp",
     "is not a bitmap: its header claims 16 x 134217728 pixels"},
    {"PixelsCutShort", [] { WriteClaiming(640, 39, WholeFile(640, 39) - 1); }, "picture.bmp",
     "is not a bitmap: its header claims 640 x 39 pixels"},
};

class UnloadableBitmaps : public ::testing::TestWithParam<Unloadable> {
 protected:
  testing_pictures::WorkingDirectory directory;
};

TEST_P(UnloadableBitmaps, GiveNoBitmapAndTellWhy) {
  GetParam().arrange();
  EXPECT_EQ(LoadImageA(nullptr, GetParam().fileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION),
            nullptr);
  const std::string problem = LastImageLoadProblem();
  EXPECT_EQ(problem.substr(0, std::string(GetParam().problem).size()), GetParam().problem) << problem;
}

INSTANTIATE_TEST_SUITE_P(Each, UnloadableBitmaps, ::testing::ValuesIn(Unloadables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramResources, APictureThatIsNoResourceOfTheProgramIsLookedForAsAFile) {
  testing_pictures::WorkingDirectory directory;
  testing_bmp::WriteFile("picture.bmp", testing_bmp::BmpBytes(PixelGrid(2, 2), Layout::Rgb888));
  EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), "picture.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
  EXPECT_STREQ(LastImageLoadProblem(), "is not among the program's resources");
}

}  // namespace
