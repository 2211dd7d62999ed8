// Bitmaps through the system: LoadImageA makes a device-independent section
// from the program's resources or from a BMP file, and its pixels are read
// as exact colours in every bit depth that the section may hold.
//
// A file is looked at before the system reads it: only a regular file of a
// sane size whose header claims a picture of a sane size, with all the
// pixels that it claims, goes to LoadImageA, and it stays open, shared for
// reading only, until the system has read it, so that nothing can change it
// in between.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>

#include "platform/win32/bitmap_object.h"

namespace platform {

namespace {

std::unordered_set<Bitmap*> liveBitmaps;
std::string lastProblem;

// The largest picture loaded: a side of 16384 pixels and 4,194,304 pixels
// in all (2048 x 2048), far beyond the status bar's 640 x 39, as on Linux.
// A damaged or hostile header may claim billions of pixels, and the system
// would look for the memory for all of them.
constexpr long long LargestPictureSide = 16384;
constexpr long long LargestPictureArea = 1ll << 22;
// The largest file looked at: the largest picture at 32 bits per pixel, its
// headers and colour table, and room to spare.
constexpr long long LargestFileBytes = 64ll << 20;

platform::HANDLE Refuse(std::string problem) {
  lastProblem = std::move(problem);
  return nullptr;
}

long long LittleEndian(const unsigned char* bytes, int count, bool isSigned) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  if (!isSigned) return value;
  return count == 2 ? static_cast<std::int16_t>(value) : static_cast<std::int32_t>(value);
}

// What is wrong with the file's header and the pixels that it claims, if
// anything the system should not be trusted with; empty when the file may
// go to the system.
std::string HeaderProblem(const unsigned char* head, std::size_t got, long long fileBytes) {
  if (got < 26 || head[0] != 'B' || head[1] != 'M') return "is not a bitmap: it has no bitmap header";
  const long long pixelsAt = LittleEndian(head + 10, 4, false);
  const long long headerBytes = LittleEndian(head + 14, 4, false);
  const bool core = headerBytes == 12;
  if (!core && (headerBytes < 40 || got < 14 + 40)) return "is not a bitmap: its header is cut short";
  long long width = core ? LittleEndian(head + 18, 2, false) : LittleEndian(head + 18, 4, true);
  long long height = core ? LittleEndian(head + 20, 2, false) : LittleEndian(head + 22, 4, true);
  const long long bitCount = LittleEndian(head + (core ? 24 : 28), 2, false);
  const long long compression = core ? 0 : LittleEndian(head + 30, 4, false);
  width = width < 0 ? -width : width;
  height = height < 0 ? -height : height;
  if (width > LargestPictureSide || height > LargestPictureSide || width * height > LargestPictureArea) {
    return "is too large: its header claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  }
  if (pixelsAt > fileBytes) return "is not a bitmap: its pixels would lie beyond its end";
  // Rows of uncompressed pixels (BI_RGB, BI_BITFIELDS) fill whole 32-bit
  // words; compressed ones are as long as their runs, which the system
  // reads within the file.
  if (compression == 0 || compression == 3) {
    const long long rowBytes = (width * bitCount + 31) / 32 * 4;
    if (pixelsAt + rowBytes * height > fileBytes) {
      return "is not a bitmap: the file is shorter than the pixels that it claims";
    }
  }
  return {};
}

// Opens the file for reading, shared with readers only, and checks it; null
// with the problem told when it may not go to the system.
::HANDLE OpenCheckedFile(const char* name) {
  ::HANDLE file =
      ::CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const ::DWORD error = ::GetLastError();
    lastProblem = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                      ? std::string("was not found")
                      : "could not be read: " + win32::SystemErrorText(error);
    return nullptr;
  }
  std::string problem;
  ::LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    problem = "could not be read: it is not a regular file";
  } else if (::GetFileSizeEx(file, &size) == 0) {
    problem = "could not be read: " + win32::SystemErrorText(::GetLastError());
  } else if (size.QuadPart == 0) {
    problem = "is not a bitmap: the file is empty";
  } else if (size.QuadPart > LargestFileBytes) {
    problem = "is too large: the file holds " + std::to_string(size.QuadPart) + " bytes";
  } else {
    unsigned char head[14 + 40] = {};
    ::DWORD got = 0;
    if (::ReadFile(file, head, sizeof head, &got, nullptr) == 0) {
      problem = "could not be read: " + win32::SystemErrorText(::GetLastError());
    } else {
      problem = HeaderProblem(head, got, size.QuadPart);
    }
  }
  if (problem.empty()) return file;
  ::CloseHandle(file);
  lastProblem = problem;
  return nullptr;
}

platform::HANDLE Adopt(::HBITMAP handle) {
  auto* bitmap = new (std::nothrow) Bitmap;
  if (bitmap == nullptr) {
    ::DeleteObject(handle);
    return Refuse("is too large to hold");
  }
  bitmap->handle = handle;
  try {
    liveBitmaps.insert(bitmap);
  } catch (const std::bad_alloc&) {
    delete bitmap;
    ::DeleteObject(handle);
    return Refuse("is too large to hold");
  }
  lastProblem.clear();
  return bitmap;
}

COLORREF FromTable(const ::RGBQUAD* table, unsigned entries, unsigned index) {
  if (index >= entries) return RGB(0, 0, 0);
  return RGB(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue);
}

}  // namespace

namespace win32 {

bool IsLiveBitmap(platform::HBITMAP bitmap) { return liveBitmaps.count(bitmap) != 0; }

bool ReadSectionPixels(::HDC context, Bitmap& bitmap) {
  ::DIBSECTION section{};
  if (::GetObjectA(bitmap.handle, sizeof section, &section) != sizeof section || section.dsBm.bmBits == nullptr) {
    return false;
  }
  const long long width = section.dsBm.bmWidth;
  const long long height = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
  const int bitCount = section.dsBm.bmBitsPixel;
  if (width <= 0 || height <= 0 || width > LargestPictureSide || height > LargestPictureSide ||
      width * height > LargestPictureArea) {
    return false;
  }
  // Rows lie bottom-up unless the section's header has a negative height.
  const bool topDown = section.dsBmih.biHeight < 0;
  const long long rowBytes = (width * bitCount + 31) / 32 * 4;
  const auto* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);

  PixelFormat format;
  ::RGBQUAD table[256] = {};
  unsigned entries = 0;
  if (bitCount <= 8) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) return false;
    entries = ::GetDIBColorTable(context, 0, 1u << bitCount, table);
  } else if (bitCount == 16 || bitCount == 32) {
    const bool fields = section.dsBmih.biCompression == BI_BITFIELDS;
    const bool known = bitCount == 16 ? PixelFormatFromMasks(16, fields ? section.dsBitfields[0] : 0x7C00,
                                                             fields ? section.dsBitfields[1] : 0x03E0,
                                                             fields ? section.dsBitfields[2] : 0x001F, &format)
                                      : PixelFormatFromMasks(32, fields ? section.dsBitfields[0] : 0xFF0000,
                                                             fields ? section.dsBitfields[1] : 0x00FF00,
                                                             fields ? section.dsBitfields[2] : 0x0000FF, &format);
    if (!known) return false;
  } else if (bitCount != 24) {
    return false;
  }

  try {
    bitmap.pixels = PixelGrid(static_cast<int>(width), static_cast<int>(height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (long long y = 0; y < height; ++y) {
    const unsigned char* row = bits + (topDown ? y : height - 1 - y) * rowBytes;
    for (long long x = 0; x < width; ++x) {
      COLORREF colour = 0;
      switch (bitCount) {
        case 1:
          colour = FromTable(table, entries, (row[x / 8] >> (7 - x % 8)) & 1u);
          break;
        case 4:
          colour = FromTable(table, entries, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu);
          break;
        case 8:
          colour = FromTable(table, entries, row[x]);
          break;
        case 24:
          colour = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        default:
          colour = UnpackPixel(format, ReadPixel(row + x * (bitCount / 8), bitCount / 8));
          break;
      }
      bitmap.pixels.At(static_cast<int>(x), static_cast<int>(y)) = colour;
    }
  }
  bitmap.read = true;
  return true;
}

}  // namespace win32

platform::HANDLE LoadImageA(platform::HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (name == nullptr) return Refuse("has no name");
  if (type != IMAGE_BITMAP) return Refuse("is not a bitmap");
  if (width < 0 || height < 0) return Refuse("was asked for at a size below nothing");
  if (static_cast<long long>(width) * height > LargestPictureArea) {
    return Refuse("was asked for at a size too large to hold");
  }
  if ((flags & LR_LOADFROMFILE) == 0) {
    auto* handle =
        static_cast<::HBITMAP>(::LoadImageA(win32::SystemModule(module), name, IMAGE_BITMAP, width, height, flags));
    if (handle == nullptr) return Refuse("is not among the program's resources");
    return Adopt(handle);
  }
  if (IS_INTRESOURCE(name)) return Refuse("names no file");
  ::HANDLE file = OpenCheckedFile(name);
  if (file == nullptr) return nullptr;
  ::SetLastError(0);
  auto* handle = static_cast<::HBITMAP>(::LoadImageA(nullptr, name, IMAGE_BITMAP, width, height, flags));
  const ::DWORD error = ::GetLastError();
  ::CloseHandle(file);
  if (handle == nullptr) {
    return Refuse(error != 0 ? "is not a bitmap: " + win32::SystemErrorText(error)
                             : std::string("is not a bitmap that the system reads"));
  }
  return Adopt(handle);
}

const char* LastImageLoadProblem() { return lastProblem.c_str(); }

int GetObjectA(platform::HBITMAP bitmap, int size, void* info) {
  if (bitmap == nullptr || !win32::IsLiveBitmap(bitmap)) return 0;
  if (info == nullptr) return static_cast<int>(sizeof(platform::BITMAP));
  if (size < static_cast<int>(sizeof(platform::BITMAP))) return 0;
  ::BITMAP system{};
  if (::GetObjectA(bitmap->handle, sizeof system, &system) == 0) return 0;
  platform::BITMAP described;
  described.bmWidth = system.bmWidth;
  described.bmHeight = system.bmHeight < 0 ? -system.bmHeight : system.bmHeight;
  described.bmWidthBytes = system.bmWidthBytes;
  described.bmPlanes = system.bmPlanes;
  described.bmBitsPixel = system.bmBitsPixel;
  std::memcpy(info, &described, sizeof described);
  return static_cast<int>(sizeof described);
}

BOOL DeleteObject(platform::HBITMAP bitmap) {
  if (bitmap == nullptr || !win32::IsLiveBitmap(bitmap)) return 0;
  if (bitmap->selectedInto != nullptr) return 0;
  liveBitmaps.erase(bitmap);
  ::DeleteObject(bitmap->handle);
  delete bitmap;
  return 1;
}

}  // namespace platform
