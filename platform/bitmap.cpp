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

#include "platform/bitmap_object.h"

namespace platform {

namespace {

// Every bitmap handed out and not yet deleted. Handles are looked up here before they are
// dereferenced, so a pointer that is not in the set is refused without being touched.
std::unordered_set<Bitmap*> liveBitmaps;
// Worded as the end of a sentence, to follow the file's name. A failed load sets it and a
// successful one empties it.
std::string lastProblem;

HANDLE Refuse(std::string problem) {
  lastProblem = std::move(problem);
  return nullptr;
}

// The whole file, or the reason it cannot be had.
bool ReadWholeFile(const char* name, std::vector<unsigned char>& contents) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    lastProblem = errno == ENOENT ? std::string("was not found")
                                  : std::string("could not be read: ") + std::strerror(errno);
    return false;
  }
  unsigned char block[65536];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, file);
    contents.insert(contents.end(), block, block + got);
    // A short block means either the end of the file or an error, which ferror tells apart below.
    // A file of exactly 65536 bytes takes a second read that gets 0.
    if (got < sizeof block) break;
  }
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int reason = errno;
  std::fclose(file);
  if (failed) {
    lastProblem = std::string("could not be read: ") + std::strerror(reason);
    return false;
  }
  return true;
}

// The picture in exact colours: SDL's reader gives it in whatever layout the
// file has, and one conversion to 8 bits per channel brings every kind to
// the same form.
bool ExactColours(SDL_Surface* picture, PixelGrid& pixels) {
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
  if (converted == nullptr) {
    lastProblem = std::string("could not be converted: ") + SDL_GetError();
    return false;
  }
  pixels = PixelGrid(converted->w, converted->h);
  SDL_LockSurface(converted);
  for (int y = 0; y < converted->h; ++y) {
    // Rows lie pitch bytes apart, which may be more than 4 * w, so the row's address is worked out
    // in bytes before the cast.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(converted->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * converted->pitch);
    for (int x = 0; x < converted->w; ++x) {
      const Uint32 value = row[x];  // 0x00RRGGBB
      pixels.At(x, y) = RGB(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                            static_cast<std::uint8_t>(value));
    }
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

// Takes the nearest source pixel, rounding down: 4 columns shrunk to 2 take columns 0 and 2, and 2
// stretched to 4 take 0, 0, 1, 1. The last index stays below the source size, and the 64-bit
// product cannot overflow.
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

// The unique_ptr keeps ownership until the set holds the pointer, so a failed insertion frees the
// bitmap and gives null. After release, the bitmap lives until DeleteObject.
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

HANDLE LoadImageA(HINSTANCE /*module*/, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (name == nullptr) return Refuse("has no name");
  if (type != IMAGE_BITMAP) return Refuse("is not a bitmap");
  // The program's resources hold no bitmaps: pictures come from files.
  if ((flags & LR_LOADFROMFILE) == 0) return Refuse("is not among the program's resources");
  // Such a name is a small number in a pointer's place, so it must be turned away before fopen
  // reads it as text.
  if (IS_INTRESOURCE(name)) return Refuse("names no file");
  if (width < 0 || height < 0) return Refuse("was asked for at a size below nothing");

  try {
    std::vector<unsigned char> contents;
    if (!ReadWholeFile(name, contents)) return nullptr;
    // SDL takes the size as an int, so a larger one would not survive the cast below.
    if (contents.size() > static_cast<std::size_t>(INT32_MAX)) return Refuse("is too large to hold");
    SDL_RWops* stream = SDL_RWFromConstMem(contents.data(), static_cast<int>(contents.size()));
    if (stream == nullptr) return Refuse(std::string("could not be read: ") + SDL_GetError());
    // The 1 makes SDL close the stream whether or not the load succeeds. The stream reads straight
    // from contents, which must therefore outlive it.
    SDL_Surface* picture = SDL_LoadBMP_RW(stream, 1);
    if (picture == nullptr) return Refuse(std::string("is not a bitmap: ") + SDL_GetError());
    PixelGrid pixels;
    const bool converted = ExactColours(picture, pixels);
    SDL_FreeSurface(picture);
    if (!converted) return nullptr;
    // A size of 0 keeps the file's own on that axis: a 100 x 80 picture asked for at 0 x 40
    // becomes 100 x 40.
    if ((width != 0 && width != pixels.width) || (height != 0 && height != pixels.height)) {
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
  // Without a buffer the answer is the size one needs; a buffer smaller than that gets nothing
  // written and 0 back.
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
  // A bitmap still selected somewhere is kept and 0 returned, so it has to be deselected before it
  // can be deleted.
  if (bitmap->selectedInto != nullptr) return 0;
  liveBitmaps.erase(bitmap);
  delete bitmap;
  return 1;
}

}  // namespace platform
