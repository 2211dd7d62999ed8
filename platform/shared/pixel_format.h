// Pixels in a format given by bit masks, as a display reports the format of
// its surfaces and a bitmap the format of its pixels: how an exact colour is
// packed into such a pixel, and how a pixel widens back into a colour.
//
// The canvases keep exact colours apart from the screen; these are the two
// directions in which a back end with real surfaces and real bitmaps moves
// between the canvases and raw memory.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace platform {

// The two layouts of 16-bit pixels that displays have: the display mode's
// RGB565 (five bits of red, six of green, five of blue) and RGB555, the one a
// 16-bit BMP file has when it gives no masks.
struct ChannelMasks {
  std::uint32_t red;
  std::uint32_t green;
  std::uint32_t blue;
};
inline constexpr ChannelMasks Rgb565Masks{0xF800, 0x07E0, 0x001F};
inline constexpr ChannelMasks Rgb555Masks{0x7C00, 0x03E0, 0x001F};

// The RGB565 value of a colour, as the screen and locked memory hold it, and
// the colour that such a value shows (each channel's top bits repeated into
// its low bits, so black stays black and white stays white).
constexpr std::uint16_t Rgb565FromColor(COLORREF colour) {
  return static_cast<std::uint16_t>(((colour & 0xF8u) << 8) | ((colour & 0xFC00u) >> 5) | ((colour & 0xF80000u) >> 19));
}
constexpr COLORREF ColorFromRgb565(std::uint16_t value) {
  const std::uint32_t red = (value >> 11) & 0x1F;
  const std::uint32_t green = (value >> 5) & 0x3F;
  const std::uint32_t blue = value & 0x1F;
  return RGB(static_cast<std::uint8_t>((red << 3) | (red >> 2)), static_cast<std::uint8_t>((green << 2) | (green >> 4)),
             static_cast<std::uint8_t>((blue << 3) | (blue >> 2)));
}

// One channel of a pixel: its bits lie under `mask`, the lowest at `shift`.
struct PixelChannel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

struct PixelFormat {
  int bitCount = 0;  // 16, 24 or 32
  PixelChannel red;
  PixelChannel green;
  PixelChannel blue;

  int BytesPerPixel() const { return bitCount / 8; }
};

// The channel of pixels of `bitCount` bits whose bits lie under `mask`.
// False, and no channel, when the mask is empty, not one run of bits, or
// beyond the bit count.
bool PixelChannelFromMask(std::uint32_t mask, int bitCount, PixelChannel* channel);

// The format of pixels of `bitCount` bits whose channels lie under the three
// masks. False, and no format, when there is none: a bit count other than
// 16, 24 or 32, a mask that is empty, not one run of bits, beyond the bit
// count, or overlapping another.
bool PixelFormatFromMasks(int bitCount, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                          PixelFormat* format);

// A channel of `bits` bits widened to 8 by repeating its bits downwards, so
// that the darkest stays black and the brightest full.
std::uint8_t WidenedChannel(std::uint32_t value, int bits);

// The pixel value of a colour: each channel keeps its top bits.
std::uint32_t PackColor(const PixelFormat& format, COLORREF colour);

// The colour that a pixel value shows, its channels widened.
COLORREF UnpackPixel(const PixelFormat& format, std::uint32_t pixel);

// The pixel at `at` in memory, little-endian, of the format's width; and the
// same for writing.
std::uint32_t ReadPixel(const unsigned char* at, int bytesPerPixel);
void WritePixel(unsigned char* at, int bytesPerPixel, std::uint32_t pixel);

// The whole grid packed into memory whose rows lie `pitch` bytes apart and
// hold at least the grid's width of pixels.
void PackGrid(const PixelGrid& grid, const PixelFormat& format, unsigned char* memory, long pitch);

// Memory laid out as PackGrid writes it, read back into the grid: every
// pixel whose memory no longer holds the packed value of the grid's colour
// takes the colour that the memory shows; the others keep their exact
// colours. Returns the pixels changed.
long ReconcileGrid(PixelGrid& grid, const PixelFormat& format, const unsigned char* memory, long pitch);

}  // namespace platform
