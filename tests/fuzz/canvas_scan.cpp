#include "canvas_scan.h"

#include <algorithm>

void FillCanvas(platform::PixelGrid& grid, platform::COLORREF colour) {
  std::fill(grid.pixels.begin(), grid.pixels.end(), colour);
}

long FirstForeignPixel(const platform::PixelGrid& grid, platform::COLORREF a, platform::COLORREF b,
                       platform::COLORREF c) {
  const platform::COLORREF* pixels = grid.pixels.data();
  const std::size_t count = grid.pixels.size();
  // Scanned in blocks without early exit, so that the compiler can keep the
  // comparisons in vector registers; the exact place is looked up only on a find.
  constexpr std::size_t Block = 256;
  for (std::size_t start = 0; start < count; start += Block) {
    const std::size_t end = std::min(count, start + Block);
    bool foreign = false;
    for (std::size_t i = start; i < end; ++i) foreign |= pixels[i] != a && pixels[i] != b && pixels[i] != c;
    if (!foreign) continue;
    for (std::size_t i = start; i < end; ++i)
      if (pixels[i] != a && pixels[i] != b && pixels[i] != c) return static_cast<long>(i);
  }
  return -1;
}
