// BMP files of every kind that the system's LoadImageA reads, written from
// exact colours: the pictures of the Windows back end's bitmap tests.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace testing_bmp {

enum class Layout {
  Palette1,    // 1 bit, a colour table
  Palette4,    // 4 bits, a colour table
  Palette8,    // 8 bits, a colour table
  RunLength8,  // 8 bits, a colour table, run-length encoded
  Rgb555,      // 16 bits, no masks given: 5 bits a channel
  Rgb565,      // 16 bits with masks: 5, 6 and 5 bits
  Rgb888,      // 24 bits
  Rgbx8888,    // 32 bits, no masks given
};

// The file's bytes. A picture with a colour table holds at most as many
// colours as the depth offers.
std::vector<unsigned char> BmpBytes(const platform::PixelGrid& picture, Layout layout);

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace testing_bmp
