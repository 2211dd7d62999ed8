// The stretching copy between canvases, the same on every back end: a
// memory context's picture onto a surface's canvas, by nearest pixel.
#include "platform/bitmap.h"

namespace platform {

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD operation) {
  if (destination == nullptr || source == nullptr || operation != SRCCOPY) return 0;
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return 0;
  PixelGrid& to = *destination->grid;
  // A copy within one picture reads the picture as it was before the copy.
  PixelGrid before;
  const PixelGrid* from = source->grid;
  if (from == &to) {
    before = to;
    from = &before;
  }
  for (long long row = 0; row < height; ++row) {
    const long long toY = y + row;
    const long long fromY = sourceY + row * sourceHeight / height;
    if (toY < 0 || toY >= to.height || fromY < 0 || fromY >= from->height) continue;
    for (long long column = 0; column < width; ++column) {
      const long long toX = x + column;
      const long long fromX = sourceX + column * sourceWidth / width;
      if (toX < 0 || toX >= to.width || fromX < 0 || fromX >= from->width) continue;
      to.At(static_cast<int>(toX), static_cast<int>(toY)) = from->At(static_cast<int>(fromX), static_cast<int>(fromY));
      to.MarkChanged(static_cast<int>(toX), static_cast<int>(toY));
    }
  }
  return 1;
}

}  // namespace platform
