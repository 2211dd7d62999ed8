// Bitmaps from BMP files, read with SDL's BMP reader and held as exact
// colours.
#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/sdl/bitmap_object.h"

namespace platform {

namespace {

std::unordered_set<Bitmap*> liveBitmaps;
std::string lastProblem;

HANDLE Refuse(std::string problem) {
  lastProblem = std::move(problem);
  return nullptr;
}

// The whole file, or the reason it cannot be had.
bool ReadWholeFile(const char* name, std::vector<unsigned char>& contents) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    lastProblem =
        errno == ENOENT ? std::string("was not found") : std::string("could not be read: ") + std::strerror(errno);
    return false;
  }
  unsigned char block[65536];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, file);
    contents.insert(contents.end(), block, block + got);
    if (got < sizeof block) break;
  }
  const bool failed = std::ferror(file) != 0;
  const int reason = errno;
  std::fclose(file);
  if (failed) {
    lastProblem = std::string("could not be read: ") + std::strerror(reason);
    return false;
  }
  return true;
}

// A channel of `bits` bits widened to 8, its bits repeated downwards, so
// that the darkest and brightest stay black and full and every value that 8
// bits would narrow to it comes back as it was.
std::uint8_t Widened(Uint32 value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
  unsigned widened = 0;
  for (int filled = 0; filled < 8; filled += bits) widened |= (value << (8 - bits)) >> filled;
  return static_cast<std::uint8_t>(widened);
}

std::uint8_t Channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss) {
  return Widened((pixel & mask) >> shift, 8 - loss);
}

// The picture in exact colours. A picture with a palette has exact colours
// already; one with bit fields has its channels widened here, the same way
// for every depth (SDL's own conversion rounds some of them differently).
bool ExactColours(SDL_Surface* picture, PixelGrid& pixels) {
  if (SDL_ISPIXELFORMAT_INDEXED(picture->format->format)) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
    if (converted == nullptr) {
      lastProblem = std::string("could not be converted: ") + SDL_GetError();
      return false;
    }
    const bool done = ExactColours(converted, pixels);
    SDL_FreeSurface(converted);
    return done;
  }
  const SDL_PixelFormat& format = *picture->format;
  const int bytes = format.BytesPerPixel;
  if (bytes < 1 || bytes > 4) {
    lastProblem = "has a pixel layout that cannot be read";
    return false;
  }
  pixels = PixelGrid(picture->w, picture->h);
  SDL_LockSurface(picture);
  for (int y = 0; y < picture->h; ++y) {
    const unsigned char* row =
        static_cast<const unsigned char*>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * picture->pitch;
    for (int x = 0; x < picture->w; ++x) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * bytes, static_cast<std::size_t>(bytes));
      pixels.At(x, y) = RGB(Channel(pixel, format.Rmask, format.Rshift, format.Rloss),
                            Channel(pixel, format.Gmask, format.Gshift, format.Gloss),
                            Channel(pixel, format.Bmask, format.Bshift, format.Bloss));
    }
  }
  SDL_UnlockSurface(picture);
  return true;
}

// The largest picture loaded: a side of 16384 pixels and 4,194,304 pixels
// in all (2048 x 2048), far beyond the status bar's 640 x 39. A damaged or
// hostile header may claim billions of pixels, and the reader would try to
// find memory for all of them before noticing that the file holds none.
constexpr std::int64_t LargestPictureSide = 16384;
constexpr std::int64_t LargestPictureArea = std::int64_t{1} << 22;

std::int64_t LittleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  if (count == 2) return static_cast<std::int16_t>(value);
  return static_cast<std::int32_t>(value);
}

// The size that the file's header claims, if it is too large to load; a
// header too short to tell is left to the reader, which refuses it.
bool ClaimsTooMuch(const std::vector<unsigned char>& contents, std::string& claim) {
  if (contents.size() < 18 || contents[0] != 'B' || contents[1] != 'M') return false;
  // As the reader does: a header of 12 bytes has unsigned 16-bit sizes, any
  // other signed 32-bit ones.
  const bool core = LittleEndian(contents, 14, 4) == 12;
  if (contents.size() < (core ? 22u : 26u)) return false;
  std::int64_t width = core ? LittleEndian(contents, 18, 2) & 0xFFFF : LittleEndian(contents, 18, 4);
  std::int64_t height = core ? LittleEndian(contents, 20, 2) & 0xFFFF : LittleEndian(contents, 22, 4);
  width = width < 0 ? -width : width;
  height = height < 0 ? -height : height;
  if (width <= LargestPictureSide && height <= LargestPictureSide && width * height <= LargestPictureArea) {
    return false;
  }
  claim = "is too large: its header claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  return true;
}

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

HBITMAP NewBitmap(PixelGrid pixels) {
  try {
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->pixels = std::move(pixels);
    liveBitmaps.insert(bitmap.get());
    return bitmap.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool IsLiveBitmap(HBITMAP bitmap) { return liveBitmaps.count(bitmap) != 0; }

HANDLE LoadImageA(HINSTANCE /*module*/, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (name == nullptr) return Refuse("has no name");
  if (type != IMAGE_BITMAP) return Refuse("is not a bitmap");
  // The program's resources hold no bitmaps: pictures come from files.
  if ((flags & LR_LOADFROMFILE) == 0) return Refuse("is not among the program's resources");
  if (IS_INTRESOURCE(name)) return Refuse("names no file");
  if (width < 0 || height < 0) return Refuse("was asked for at a size below nothing");

  try {
    std::vector<unsigned char> contents;
    if (!ReadWholeFile(name, contents)) return nullptr;
    if (contents.empty()) return Refuse("is not a bitmap: the file is empty");
    std::string claim;
    if (ClaimsTooMuch(contents, claim)) return Refuse(claim);
    if (contents.size() > static_cast<std::size_t>(INT32_MAX)) return Refuse("is too large to hold");
    SDL_RWops* stream = SDL_RWFromConstMem(contents.data(), static_cast<int>(contents.size()));
    if (stream == nullptr) return Refuse(std::string("could not be read: ") + SDL_GetError());
    SDL_Surface* picture = SDL_LoadBMP_RW(stream, 1);
    if (picture == nullptr) return Refuse(std::string("is not a bitmap: ") + SDL_GetError());
    PixelGrid pixels;
    const bool converted = ExactColours(picture, pixels);
    SDL_FreeSurface(picture);
    if (!converted) return nullptr;
    if ((width != 0 && width != pixels.width) || (height != 0 && height != pixels.height)) {
      const std::int64_t scaledWidth = width != 0 ? width : pixels.width;
      const std::int64_t scaledHeight = height != 0 ? height : pixels.height;
      if (scaledWidth > LargestPictureSide || scaledHeight > LargestPictureSide ||
          scaledWidth * scaledHeight > LargestPictureArea) {
        return Refuse("was asked for at a size too large to hold");
      }
      pixels = Scaled(pixels, width != 0 ? width : pixels.width, height != 0 ? height : pixels.height);
    }
    HBITMAP bitmap = NewBitmap(std::move(pixels));
    if (bitmap == nullptr) return Refuse("is too large to hold");
    lastProblem.clear();
    return bitmap;
  } catch (const std::bad_alloc&) {
    return Refuse("is too large to hold");
  }
}

const char* LastImageLoadProblem() { return lastProblem.c_str(); }

int GetObjectA(HBITMAP bitmap, int size, void* info) {
  if (bitmap == nullptr || liveBitmaps.count(bitmap) == 0) return 0;
  if (info == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP described;
  described.bmWidth = bitmap->pixels.width;
  described.bmHeight = bitmap->pixels.height;
  described.bmWidthBytes = bitmap->pixels.width * 4;
  std::memcpy(info, &described, sizeof described);
  return static_cast<int>(sizeof described);
}

BOOL DeleteObject(HBITMAP bitmap) {
  if (bitmap == nullptr || liveBitmaps.count(bitmap) == 0) return 0;
  if (bitmap->selectedInto != nullptr) return 0;
  liveBitmaps.erase(bitmap);
  delete bitmap;
  return 1;
}

}  // namespace platform
