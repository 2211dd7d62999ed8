// Bitmaps: every kind of BMP file that a real writer (ImageMagick) makes
// loads pixel for pixel into a surface of its own size; what cannot be
// loaded is told; the memory context and the stretching copy.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/bitmap_surface.h"
#include "platform/debug_output.h"
#include "platform/direct_draw.h"
#include "tests/support/test_pictures.h"

using namespace platform;

namespace {

using Colours = std::vector<COLORREF>;
using testing_pictures::ManyColours;
using testing_pictures::PictureOf;

// A COLORREF keeps red in its low byte, green in the next and blue above them, while a text PPM
// wants red, green, blue in decimal: RGB(132, 130, 0) is 0x008284 and goes out as "132 130 0".
// Blue is shifted without a mask, so the top byte of each colour has to be zero.
void WritePpm(const std::string& path, const PixelGrid& picture) {
  std::ofstream out(path);
  out << "P3\n" << picture.width << " " << picture.height << "\n255\n";
  for (COLORREF colour : picture.pixels)
    out << (colour & 0xFF) << " " << ((colour >> 8) & 0xFF) << " " << (colour >> 16) << "\n";
}

// The bit count and the compression that the file's header says it has.
std::pair<int, int> HeaderOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The compression field ends at byte 33, so a shorter or absent file has none to read. The pair
  // of -1 equals no row of Encodings, and the caller's comparison fails instead of indexing past
  // the end.
  if (bytes.size() < 34) return {-1, -1};
  // BMP numbers are little-endian: two bytes of bit count at 28, four of compression at 30. Bytes
  // 18 00 (hex) at 28 give 24.
  return {bytes[28] | bytes[29] << 8, bytes[30] | bytes[31] << 8 | bytes[32] << 16 | bytes[33] << 24};
}

// Channel values that 5 and 6 bits hold exactly: their top bits repeated.
const Colours ExactIn16Bits = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 130, 0), RGB(0, 65, 255), RGB(255, 0, 132)};
// Green has 5 bits here instead of 6, so two values differ from the list above: 132 is 10000 with
// its top bits repeated (10000100), where 6 bits give 130 (10000010); likewise 66 stands where 6
// bits give 65. A colour that the depth can't hold exactly would come back changed and fail the
// pixel comparison.
const Colours ExactIn15Bits = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 132, 0), RGB(0, 66, 255), RGB(255, 0, 132)};

// One kind of file: how to have it written, and what its header must then say. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct Encoding {
  const char* name;
  // The number of colours steers the depth of a palette file: two fit 1 bit, up to 16 fit 4 bits,
  // and more need 8. That is why the palette rows ask ManyColours for 6 and for 20.
  Colours colours;
  const char* options;  // for ImageMagick's convert, before the output name
  int bits;
  int compression;  // 0 none, 1 run-length (8 bits), 3 bit fields
};

// The options end in the output format's prefix, with no blank after it, because the file name is
// joined straight on: "BMP3:" becomes "BMP3:picture.bmp".
const Encoding Encodings[] = {
    {"OneBitPalette", {RGB(255, 0, 0), RGB(0, 0, 255)}, "-type palette BMP3:", 1, 0},
    {"FourBitPalette", ManyColours(6), "-type palette -compress None BMP3:", 4, 0},
    {"EightBitPalette", ManyColours(20), "-type palette -compress None BMP3:", 8, 0},
    {"EightBitRunLength", ManyColours(20), "-type palette -compress RLE BMP3:", 8, 1},
    {"SixteenBitsRgb565", ExactIn16Bits, "-define bmp:subtype=RGB565 BMP:", 16, 3},
    {"SixteenBitsRgb555", ExactIn15Bits, "-define bmp:subtype=RGB555 BMP:", 16, 3},
    {"TwentyFourBits", ManyColours(30), "-type truecolor BMP3:", 24, 0},
    {"ThirtyTwoBitsWithAlpha", ManyColours(30), "-alpha on -define bmp:subtype=ARGB8888 BMP:", 32, 3},
};

class BitmapFiles : public ::testing::TestWithParam<Encoding> {
 protected:
  // gtest builds a new fixture for each case, so this object exists before the body writes its
  // files under bare relative names, and ends after it.
  testing_pictures::WorkingDirectory directory;
};

TEST_P(BitmapFiles, EveryKindLoadsPixelForPixel) {
  const Encoding& encoding = GetParam();
  // Odd sizes, so rows need padding in every depth.
  const PixelGrid picture = PictureOf(encoding.colours, 13, 7);
  WritePpm("picture.ppm", picture);
  const std::string command = std::string("/usr/bin/convert picture.ppm ") + encoding.options + "picture.bmp";
  // The writer has to be installed at this path. Stopping here on a nonzero status keeps the later
  // checks from blaming the loader for a file that was not made.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // ImageMagick may choose another depth than the options suggest. Without this check a case could
  // pass while testing a kind of file that another row covers already.
  ASSERT_EQ(HeaderOf("picture.bmp"), std::make_pair(encoding.bits, encoding.compression))
      << "the writer made another kind of file than this case is for";

  // Through the set-up's own road, into a surface of the display's.
  IDirectDraw* display = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &display, nullptr), DD_OK);
  std::string problem;
  // A width and height of 0 ask for the picture's own size, which the 13 x 7 below confirms.
  IDirectDrawSurface* surface = LoadBitmapSurface(display, "picture.bmp", 0, 0, &problem);
  ASSERT_NE(surface, nullptr) << problem;
  DDSURFACEDESC size;
  surface->GetSurfaceDesc(&size);
  EXPECT_EQ(size.dwWidth, 13u);
  EXPECT_EQ(size.dwHeight, 7u);
  HDC canvas = nullptr;
  ASSERT_EQ(surface->GetDC(&canvas), DD_OK);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(GetPixel(canvas, x, y), picture.At(x, y)) << x << "," << y;
  surface->ReleaseDC(canvas);
  display->Release();
}

// The name generator replaces gtest's running index, so a failure reads
// Each/BitmapFiles.EveryKindLoadsPixelForPixel/OneBitPalette. Names must differ within the table.
INSTANTIATE_TEST_SUITE_P(Each, BitmapFiles, ::testing::ValuesIn(Encodings),
                         [](const auto& info) { return std::string(info.param.name); });

// A BMP file of a 1-bit picture of that size whose pixels are missing; with
// the older 12-byte header, which holds its sizes in 16 bits, if `core`.
void WriteHeaderOnly(std::int32_t width, std::int32_t height, bool core = false) {
  // 62 bytes are the 14-byte file header, the 40-byte information header and two 4-byte palette
  // entries, so a 1-bit picture's pixels would start exactly where the file ends.
  std::vector<unsigned char> bytes(62, 0);
  // Stores the low `count` bytes of the value, lowest first: 65519 (0xFFEF) in two bytes becomes
  // EF FF.
  auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, 62, 4);   // file size
  put(10, 62, 4);  // where the pixels start
  if (core) {
    put(14, 12, 4);
    put(18, static_cast<std::uint32_t>(width), 2);
    put(20, static_cast<std::uint32_t>(height), 2);
    put(22, 1, 2);  // planes
    put(24, 1, 2);  // bits per pixel
  } else {
    put(14, 40, 4);  // the header's size
    put(18, static_cast<std::uint32_t>(width), 4);
    // A negative height, which in a BMP means rows stored from the top down, passes through the
    // unsigned cast with its bits kept: -3000 is written as 0xFFFFF448.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 1, 2);
  }
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // loader finds all 62 bytes.
  std::ofstream("picture.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 62);
}

struct Unloadable {
  const char* name;
  // Runs in the test body, when the fixture's directory is in place. A plain function pointer is
  // enough because the lambdas in the table capture nothing.
  void (*arrange)();
  UINT flags;
  const char* problem;  // the start of it
};

// BMP rows are padded to 4 bytes, so 16 one-bit pixels take 4 bytes and 0x08000000 rows of them
// claim 536,870,912. The 3000 x -3000 case claims 376 x 3000 = 1,128,000 bytes, and its message
// gives the height without the sign. The last row puts a loadable file on disk, so that only the
// missing LR_LOADFROMFILE can cause the refusal.
const Unloadable Unloadables[] = {
    {"Missing", [] {}, LR_LOADFROMFILE, "was not found"},
    {"Directory", [] { std::filesystem::create_directory("picture.bmp"); }, LR_LOADFROMFILE,
     "is a directory, not a regular file"},
    {"Empty", [] { testing_pictures::WriteText("picture.bmp", ""); }, LR_LOADFROMFILE, "is not a bitmap: "},
    {"Text", [] { testing_pictures::WriteText("picture.bmp", "BM this is no bitmap"); }, LR_LOADFROMFILE,
     "is not a bitmap: "},
    // Headers that claim more pixels than their files hold: refused before
    // the reader goes looking for the memory.
    {"ClaimsAHugeHeight", [] { WriteHeaderOnly(16, 0x08000000); }, LR_LOADFROMFILE,
     "is not a bitmap: its header claims 16 x 134217728 pixels, more than its 62 bytes hold"},
    {"ClaimsTooManyPixels", [] { WriteHeaderOnly(3000, -3000); }, LR_LOADFROMFILE,
     "is not a bitmap: its header claims 3000 x 3000 pixels, more than its 62 bytes hold"},
    {"OldHeaderClaimsTooManyPixels", [] { WriteHeaderOnly(65519, 65535, true); }, LR_LOADFROMFILE,
     "is not a bitmap: its header claims 65519 x 65535 pixels, more than its 62 bytes hold"},
    {"NotAmongTheResources", [] { testing_pictures::WriteBmp("picture.bmp", PixelGrid(2, 2)); }, LR_CREATEDIBSECTION,
     "is not among the program's resources"},
};

class UnloadableBitmaps : public ::testing::TestWithParam<Unloadable> {
 protected:
  testing_pictures::WorkingDirectory directory;
};

TEST_P(UnloadableBitmaps, GiveNoBitmapAndTellWhy) {
  GetParam().arrange();
  EXPECT_EQ(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, GetParam().flags), nullptr);
  const std::string problem = LastImageLoadProblem();
  // Only the beginning is compared, since some rows leave out the detail after the colon. A told
  // problem shorter than expected is simply unequal, because substr clamps its length.
  EXPECT_EQ(problem.substr(0, std::string(GetParam().problem).size()), GetParam().problem) << problem;
}

INSTANTIATE_TEST_SUITE_P(Each, UnloadableBitmaps, ::testing::ValuesIn(Unloadables),
                         [](const auto& info) { return std::string(info.param.name); });

class Bitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_pictures::WriteBmp("picture.bmp", picture);
    bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr);
  }
  // DeleteObject refuses a bitmap that is still selected into a context, so a test that selects
  // this one has to delete its contexts before it ends.
  void TearDown() override { DeleteObject(bitmap); }

  // Members are built in this order before SetUp runs, so the directory is there when picture.bmp
  // is written.
  testing_pictures::WorkingDirectory directory;
  PixelGrid picture = testing_pictures::Pattern(4, 3);
  HBITMAP bitmap = nullptr;
};

// Width and height are treated separately: 8 and 0 turn the 4 x 3 picture into 8 x 3.
TEST_F(Bitmaps, SizeAskedForScalesThePictureWhileLoading) {
  auto scaled = static_cast<HBITMAP>(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 8, 0, LR_LOADFROMFILE));
  ASSERT_NE(scaled, nullptr);
  BITMAP size;
  GetObjectA(scaled, sizeof size, &size);
  EXPECT_EQ(size.bmWidth, 8);
  EXPECT_EQ(size.bmHeight, 3) << "a height of 0 keeps the picture's";
  DeleteObject(scaled);
}

TEST_F(Bitmaps, SizeAskedForBeyondWhatCanBeHeldIsRefused) {
  EXPECT_EQ(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 5000, 5000, LR_LOADFROMFILE), nullptr);
  EXPECT_STREQ(LastImageLoadProblem(), "was asked for at a size too large to hold");
}

// One byte less than a BITMAP needs gives 0, as does a null handle; neither gets a partial answer.
TEST_F(Bitmaps, SizeNeedsRoomForItsDescription) {
  BITMAP size;
  EXPECT_EQ(GetObjectA(bitmap, sizeof size - 1, &size), 0);
  EXPECT_EQ(GetObjectA(nullptr, sizeof size, &size), 0);
}

TEST_F(Bitmaps, ABitmapIsThePictureOfOneContextAndEndsOnlyWhenFree) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  // SelectObject answers with the object it replaces, so null can only mean refusal here: a new
  // context already has a picture.
  ASSERT_NE(SelectObject(first, bitmap), nullptr) << "gives the context's first picture";
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap)) << "still the picture of a context";
  EXPECT_EQ(GetPixel(first, 3, 2), picture.At(3, 2));
  // Deleting the context lets go of the bitmap without selecting another one first, which is what
  // makes the later selection into the second context succeed.
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_FALSE(DeleteDC(first));
  EXPECT_NE(SelectObject(second, bitmap), nullptr) << "free again, another context may take it";
  DeleteDC(second);
}

TEST_F(Bitmaps, StretchCopiesPixelForPixelScalesAndClips) {
  HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, bitmap);
  // The fill colour marks pixels that no copy has touched.
  PixelGrid target(6, 4, RGB(9, 9, 9));
  Canvas canvas(target);

  ASSERT_TRUE(StretchBlt(&canvas, 0, 0, 4, 3, memory, 0, 0, 4, 3, SRCCOPY));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.At(x, y), picture.At(x, y));
  // The first column right of the 4-pixel-wide copy.
  EXPECT_EQ(target.At(4, 0), RGB(9, 9, 9));

  // Twice as large, starting beyond the target's left edge: what falls off
  // is left out, the rest lands where it belongs.
  ASSERT_TRUE(StretchBlt(&canvas, -2, 0, 8, 6, memory, 0, 0, 4, 3, SRCCOPY));
  // Target x shows source column (x + 2) / 2: x = 0 gives 1 and x = 5 gives 3. Source row 2 would
  // land on rows 4 and 5, below the 4-row target.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(target.At(x, y), picture.At((x + 2) / 2, y / 2)) << x << "," << y;

  // A source rectangle partly beyond the picture copies only what exists.
  PixelGrid small(2, 1, RGB(9, 9, 9));
  Canvas smallCanvas(small);
  // Source columns 3 and 4 are asked for, but the picture ends at 3, so the second target pixel
  // keeps its fill.
  ASSERT_TRUE(StretchBlt(&smallCanvas, 0, 0, 2, 1, memory, 3, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(small.At(0, 0), picture.At(3, 0));
  EXPECT_EQ(small.At(1, 0), RGB(9, 9, 9));

  // Another raster operation, a destination of no width and a null source are each answered with
  // failure.
  EXPECT_FALSE(StretchBlt(&canvas, 0, 0, 4, 3, memory, 0, 0, 4, 3, 0x00EE0086));
  EXPECT_FALSE(StretchBlt(&canvas, 0, 0, 0, 3, memory, 0, 0, 4, 3, SRCCOPY));
  EXPECT_FALSE(StretchBlt(&canvas, 0, 0, 4, 3, nullptr, 0, 0, 4, 3, SRCCOPY));
  DeleteDC(memory);
}

// The text's own line break adds no blank line, and a null text writes nothing at all: the
// captured output is exactly one line.
TEST(DebugOutput, GoesToStandardErrorAsALineOfTheGames) {
  testing::internal::CaptureStderr();
  OutputDebugStringA("createcompatible dc failed\n");
  OutputDebugStringA(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "glimworm: createcompatible dc failed\n");
}

}  // namespace
