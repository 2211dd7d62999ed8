// The BMP decoder: every layout of the format into exact colours, the
// run-length encodings step by step, and what it refuses before it looks
// for any memory for the pixels.
#include "platform/shared/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temporary_directory.h"

using namespace platform;

namespace {

using Bytes = std::vector<unsigned char>;
using Colours = std::vector<COLORREF>;

void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int count) {
  if (bytes.size() < at + static_cast<std::size_t>(count)) bytes.resize(at + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// What a BMP file says of itself; Write lays it out as a writer would.
struct Header {
  std::uint32_t infoBytes = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> masks;  // in the header or after it
  Colours palette;
};

Bytes Write(const Header& header, const Bytes& pixels) {
  Bytes bytes;
  bytes.push_back('B');
  bytes.push_back('M');
  Put(bytes, 14, header.infoBytes, 4);
  if (header.infoBytes == 12) {
    Put(bytes, 18, static_cast<std::uint32_t>(header.width), 2);
    Put(bytes, 20, static_cast<std::uint32_t>(header.height), 2);
    Put(bytes, 22, 1, 2);
    Put(bytes, 24, header.bits, 2);
  } else {
    Put(bytes, 18, static_cast<std::uint32_t>(header.width), 4);
    Put(bytes, 22, static_cast<std::uint32_t>(header.height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, header.bits, 2);
    Put(bytes, 30, header.compression, 4);
    Put(bytes, 46, header.coloursUsed, 4);
    Put(bytes, 14 + header.infoBytes - 1, 0, 1);
  }
  for (std::size_t i = 0; i < header.masks.size(); ++i) Put(bytes, 54 + 4 * i, header.masks[i], 4);
  for (COLORREF colour : header.palette) {
    bytes.push_back(static_cast<unsigned char>(colour >> 16));
    bytes.push_back(static_cast<unsigned char>(colour >> 8));
    bytes.push_back(static_cast<unsigned char>(colour));
    if (header.infoBytes != 12) bytes.push_back(0);
  }
  Put(bytes, 10, static_cast<std::uint32_t>(bytes.size()), 4);
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  return bytes;
}

// The bits of one colour channel under `mask`, from a channel value that
// the mask's width holds exactly.
std::uint32_t Field(std::uint32_t mask, std::uint8_t channel) {
  if (mask == 0) return 0;
  int shift = 0, bits = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1) != 0) ++bits;
  const std::uint32_t value = bits >= 8 ? std::uint32_t{channel} << (bits - 8) : channel >> (8 - bits);
  return value << shift;
}

std::uint8_t Red(COLORREF c) { return static_cast<std::uint8_t>(c); }
std::uint8_t Green(COLORREF c) { return static_cast<std::uint8_t>(c >> 8); }
std::uint8_t Blue(COLORREF c) { return static_cast<std::uint8_t>(c >> 16); }

constexpr int Width = 5, Height = 3;

// The test picture's pixel (x, y) from the top: neighbours differ.
std::size_t Index(int x, int y, std::size_t count) { return static_cast<std::size_t>(x + 2 * y) % count; }

// The stored rows of the test picture in the layout, each padded to 4
// bytes, bottom row first unless the height is negative.
Bytes Rows(const Header& header, const Colours& colours, const std::vector<std::uint32_t>& masks) {
  Bytes rows;
  const std::size_t rowBytes = (static_cast<std::size_t>(Width) * header.bits + 31) / 32 * 4;
  for (int stored = 0; stored < Height; ++stored) {
    const int y = header.height < 0 ? stored : Height - 1 - stored;
    Bytes row(rowBytes, 0);
    for (int x = 0; x < Width; ++x) {
      const std::size_t i = Index(x, y, colours.size());
      const COLORREF c = colours[i];
      if (header.bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * header.bits;
        row[bit / 8] |= static_cast<unsigned char>(i << (8 - header.bits - bit % 8));
      } else if (header.bits == 24) {
        row[3 * x] = Blue(c);
        row[3 * x + 1] = Green(c);
        row[3 * x + 2] = Red(c);
      } else {
        const std::uint32_t pixel = Field(masks[0], Red(c)) | Field(masks[1], Green(c)) | Field(masks[2], Blue(c));
        Put(row, static_cast<std::size_t>(x) * header.bits / 8, pixel, static_cast<int>(header.bits / 8));
      }
    }
    rows.insert(rows.end(), row.begin(), row.end());
  }
  return rows;
}

struct Layout {
  const char* name;
  Header header;
  Colours colours;                   // the picture's; its palette when it has one
  std::vector<std::uint32_t> masks;  // the channels' (red, green, blue), when it has no palette
};

// Channel values that 5 and 6 bits hold exactly: their top bits repeated.
const Colours Exact565 = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 130, 0), RGB(0, 65, 255), RGB(255, 0, 132)};
const Colours Exact555 = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 132, 0), RGB(0, 66, 255), RGB(255, 0, 132)};
const Colours Eight = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(12, 200, 99), RGB(201, 3, 77), RGB(1, 2, 3)};

Header With(std::uint32_t infoBytes, std::int32_t height, std::uint32_t bits, std::uint32_t compression = 0,
            std::vector<std::uint32_t> masks = {}) {
  Header header;
  header.infoBytes = infoBytes;
  header.width = Width;
  header.height = height;
  header.bits = bits;
  header.compression = compression;
  header.masks = std::move(masks);
  return header;
}

const std::vector<std::uint32_t> Masks555 = {0x7C00, 0x03E0, 0x001F};
const std::vector<std::uint32_t> Masks888 = {0xFF0000, 0x00FF00, 0x0000FF};

const Layout Layouts[] = {
    {"OneBitPalette", With(40, Height, 1), {RGB(255, 0, 0), RGB(0, 0, 255)}, {}},
    {"FourBitsShortPalette", With(40, Height, 4), {RGB(1, 2, 3), RGB(200, 100, 50), RGB(9, 99, 199)}, {}},
    {"EightBitsOldHeader", With(12, Height, 8), Eight, {}},
    {"EightBitsTopDownV5", With(124, -Height, 8), Eight, {}},
    {"TwentyFourBits", With(40, Height, 24), Eight, {}},
    {"TwentyFourBitsTopDown", With(108, -Height, 24), Eight, {}},
    {"SixteenBitsPlain", With(40, Height, 16), {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 8, 66)}, Masks555},
    {"SixteenBits565", With(40, Height, 16, 3, {0xF800, 0x07E0, 0x001F}), Exact565, {0xF800, 0x07E0, 0x001F}},
    {"SixteenBitsBlueFirst555", With(56, -Height, 16, 3, {0x001F, 0x03E0, 0x7C00}), Exact555, {0x001F, 0x03E0, 0x7C00}},
    {"SixteenBits444InTheTopBits",
     With(108, Height, 16, 3, {0x00F0, 0x0F00, 0xF000}),
     {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x11, 0xEE, 0x77)},
     {0x00F0, 0x0F00, 0xF000}},
    {"SixteenBitsOneBitRed",
     With(52, Height, 16, 3, {0x8000, 0x7E00, 0x001F}),
     {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 130, 0), RGB(0, 65, 132)},
     {0x8000, 0x7E00, 0x001F}},
    {"ThirtyTwoBitsPlain", With(40, Height, 32), Eight, Masks888},
    {"ThirtyTwoBitsChannelsInOddOrder",
     With(124, Height, 32, 3, {0xFF000000, 0x000000FF, 0x00FF0000}),
     Eight,
     {0xFF000000, 0x000000FF, 0x00FF0000}},
    {"ThirtyTwoBitsTenBitChannels",
     With(40, Height, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}),
     Eight,
     {0x3FF00000, 0x000FFC00, 0x000003FF}},
    {"ThirtyTwoBitsNoBlue",
     With(40, -Height, 32, 3, {0x00FF0000, 0x000000FF, 0}),
     {RGB(0, 0, 0), RGB(255, 255, 0), RGB(12, 200, 0)},
     {0x00FF0000, 0x000000FF, 0}},
    {"ThirtyTwoBitsWithAlphaMask",
     With(40, Height, 32, 6, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}),
     Eight,
     {0x0000FF00, 0x00FF0000, 0xFF000000}},
};

class BmpLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(BmpLayouts, DecodeToTheirExactColours) {
  Header header = GetParam().header;
  const Colours& colours = GetParam().colours;
  if (header.bits <= 8) {
    header.palette = colours;
    // The old header has no count: its palette is always full.
    if (header.infoBytes == 12)
      header.palette.resize(std::size_t{1} << header.bits, 0);
    else if (colours.size() < (1u << header.bits))
      header.coloursUsed = static_cast<std::uint32_t>(colours.size());
  }
  const Bytes file = Write(header, Rows(header, colours, GetParam().masks));
  PixelGrid picture;
  std::string problem;
  ASSERT_TRUE(DecodeBmp(file.data(), file.size(), picture, problem)) << problem;
  ASSERT_EQ(picture.width, Width);
  ASSERT_EQ(picture.height, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) EXPECT_EQ(picture.At(x, y), colours[Index(x, y, colours.size())]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Each, BmpLayouts, ::testing::ValuesIn(Layouts),
                         [](const auto& info) { return std::string(info.param.name); });

const Colours RunPalette = {RGB(10, 20, 30), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// Rows from the top, as palette indices.
void ExpectIndices(const PixelGrid& picture, const std::vector<std::vector<int>>& rows) {
  ASSERT_EQ(picture.height, static_cast<long>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    ASSERT_EQ(picture.width, static_cast<long>(rows[y].size()));
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      EXPECT_EQ(picture.At(static_cast<int>(x), static_cast<int>(y)), RunPalette[static_cast<std::size_t>(rows[y][x])])
          << x << "," << y;
  }
}

TEST(RunLength, EightBitsRunsStretchesJumpsAndEnds) {
  Header header = With(40, 3, 8, 1);
  header.width = 6;
  header.palette = RunPalette;
  header.coloursUsed = 4;
  const Bytes stream = {
      2, 1,              // two of colour 1
      0, 3, 2, 3, 2, 0,  // a stretch of three, padded to a whole word
      0, 0,              // the end of the bottom row: its last pixel untouched
      0, 2, 2, 1,        // a jump 2 right and 1 up: the middle row skipped
      9, 3,              // a run beyond the right edge, cut off there
      0, 1,              // the end of the picture
  };
  PixelGrid picture;
  std::string problem;
  const Bytes file = Write(header, stream);
  ASSERT_TRUE(DecodeBmp(file.data(), file.size(), picture, problem)) << problem;
  ExpectIndices(picture, {{0, 0, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0}, {1, 1, 2, 3, 2, 0}});
}

TEST(RunLength, FourBitsAlternateTheirTwoColours) {
  Header header = With(40, 2, 4, 2);
  header.width = 8;
  header.palette = RunPalette;
  header.coloursUsed = 4;
  const Bytes stream = {
      5, 0x12,              // 1 2 1 2 1
      0, 3,    0x31, 0x20,  // a stretch: 3 1 2
      0, 0,                 // end of the row
      2, 0x33, 0,    1,     // 3 3, and the end
  };
  PixelGrid picture;
  std::string problem;
  const Bytes file = Write(header, stream);
  ASSERT_TRUE(DecodeBmp(file.data(), file.size(), picture, problem)) << problem;
  ExpectIndices(picture, {{3, 3, 0, 0, 0, 0, 0, 0}, {1, 2, 1, 2, 1, 3, 1, 2}});
}

// A file's picture by both roads that the game has: decoded from memory,
// and read from a file, whose run-length bytes come a piece at a time. Both
// must give the same answer.
bool DecodeBothWays(const Bytes& file, PixelGrid& picture, std::string& problem) {
  const std::filesystem::path directory = testing_support::MakeTemporaryDirectory("bmp");
  const std::string name = (directory / "picture.bmp").string();
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  PixelGrid fromFile;
  std::string fileProblem;
  const bool read = ReadBmpFile(name.c_str(), fromFile, fileProblem);
  std::filesystem::remove_all(directory);
  const bool decoded = DecodeBmp(file.data(), file.size(), picture, problem);
  EXPECT_EQ(read, decoded) << fileProblem << " / " << problem;
  EXPECT_EQ(fileProblem, problem);
  EXPECT_TRUE(fromFile.width == picture.width && fromFile.height == picture.height && fromFile.pixels == picture.pixels)
      << "the file and the same bytes in memory gave different pictures";
  return decoded;
}

// A 640 x 39 picture, the status bar's size, run-length encoded at 8 or 4
// bits, whose runs are given as (count, colour) pairs and escapes.
Header StatusBarRuns(std::uint32_t bits) {
  Header header = With(40, 39, bits, bits == 8 ? 1 : 2);
  header.width = 640;
  header.palette = RunPalette;
  header.palette.resize(std::size_t{1} << bits, RGB(99, 99, 99));
  return header;
}

// A run of `count` pixels of palette index `index`, in pieces of at most
// 255.
void AddRun(Bytes& stream, int count, unsigned index, std::uint32_t bits) {
  for (; count > 0; count -= 255) {
    stream.push_back(static_cast<unsigned char>(count < 255 ? count : 255));
    stream.push_back(static_cast<unsigned char>(bits == 8 ? index : index << 4 | index));
  }
}

class RunLengthEnds : public ::testing::TestWithParam<std::uint32_t> {};

// The end of the picture after two of its 39 rows: the other 37 keep
// colour 0. Its 1094 bytes (at 8 bits) are far fewer than its pixels.
TEST_P(RunLengthEnds, AnEarlyEndLeavesTheRestAtColourZero) {
  const std::uint32_t bits = GetParam();
  Bytes stream;
  AddRun(stream, 640, 1, bits);
  stream.insert(stream.end(), {0, 0});  // the end of the bottom row
  AddRun(stream, 640, 2, bits);
  stream.insert(stream.end(), {0, 1});  // the end of the picture
  const Bytes file = Write(StatusBarRuns(bits), stream);
  if (bits == 8) {
    EXPECT_EQ(file.size(), 1094u);
  }
  PixelGrid picture;
  std::string problem;
  ASSERT_TRUE(DecodeBothWays(file, picture, problem)) << problem;
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 39);
  for (int y = 0; y < 39; ++y) {
    const COLORREF expected = RunPalette[y == 38 ? 1 : y == 37 ? 2 : 0];
    for (int x = 0; x < 640; ++x) ASSERT_EQ(picture.At(x, y), expected) << x << "," << y;
  }
}

// A jump of 100 pixels right and 20 rows up between two runs: the pixels
// it passes over keep colour 0.
TEST_P(RunLengthEnds, AJumpLeavesWhatItSkipsAtColourZero) {
  const std::uint32_t bits = GetParam();
  Bytes stream;
  AddRun(stream, 10, 1, bits);
  stream.insert(stream.end(), {0, 2, 100, 20});
  AddRun(stream, 5, 3, bits);
  stream.insert(stream.end(), {0, 1});
  PixelGrid picture;
  std::string problem;
  ASSERT_TRUE(DecodeBothWays(Write(StatusBarRuns(bits), stream), picture, problem)) << problem;
  for (int y = 0; y < 39; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t index = y == 38 && x < 10 ? 1 : y == 18 && x >= 110 && x < 115 ? 3 : 0;
      ASSERT_EQ(picture.At(x, y), RunPalette[index]) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EightAndFourBits, RunLengthEnds, ::testing::Values(8u, 4u),
                         [](const auto& info) { return info.param == 8 ? "Eight" : "Four"; });

// Rows of odd stretches and runs, long enough that the file is read in
// several pieces, with stretches across their seams.
TEST(RunLength, ALongPictureReadInPiecesIsTheSameAsInMemory) {
  constexpr int Rows = 100, Stretch = 251, Stretches = 3, Tail = 247;
  Header header = With(40, Rows, 8, 1);
  header.width = Stretches * Stretch + Tail;
  for (unsigned i = 0; i < 256; ++i) header.palette.push_back(RGB(i, 255 - i, i / 2));
  const auto stretchIndex = [](int row, int i) { return static_cast<unsigned>(row * 7 + i) % 251; };
  Bytes stream;
  for (int row = 0; row < Rows; ++row) {
    for (int s = 0; s < Stretches; ++s) {
      stream.insert(stream.end(), {0, Stretch});
      for (int i = 0; i < Stretch; ++i)
        stream.push_back(static_cast<unsigned char>(stretchIndex(row, s * Stretch + i)));
      stream.push_back(0);  // to a whole word
    }
    stream.insert(stream.end(), {Tail, static_cast<unsigned char>(255 - row), 0, 0});
  }
  ASSERT_GT(stream.size(), std::size_t{64 * 1024});
  PixelGrid picture;
  std::string problem;
  ASSERT_TRUE(DecodeBothWays(Write(header, stream), picture, problem)) << problem;
  for (int row = 0; row < Rows; ++row) {
    const int y = Rows - 1 - row;
    for (int x = 0; x < Stretches * Stretch; ++x) ASSERT_EQ(picture.At(x, y), header.palette[stretchIndex(row, x)]);
    for (int x = Stretches * Stretch; x < header.width; ++x) ASSERT_EQ(picture.At(x, y), header.palette[255 - row]);
  }
}

// A file of a million bytes whose runs all go beyond the right edge and
// never end a row: no more of it is taken than a picture of its size could
// need, and it is refused.
TEST(RunLength, RunsThatNeverEndARowAreReadNoFurtherThanAPicturesWorth) {
  Header header = With(40, 2, 8, 1);
  header.width = 4;
  header.palette = RunPalette;
  Bytes stream;
  for (int i = 0; i < 500000; ++i) stream.insert(stream.end(), {255, 1});
  PixelGrid picture;
  std::string problem;
  EXPECT_FALSE(DecodeBothWays(Write(header, stream), picture, problem));
  EXPECT_EQ(problem, "is not a bitmap: the file ends before its pixels do");
}

// A header of `infoBytes` bytes claiming `width` x `height` at `bits`, with
// `pixelBytes` zero bytes after it.
Bytes Claiming(std::int32_t width, std::int32_t height, std::uint32_t bits, std::size_t pixelBytes,
               std::uint32_t compression = 0, std::uint32_t infoBytes = 40) {
  Header header;
  header.infoBytes = infoBytes;
  header.width = width;
  header.height = height;
  header.bits = bits;
  header.compression = compression;
  if (bits <= 8) header.palette = Colours(1u << bits, 0);
  if (compression == 3) header.masks = {0xF800, 0x07E0, 0x001F};
  return Write(header, Bytes(pixelBytes, 0));
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes Changed(Bytes bytes, std::size_t at, std::uint32_t value, int count) {
  Put(bytes, at, value, count);
  return bytes;
}

struct Refusal {
  const char* name;
  Bytes file;
  const char* problem;  // the start of it
};

const Bytes Small = Claiming(4, 2, 24, 24);

const Refusal Refusals[] = {
    {"Empty", {}, "is not a bitmap: the file is empty"},
    {"NoMagic", {'G', 'I', 'F', '8', '9', 'a'}, "is not a bitmap: it does not begin with \"BM\""},
    {"CutInTheFileHeader", Cut(Small, 16), "is not a bitmap: the file ends inside its header"},
    {"CutInTheHeader", Cut(Small, 40), "is not a bitmap: the file ends inside its header"},
    {"UnknownHeader", Changed(Small, 14, 64, 4), "is not a bitmap: its header of 64 bytes is of no known kind"},
    {"NoWidth", Changed(Small, 18, 0, 4), "is not a bitmap: its width is 0"},
    {"NegativeWidth", Changed(Small, 18, 0xFFFFFFFF, 4), "is not a bitmap: its width is -1"},
    {"NoHeight", Changed(Small, 22, 0, 4), "is not a bitmap: its height is 0"},
    {"LowestHeight", Changed(Small, 22, 0x80000000, 4), "is not a bitmap: its header claims 4 x 2147483648 pixels"},
    {"OddDepth", Changed(Small, 28, 7, 2), "is not a bitmap: 7 bits a pixel is no depth"},
    {"RunLengthOfTheWrongDepth", Changed(Small, 30, 1, 4), "is not a bitmap: 24 bits a pixel do not go"},
    {"RunLengthTopDown", Changed(Claiming(4, 2, 8, 4, 1), 22, 0xFFFFFFFE, 4),
     "is not a bitmap: a run-length encoded picture is never top-down"},
    {"BitFieldsOfTwentyFourBits", Changed(Small, 30, 3, 4),
     "is not a bitmap: 24 bits a pixel do not go with bit fields"},
    {"Jpeg", Changed(Small, 30, 4, 4), "is not a bitmap: it holds a JPEG picture"},
    {"UnknownCompression", Changed(Small, 30, 9, 4), "is not a bitmap: its compression 9 is of no known kind"},
    {"MaskWithAGap", Changed(Claiming(4, 2, 16, 16, 3), 54, 0xF00F, 4),
     "is not a bitmap: its bit field 0000F00F is no mask 16-bit pixels can have"},
    {"MaskBeyondSixteenBits", Changed(Claiming(4, 2, 16, 16, 3), 58, 0x1F0000, 4),
     "is not a bitmap: its bit field 001F0000 is no mask"},
    {"CutInThePalette", Cut(Claiming(4, 2, 8, 8), 100), "is not a bitmap: the file ends inside its palette"},
    {"PixelsBeyondTheEnd", Changed(Small, 10, 1000, 4), "is not a bitmap: its pixels would start beyond its end"},
    {"CutInThePixels", Cut(Small, Small.size() - 1),
     "is not a bitmap: its header claims 4 x 2 pixels, more than its 77 bytes hold"},
    // 180 bytes whose header asks for 16 GB of pixels.
    {"SixteenGigabytesIn180Bytes", Claiming(65536, 65536, 32, 42, 0, 124),
     "is not a bitmap: its header claims 65536 x 65536 pixels, more than its 180 bytes hold"},
    {"RunsCutShort", Claiming(4, 2, 8, 2, 1), "is not a bitmap: the file ends before its pixels do"},
    // The file holds them, but the game does not take them.
    {"MorePixelsThanAPictureMayHave", Claiming(4097, 2048, 1, 516 * 2048),
     "is too large: its header claims 4097 x 2048 pixels, more than the 8388608 that a picture may have"},
    // Run-length pictures of a few bytes may claim any size: what a picture
    // may have still bounds them.
    {"RunsForMorePixelsThanAPictureMayHave", Claiming(4097, 2048, 8, 2, 1),
     "is too large: its header claims 4097 x 2048 pixels, more than the 8388608 that a picture may have"},
    {"FourBitRunsForMorePixelsThanAPictureMayHave", Claiming(65535, 65535, 4, 2, 2),
     "is too large: its header claims 65535 x 65535 pixels"},
};

class BmpRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(BmpRefusals, TellWhyAndMakeNoPicture) {
  PixelGrid picture;
  std::string problem;
  const Bytes& file = GetParam().file;
  EXPECT_FALSE(DecodeBmp(file.data(), file.size(), picture, problem));
  EXPECT_EQ(problem.substr(0, std::string(GetParam().problem).size()), GetParam().problem) << problem;
  EXPECT_TRUE(picture.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Each, BmpRefusals, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest picture there may be, in 1,080 bytes: its end at once.
TEST(LargePictures, ARunLengthPictureMayClaimAllThatAPictureMayHave) {
  Bytes file = Claiming(4096, 2048, 8, 2, 1);
  Put(file, file.size() - 2, 0x0100, 2);
  PixelGrid picture;
  std::string problem;
  ASSERT_TRUE(DecodeBmp(file.data(), file.size(), picture, problem)) << problem;
  ASSERT_EQ(picture.width, 4096);
  ASSERT_EQ(picture.height, 2048);
  EXPECT_EQ(picture.At(4095, 0), RGB(0, 0, 0));
}

TEST(LargePictures, LoadWhateverTheirSideWithinWhatAPictureMayHave) {
  for (const auto& [width, height] : {std::pair{2100, 2100}, std::pair{4096, 2048}, std::pair{8388608, 1}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    Bytes file = Claiming(width, height, 1, static_cast<std::size_t>((width + 31) / 32 * 4) * height);
    Put(file, 58, 0x00FFFFFF, 4);  // colour 1 white
    file[62] = 0x80;               // the first pixel of the bottom row in colour 1
    PixelGrid picture;
    std::string problem;
    ASSERT_TRUE(DecodeBmp(file.data(), file.size(), picture, problem)) << problem;
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    EXPECT_EQ(picture.At(0, height - 1), RGB(255, 255, 255));
    EXPECT_EQ(picture.At(1, height - 1), RGB(0, 0, 0));
  }
}

}  // namespace
