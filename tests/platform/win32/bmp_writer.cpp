/*
 * Builds BMP files in memory from a grid of exact colours and writes them to disk. BmpBytes sizes
 * the whole file first, fills in the headers, then the masks or the colour table, then the pixel
 * rows. A run-length file is first laid out as a plain 8-bit one; its rows are then encoded, put
 * in their own place, and the header fields that depend on them written again.
 */
#include "tests/platform/win32/bmp_writer.h"

#include <algorithm>
#include <fstream>

namespace testing_bmp {

namespace {

// Writes the low `count` bytes of the value, lowest first, whatever the host's byte order: the
// value 40 in 4 bytes becomes 40, 0, 0, 0. The vector does not grow, so the range must already lie
// inside it.
void Put(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

int BitsOf(Layout layout) {
  switch (layout) {
    case Layout::Palette1:
      return 1;
    case Layout::Palette4:
      return 4;
    case Layout::Palette8:
    case Layout::RunLength8:
      return 8;
    case Layout::Rgb555:
    case Layout::Rgb565:
      return 16;
    case Layout::Rgb888:
      return 24;
    case Layout::Rgbx8888:
      return 32;
  }
  // Reached only by a value that is none of the enumerators.
  return 0;
}

}  // namespace

std::vector<unsigned char> BmpBytes(const platform::PixelGrid& picture, Layout layout) {
  const int bits = BitsOf(layout);
  const long width = picture.width;
  const long height = picture.height;
  std::vector<platform::COLORREF> table;
  if (bits <= 8) {
    // The table holds each colour once, in order of first appearance. A pixel's index is its
    // colour's place here, so the picture must not have more colours than the depth can count.
    for (platform::COLORREF colour : picture.pixels)
      if (std::find(table.begin(), table.end(), colour) == table.end()) table.push_back(colour);
    // Filled up with black to the full 2, 16 or 256 entries, because the header's count of used
    // colours stays 0, which means a full table.
    table.resize(std::size_t{1} << bits, 0);
  }
  const bool masks = layout == Layout::Rgb565;
  const std::size_t headers = 14 + 40 + (masks ? 12 : 0) + table.size() * 4;
  // Rows are padded to a multiple of 4 bytes. 13 pixels of 24 bits are 312 bits: (312 + 31) / 32 =
  // 10, times 4 gives 40 bytes for 39 of pixels.
  const long rowBytes = (width * bits + 31) / 32 * 4;
  std::vector<unsigned char> bytes(headers + static_cast<std::size_t>(rowBytes * height), 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  Put(bytes, 10, static_cast<std::uint32_t>(headers), 4);
  Put(bytes, 14, 40, 4);
  Put(bytes, 18, static_cast<std::uint32_t>(width), 4);
  Put(bytes, 22, static_cast<std::uint32_t>(height), 4);
  Put(bytes, 26, 1, 2);
  Put(bytes, 28, static_cast<std::uint32_t>(bits), 2);
  Put(bytes, 30, masks ? 3 : 0, 4);  // BI_BITFIELDS or BI_RGB
  Put(bytes, 34, static_cast<std::uint32_t>(rowBytes * height), 4);
  if (masks) {
    Put(bytes, 54, 0xF800, 4);
    Put(bytes, 58, 0x07E0, 4);
    Put(bytes, 62, 0x001F, 4);
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::size_t at = 14 + 40 + i * 4;
    // A COLORREF has red in its lowest byte, while a table entry goes blue, green, red and a byte
    // left at 0.
    bytes[at] = static_cast<unsigned char>(table[i] >> 16);
    bytes[at + 1] = static_cast<unsigned char>(table[i] >> 8);
    bytes[at + 2] = static_cast<unsigned char>(table[i]);
  }
  for (long y = 0; y < height; ++y) {
    // Rows lie bottom-up.
    unsigned char* row = bytes.data() + headers + (height - 1 - y) * rowBytes;
    for (long x = 0; x < width; ++x) {
      const platform::COLORREF colour = picture.At(static_cast<int>(x), static_cast<int>(y));
      const std::uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = colour >> 16;
      if (bits <= 8) {
        const auto index = static_cast<unsigned>(std::find(table.begin(), table.end(), colour) - table.begin());
        const long bit = x * bits;
        // The leftmost pixel takes the highest bits of its byte. At 4 bits, pixel 0 is shifted by
        // 4 and pixel 1 by 0; at 1 bit, pixel 10 lands in byte 1, shifted by 5. The OR relies on
        // the bytes starting at 0.
        row[bit / 8] |= static_cast<unsigned char>(index << (8 - bits - bit % 8));
      } else if (bits == 16) {
        // Each channel drops its low bits. RGB(132, 255, 0) as 565 gives 16, 63 and 0, packed as
        // 0x87E0.
        const std::uint32_t pixel = layout == Layout::Rgb565 ? (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3
                                                             : (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
        row[2 * x] = static_cast<unsigned char>(pixel);
        row[2 * x + 1] = static_cast<unsigned char>(pixel >> 8);
      } else {
        // At 32 bits the step is 4 and the fourth byte stays 0.
        const long at = x * (bits / 8);
        row[at] = static_cast<unsigned char>(blue);
        row[at + 1] = static_cast<unsigned char>(green);
        row[at + 2] = static_cast<unsigned char>(red);
      }
    }
  }
  if (layout == Layout::RunLength8) {
    // Each row as runs of one pixel, then the end of the row; the end of
    // the picture after the last.
    std::vector<unsigned char> runs;
    // Counting y down visits the rows in the order in which they lie in the file.
    for (long y = height - 1; y >= 0; --y) {
      const unsigned char* row = bytes.data() + headers + (height - 1 - y) * rowBytes;
      for (long x = 0; x < width; ++x) runs.insert(runs.end(), {1, row[x]});
      runs.insert(runs.end(), {0, 0});
    }
    // The final pair 0, 0 becomes 0, 1, so the picture needs at least one row. A single row of
    // indices a and b is encoded as 1, a, 1, b, 0, 1.
    runs.back() = 1;  // the last end of row becomes the end of the picture
    bytes.resize(headers);
    bytes.insert(bytes.end(), runs.begin(), runs.end());
    // The runs differ in length from the padded rows, so both sizes are written anew; the offset
    // of the pixels still holds, since the headers did not change.
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    Put(bytes, 30, 1, 4);  // BI_RLE8
    Put(bytes, 34, static_cast<std::uint32_t>(runs.size()), 4);
  }
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  // Binary mode keeps Windows from turning a byte 10 into 13, 10. The temporary stream closes at
  // the end of the statement, so the file can be opened as soon as this returns.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_bmp
