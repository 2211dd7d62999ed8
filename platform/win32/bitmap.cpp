// Bitmaps through the system: LoadImageA makes a device-independent section
// from the program's resources or from a BMP file, and its pixels are read
// as exact colours in every bit depth that the section may hold.
//
// A file is looked at before the system reads it: only what the game's own
// bounded reader takes goes to LoadImageA.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/shared/bitmap_objects.h"
#include "platform/win32/windows_bridge.h"

namespace platform {

namespace {

using bitmaps::Refuse;

// The system's section that the bitmap's picture was read from.
::HBITMAP SystemBitmap(const Bitmap& bitmap) { return static_cast<::HBITMAP>(bitmap.systemBitmap); }

// Holds the file open, shared with readers only, while the game's own reader
// looks at it and the system then loads it, so that nothing can change or
// replace it in between. Null, with the problem told, when the file may not
// go to the system: the game's reader (platform/shared/bmp_file.h) takes only a
// regular file, reads it within bounds and refuses what it cannot decode,
// in the same words as on Linux.
::HANDLE HoldCheckedFile(const char* name) {
  ::HANDLE file =
      ::CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const ::DWORD error = file == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
  PixelGrid picture;
  std::string problem;
  if (!ReadBmpFile(name, picture, problem)) {
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return Refuse(problem);
  }
  if (file == INVALID_HANDLE_VALUE) {
    return Refuse("could not be read: " + win32::SystemErrorText(error));
  }
  return file;
}

// Reads the section's own pixels, in whatever bit depth it holds them, into
// exact colours; `context` is a memory context that holds the section, for
// its colour table.
bool ReadSectionPixels(::HDC context, Bitmap& bitmap) {
  ::DIBSECTION section{};
  if (::GetObjectA(SystemBitmap(bitmap), sizeof section, &section) != sizeof section ||
      section.dsBm.bmBits == nullptr) {
    return false;
  }
  const long long width = section.dsBm.bmWidth;
  const long long height = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
  const int bitCount = section.dsBm.bmBitsPixel;
  if (width <= 0 || height <= 0 || width * height > LargestPicturePixels) return false;
  // Rows lie bottom-up unless the section's header has a negative height.
  const bool topDown = section.dsBmih.biHeight < 0;
  const long long rowBytes = (width * bitCount + 31) / 32 * 4;
  const auto* bits = static_cast<const unsigned char*>(section.dsBm.bmBits);

  PixelFormat format;
  std::vector<COLORREF> palette;
  if (bitCount <= 8) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) return false;
    ::RGBQUAD table[256] = {};
    const unsigned entries = ::GetDIBColorTable(context, 0, 1u << bitCount, table);
    for (unsigned i = 0; i < entries; ++i) palette.push_back(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
  } else if (bitCount == 16 || bitCount == 32) {
    format = PlainPixelFormat(bitCount);
    if (section.dsBmih.biCompression == BI_BITFIELDS &&
        !PixelFormatFromMasks(bitCount, section.dsBitfields[0], section.dsBitfields[1], section.dsBitfields[2],
                              &format)) {
      return false;
    }
  } else if (bitCount != 24) {
    return false;
  }

  try {
    bitmap.pixels = PixelGrid(static_cast<int>(width), static_cast<int>(height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  DecodeStoredRows(bits, static_cast<std::size_t>(rowBytes), topDown, bitCount, palette, format, bitmap.pixels);
  return true;
}

// A bitmap that is no section (a picture of the screen's own format) is
// read through the system, as 32-bit colours.
bool ReadOtherPixels(::HDC context, Bitmap& bitmap) {
  ::BITMAP size{};
  if (::GetObjectA(SystemBitmap(bitmap), sizeof size, &size) == 0) return false;
  const long long width = size.bmWidth;
  const long long height = size.bmHeight < 0 ? -size.bmHeight : size.bmHeight;
  if (width <= 0 || height <= 0 || width * height > LargestPicturePixels) return false;
  ::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = static_cast<LONG>(-height);  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width * height));
  if (::GetDIBits(context, SystemBitmap(bitmap), 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS) ==
      0) {
    return false;
  }
  bitmap.pixels = PixelGrid(static_cast<int>(width), static_cast<int>(height));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::uint32_t pixel = rows[i];  // 0x00RRGGBB
    bitmap.pixels.pixels[i] = RGB(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                  static_cast<std::uint8_t>(pixel));
  }
  return true;
}

// The bitmap's exact colours, read once, as it is loaded. False when its
// pixels cannot be had.
bool ReadPixels(Bitmap& bitmap) {
  ::HDC context = ::CreateCompatibleDC(nullptr);
  if (context == nullptr) return false;
  ::DIBSECTION section{};
  bool read = false;
  try {
    if (::GetObjectA(SystemBitmap(bitmap), sizeof section, &section) == sizeof section) {
      ::HGDIOBJ previous = ::SelectObject(context, SystemBitmap(bitmap));
      read = previous != nullptr && previous != HGDI_ERROR && ReadSectionPixels(context, bitmap);
      if (previous != nullptr && previous != HGDI_ERROR) ::SelectObject(context, previous);
    } else {
      read = ReadOtherPixels(context, bitmap);
    }
  } catch (const std::bad_alloc&) {
    read = false;
  }
  ::DeleteDC(context);
  return read;
}

platform::HANDLE Adopt(::HBITMAP handle) {
  std::unique_ptr<Bitmap> bitmap(new (std::nothrow) Bitmap);
  if (bitmap == nullptr) {
    ::DeleteObject(handle);
    return Refuse("is too large to hold");
  }
  bitmap->systemBitmap = handle;
  if (!ReadPixels(*bitmap)) {
    ::DeleteObject(handle);
    return Refuse("could not be read from the system's bitmap");
  }
  platform::HBITMAP registered = bitmaps::Register(bitmap);
  if (registered == nullptr) {
    ::DeleteObject(handle);
    return Refuse("is too large to hold");
  }
  bitmaps::LoadSucceeded();
  return registered;
}

}  // namespace

platform::HANDLE LoadImageA(platform::HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags) {
  if (name == nullptr) return Refuse("has no name");
  if (type != IMAGE_BITMAP) return Refuse("is not a bitmap");
  if (width < 0 || height < 0) return Refuse("was asked for at a size below nothing");
  if (static_cast<long long>(width) * height > LargestPicturePixels) {
    return Refuse("was asked for at a size too large to hold");
  }
  // Always as a section, whose pixels keep the picture's own colours: a
  // bitmap of the screen's format would have them rounded to 16 bits.
  flags |= LR_CREATEDIBSECTION;
  if ((flags & LR_LOADFROMFILE) == 0) {
    auto* handle =
        static_cast<::HBITMAP>(::LoadImageA(win32::SystemModule(module), name, IMAGE_BITMAP, width, height, flags));
    if (handle == nullptr) return Refuse("is not among the program's resources");
    return Adopt(handle);
  }
  if (IS_INTRESOURCE(name)) return Refuse("names no file");
  ::HANDLE file = HoldCheckedFile(name);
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

int GetObjectA(platform::HBITMAP bitmap, int size, void* info) {
  if (!bitmaps::IsLive(bitmap)) return 0;
  if (info == nullptr) return static_cast<int>(sizeof(platform::BITMAP));
  if (size < static_cast<int>(sizeof(platform::BITMAP))) return 0;
  ::BITMAP system{};
  if (::GetObjectA(SystemBitmap(*bitmap), sizeof system, &system) == 0) return 0;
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
  std::unique_ptr<Bitmap> ended = bitmaps::Unregister(bitmap);
  if (ended == nullptr) return 0;
  ::DeleteObject(SystemBitmap(*ended));
  return 1;
}

}  // namespace platform
