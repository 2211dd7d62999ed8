// Exact colours packed into the pixel formats of real surfaces and bitmaps,
// and pixels widened back: 16 bits as 565 and as 555, 24 and 32 bits.
#include "platform/shared/pixel_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::COLORREF;
using platform::PixelFormat;
using platform::PixelGrid;
using platform::RGB;

PixelFormat FormatOf(int bitCount, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  PixelFormat format;
  EXPECT_TRUE(platform::PixelFormatFromMasks(bitCount, red, green, blue, &format));
  return format;
}

const PixelFormat Rgb565 = FormatOf(16, 0xF800, 0x07E0, 0x001F);
const PixelFormat Rgb555 = FormatOf(16, 0x7C00, 0x03E0, 0x001F);
const PixelFormat Rgb888 = FormatOf(24, 0xFF0000, 0x00FF00, 0x0000FF);
const PixelFormat Bgrx8888 = FormatOf(32, 0x000000FF, 0x0000FF00, 0x00FF0000);

struct Packing {
  const char* format;
  const PixelFormat* pixels;
  COLORREF colour;
  std::uint32_t pixel;  // what the colour packs into
  COLORREF shown;       // what that pixel shows
};

// The palette's colours that the collision test reads back, and the grey
// that a 16-bit screen rounds: each channel keeps its top bits and widens
// by repeating them.
const Packing Packings[] = {
    {"565", &Rgb565, RGB(0, 0, 0), 0x0000, RGB(0, 0, 0)},
    {"565", &Rgb565, RGB(255, 255, 255), 0xFFFF, RGB(255, 255, 255)},
    {"565", &Rgb565, RGB(0, 0, 255), 0x001F, RGB(0, 0, 255)},
    {"565", &Rgb565, RGB(0, 255, 0), 0x07E0, RGB(0, 255, 0)},
    {"565", &Rgb565, RGB(128, 128, 128), 0x8410, RGB(132, 130, 132)},
    {"565", &Rgb565, RGB(255, 231, 52), 0xFF26, RGB(255, 231, 49)},
    {"555", &Rgb555, RGB(255, 255, 255), 0x7FFF, RGB(255, 255, 255)},
    {"555", &Rgb555, RGB(0, 255, 0), 0x03E0, RGB(0, 255, 0)},
    {"555", &Rgb555, RGB(128, 128, 128), 0x4210, RGB(132, 132, 132)},
    {"555", &Rgb555, RGB(255, 0, 0), 0x7C00, RGB(255, 0, 0)},
    {"888", &Rgb888, RGB(1, 2, 3), 0x010203, RGB(1, 2, 3)},
    {"8888", &Bgrx8888, RGB(1, 2, 3), 0x030201, RGB(1, 2, 3)},
};

TEST(PixelFormat, PacksEachChannelsTopBitsAndWidensByRepeatingThem) {
  for (const Packing& packing : Packings) {
    SCOPED_TRACE(packing.format);
    EXPECT_EQ(platform::PackColor(*packing.pixels, packing.colour), packing.pixel) << std::hex << packing.colour;
    EXPECT_EQ(platform::UnpackPixel(*packing.pixels, packing.pixel), packing.shown) << std::hex << packing.pixel;
  }
}

TEST(PixelFormat, EverySixteenBitPixelSurvivesTheWayToAColourAndBack) {
  for (const PixelFormat* format : {&Rgb565, &Rgb555}) {
    const std::uint32_t used = format->red.mask | format->green.mask | format->blue.mask;
    for (std::uint32_t pixel = 0; pixel <= 0xFFFF; ++pixel) {
      if ((pixel & ~used) != 0) continue;
      ASSERT_EQ(platform::PackColor(*format, platform::UnpackPixel(*format, pixel)), pixel) << std::hex << pixel;
    }
  }
}

TEST(PixelFormat, OnlyRgbFormatsOfWholeBytesWithSeparateRunsOfBits) {
  struct Masks {
    int bitCount;
    std::uint32_t red, green, blue;
  };
  const Masks refused[] = {
      {8, 0xE0, 0x1C, 0x03},                  // a palette's depth
      {16, 0xF800, 0x07E0, 0x0000},           // no blue
      {16, 0xF800, 0x0FE0, 0x001F},           // red and green overlap
      {16, 0xF000, 0x07E0, 0x001F | 0x0800},  // blue in two runs
      {16, 0x1F0000, 0x07E0, 0x001F},         // red beyond 16 bits
  };
  for (const Masks& masks : refused) {
    PixelFormat format;
    EXPECT_FALSE(platform::PixelFormatFromMasks(masks.bitCount, masks.red, masks.green, masks.blue, &format))
        << masks.bitCount << " " << std::hex << masks.red << " " << masks.green << " " << masks.blue;
  }
}

// Memory as a locked surface gives it: rows further apart than the picture
// is wide, the gap filled with a byte that nothing writes.
struct LockedMemory {
  LockedMemory(long width, long height, int bytesPerPixel)
      : pitch(width * bytesPerPixel + 6), bytes(static_cast<std::size_t>(pitch * height), 0xA5) {}
  long pitch;
  std::vector<unsigned char> bytes;
};

TEST(PixelFormat, APictureIsPackedRowByRowAndTheGapsBetweenRowsAreLeftAlone) {
  PixelGrid picture(3, 2);
  const COLORREF colours[] = {RGB(0, 0, 255),     RGB(128, 128, 128), RGB(0, 255, 0),
                              RGB(255, 255, 255), RGB(0, 0, 0),       RGB(255, 231, 52)};
  for (int i = 0; i < 6; ++i) picture.pixels[static_cast<std::size_t>(i)] = colours[i];

  for (const PixelFormat* format : {&Rgb565, &Rgb555, &Rgb888, &Bgrx8888}) {
    SCOPED_TRACE(format->bitCount);
    const int bytes = format->BytesPerPixel();
    LockedMemory memory(3, 2, bytes);
    platform::PackGrid(picture, *format, memory.bytes.data(), memory.pitch);
    for (int y = 0; y < 2; ++y) {
      const unsigned char* row = memory.bytes.data() + y * memory.pitch;
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(platform::ReadPixel(row + x * bytes, bytes), platform::PackColor(*format, picture.At(x, y)));
      for (long gap = 3 * bytes; gap < memory.pitch; ++gap) EXPECT_EQ(row[gap], 0xA5);
    }
  }
}

TEST(PixelFormat, ReadingMemoryBackKeepsTheExactColoursOfPixelsThatMemoryStillHolds) {
  // The fault this guards against: a picture read back from a 16-bit
  // surface has a wall's 0x808080 as 0x848284, which the snake's collision
  // test does not know.
  PixelGrid picture(2, 2, RGB(128, 128, 128));
  LockedMemory memory(2, 2, 2);
  platform::PackGrid(picture, Rgb565, memory.bytes.data(), memory.pitch);
  // Something else writes one pixel of the memory: pure green.
  platform::WritePixel(memory.bytes.data() + memory.pitch + 2, 2, 0x07E0);

  EXPECT_EQ(platform::ReconcileGrid(picture, Rgb565, memory.bytes.data(), memory.pitch), 1);
  EXPECT_EQ(picture.At(0, 0), RGB(128, 128, 128));
  EXPECT_EQ(picture.At(1, 0), RGB(128, 128, 128));
  EXPECT_EQ(picture.At(0, 1), RGB(128, 128, 128));
  EXPECT_EQ(picture.At(1, 1), RGB(0, 255, 0));
}

}  // namespace
