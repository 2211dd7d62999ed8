#include "platform/shared/pixel_format.h"

#include <bit>

namespace platform {

namespace {

std::uint32_t PackChannel(const PixelChannel& channel, std::uint8_t value) {
  std::uint32_t packed = 0;
  if (channel.bits <= 8) {
    packed = static_cast<std::uint32_t>(value) >> (8 - channel.bits);
  } else {
    // A channel wider than 8 bits: the 8 bits widen to it as narrower
    // channels widen to 8.
    for (int filled = 0; filled < channel.bits; filled += 8) {
      const int room = channel.bits - filled - 8;
      packed |= room >= 0 ? static_cast<std::uint32_t>(value) << room : static_cast<std::uint32_t>(value) >> -room;
    }
  }
  return (packed << channel.shift) & channel.mask;
}

std::uint8_t UnpackChannel(const PixelChannel& channel, std::uint32_t pixel) {
  return WidenedChannel((pixel & channel.mask) >> channel.shift, channel.bits);
}

// 16-bit rows whose channels keep their top bits: each drops `Drop` bits
// and moves to `At`.
template <unsigned RedDrop, unsigned RedAt, unsigned GreenDrop, unsigned GreenAt, unsigned BlueDrop, unsigned BlueAt>
void PackRows16(const PixelGrid& grid, unsigned char* memory, long pitch) {
  for (long y = 0; y < grid.height; ++y) {
    unsigned char* row = memory + y * pitch;
    const COLORREF* colours = &grid.pixels[static_cast<std::size_t>(y * grid.width)];
    for (long x = 0; x < grid.width; ++x) {
      const COLORREF colour = colours[x];
      const std::uint32_t pixel = ((colour & 0xFFu) >> RedDrop) << RedAt |
                                  ((colour >> 8 & 0xFFu) >> GreenDrop) << GreenAt |
                                  ((colour >> 16 & 0xFFu) >> BlueDrop) << BlueAt;
      row[2 * x] = static_cast<unsigned char>(pixel);
      row[2 * x + 1] = static_cast<unsigned char>(pixel >> 8);
    }
  }
}

}  // namespace

bool PixelChannelFromMask(std::uint32_t mask, int bitCount, PixelChannel* channel) {
  if (mask == 0) return false;
  if (bitCount < 32 && (mask >> bitCount) != 0) return false;
  const int shift = std::countr_zero(mask);
  const std::uint32_t run = mask >> shift;
  // One run of bits: adding one to it carries through all of them.
  if ((run & (run + 1)) != 0) return false;
  channel->mask = mask;
  channel->shift = shift;
  channel->bits = std::popcount(mask);
  return true;
}

bool PixelFormatFromMasks(int bitCount, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                          PixelFormat* format) {
  if (bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
  if ((redMask & greenMask) != 0 || (redMask & blueMask) != 0 || (greenMask & blueMask) != 0) {
    return false;
  }
  PixelFormat made;
  made.bitCount = bitCount;
  if (!PixelChannelFromMask(redMask, bitCount, &made.red) || !PixelChannelFromMask(greenMask, bitCount, &made.green) ||
      !PixelChannelFromMask(blueMask, bitCount, &made.blue)) {
    return false;
  }
  *format = made;
  return true;
}

std::uint8_t WidenedChannel(std::uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
  unsigned widened = 0;
  for (int filled = 0; filled < 8; filled += bits) widened |= (value << (8 - bits)) >> filled;
  return static_cast<std::uint8_t>(widened);
}

std::uint32_t PackColor(const PixelFormat& format, COLORREF colour) {
  return PackChannel(format.red, static_cast<std::uint8_t>(colour)) |
         PackChannel(format.green, static_cast<std::uint8_t>(colour >> 8)) |
         PackChannel(format.blue, static_cast<std::uint8_t>(colour >> 16));
}

COLORREF UnpackPixel(const PixelFormat& format, std::uint32_t pixel) {
  return RGB(UnpackChannel(format.red, pixel), UnpackChannel(format.green, pixel), UnpackChannel(format.blue, pixel));
}

std::uint32_t ReadPixel(const unsigned char* at, int bytesPerPixel) {
  std::uint32_t pixel = 0;
  for (int i = bytesPerPixel - 1; i >= 0; --i) pixel = (pixel << 8) | at[i];
  return pixel;
}

void WritePixel(unsigned char* at, int bytesPerPixel, std::uint32_t pixel) {
  for (int i = 0; i < bytesPerPixel; ++i) at[i] = static_cast<unsigned char>(pixel >> (8 * i));
}

void PackGrid(const PixelGrid& grid, const PixelFormat& format, unsigned char* memory, long pitch) {
  const int bytes = format.BytesPerPixel();
  const bool narrow = format.red.bits <= 8 && format.green.bits <= 8 && format.blue.bits <= 8;
  if (bytes == 2 && narrow) {
    // The display mode's depth, and the whole picture goes through here in
    // every frame. The two layouts that 16-bit displays have get shifts
    // known to the compiler, which then widens the loop.
    const auto is = [&](const ChannelMasks& masks) {
      return format.red.mask == masks.red && format.green.mask == masks.green && format.blue.mask == masks.blue;
    };
    if (is(Rgb565Masks)) return PackRows16<3, 11, 2, 5, 3, 0>(grid, memory, pitch);
    if (is(Rgb555Masks)) return PackRows16<3, 10, 3, 5, 3, 0>(grid, memory, pitch);
  }
  for (long y = 0; y < grid.height; ++y) {
    unsigned char* row = memory + y * pitch;
    const COLORREF* colours = &grid.pixels[static_cast<std::size_t>(y * grid.width)];
    for (long x = 0; x < grid.width; ++x) WritePixel(row + x * bytes, bytes, PackColor(format, colours[x]));
  }
}

long ReconcileGrid(PixelGrid& grid, const PixelFormat& format, const unsigned char* memory, long pitch) {
  const int bytes = format.BytesPerPixel();
  const std::uint32_t used = format.red.mask | format.green.mask | format.blue.mask;
  long changed = 0;
  for (long y = 0; y < grid.height; ++y) {
    const unsigned char* row = memory + y * pitch;
    for (long x = 0; x < grid.width; ++x) {
      const std::uint32_t pixel = ReadPixel(row + x * bytes, bytes) & used;
      COLORREF& colour = grid.pixels[static_cast<std::size_t>(y * grid.width + x)];
      if (PackColor(format, colour) == pixel) continue;
      colour = UnpackPixel(format, pixel);
      grid.MarkChanged(static_cast<int>(x), static_cast<int>(y));
      ++changed;
    }
  }
  return changed;
}

}  // namespace platform
