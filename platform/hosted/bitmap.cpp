// Bitmaps from BMP files, read by the game's own decoder
// (platform/shared/bmp_file.h) and held as exact colours.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/shared/bitmap_objects.h"
#include "platform/shared/bmp_file.h"

namespace platform {

using bitmaps::Refuse;

namespace {

// Each target pixel takes the one source pixel its position maps to, rounded down, with no
// blending, so only colours of the picture appear. Going from 2 to 4 wide, columns 0 to 3 read
// source columns 0, 0, 1, 1.
PixelGrid Scaled(const PixelGrid& picture, int width, int height) {
  PixelGrid scaled(width, height);
  for (int y = 0; y < height; ++y) {
    const int fromY = static_cast<int>(static_cast<long long>(y) * picture.height / height);
    for (int x = 0; x < width; ++x) {
      const int fromX = static_cast<int>(static_cast<long long>(x) * picture.width / width);
      scaled.At(x, y) = picture.At(fromX, fromY);
    }
  }
  return scaled;
}

}  // namespace

HANDLE LoadImageA(HINSTANCE /*module*/, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (name == nullptr) return Refuse("has no name");
  if (type != IMAGE_BITMAP) return Refuse("is not a bitmap");
  // The program's resources hold no bitmaps: pictures come from files.
  if ((flags & LR_LOADFROMFILE) == 0) return Refuse("is not among the program's resources");
  // A small integer identifier can travel in the pointer itself, so this must be ruled out before
  // the name is read as a string.
  if (IS_INTRESOURCE(name)) return Refuse("names no file");
  if (width < 0 || height < 0) return Refuse("was asked for at a size below nothing");

  try {
    PixelGrid pixels;
    std::string problem;
    if (!ReadBmpFile(name, pixels, problem)) return Refuse(problem);
    // Zero keeps the picture's own size on that axis alone, without keeping proportions: a 50 by
    // 80 picture asked for at (100, 0) becomes 100 by 80.
    if ((width != 0 && width != pixels.width) || (height != 0 && height != pixels.height)) {
      const std::int64_t scaledWidth = width != 0 ? width : pixels.width;
      const std::int64_t scaledHeight = height != 0 ? height : pixels.height;
      // Multiplied in 64 bits and checked before Scaled allocates: 100,000 by 100,000 would
      // overflow an int.
      if (scaledWidth * scaledHeight > LargestPicturePixels) return Refuse("was asked for at a size too large to hold");
      pixels = Scaled(pixels, static_cast<int>(scaledWidth), static_cast<int>(scaledHeight));
    }
    auto made = std::make_unique<Bitmap>();
    made->pixels = std::move(pixels);
    HBITMAP bitmap = bitmaps::Register(made);
    if (bitmap == nullptr) return Refuse("is too large to hold");
    bitmaps::LoadSucceeded();
    return bitmap;
  } catch (const std::bad_alloc&) {
    return Refuse("is too large to hold");
  }
}

int GetObjectA(HBITMAP bitmap, int size, void* info) {
  // The handle is checked before its pixels are touched; after that, a null info only asks how
  // many bytes the description needs.
  if (!bitmaps::IsLive(bitmap)) return 0;
  if (info == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP described;
  described.bmWidth = bitmap->pixels.width;
  described.bmHeight = bitmap->pixels.height;
  // A row is counted at four bytes per pixel, the size of a held COLORREF, whatever depth the file
  // had: 100 pixels give 400.
  described.bmWidthBytes = bitmap->pixels.width * 4;
  std::memcpy(info, &described, sizeof described);
  return static_cast<int>(sizeof described);
}

BOOL DeleteObject(HBITMAP bitmap) { return bitmaps::Unregister(bitmap) != nullptr ? 1 : 0; }

}  // namespace platform
