// Bitmaps: pictures loaded from the program's resources or from BMP files,
// the memory drawing context that holds one, and the copy that stretches a
// picture onto a surface's canvas.
//
// A bitmap keeps one exact COLORREF per pixel, as a surface does, so a
// picture copied pixel for pixel onto a surface reads back as it was drawn.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"
#include "platform/windows_types.h"

namespace platform {

struct Bitmap;
using HBITMAP = Bitmap*;

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// Loads a picture: from `module`'s bitmap resources, or with LR_LOADFROMFILE
// from the file of that name (a bare name is looked for in the working
// directory). Files are read as BMP: 1, 4 and 8 bits with a palette,
// run-length encoded or not, 16 and 32 bits plain or with bit fields, 24
// bits; only from a regular file, and of any shape up to the back ends'
// LargestPicturePixels (platform/shared/bmp_file.h). A width or height of 0
// keeps the picture's own; any other scales the picture to it. Gives null
// when there is no such picture; then LastImageLoadProblem tells why.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags);

// Why the last LoadImageA gave no picture, in words that follow the picture's
// name: "was not found", "is a named pipe, not a regular file", "could not
// be read: ...", "is not a bitmap: ...", "is too large: ...".
const char* LastImageLoadProblem();

struct BITMAP {
  std::int32_t bmType = 0;
  std::int32_t bmWidth = 0;
  std::int32_t bmHeight = 0;
  std::int32_t bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  void* bmBits = nullptr;  // the pixels are the bitmap's own, not for the caller
};

// Fills `info` (of `size` bytes, at least sizeof(BITMAP)) with the bitmap's
// width and height; returns the bytes written, 0 for no bitmap or too little
// room.
int GetObjectA(HBITMAP bitmap, int size, void* info);

// Ends a bitmap; refused (0) while it is selected into a memory context.
BOOL DeleteObject(HBITMAP bitmap);

// A memory drawing context, compatible with the screen (`like` is ignored:
// every context here holds exact colours). It starts with no picture of its
// own; null when none can be made.
HDC CreateCompatibleDC(HDC like);

// Makes the bitmap the memory context's picture; returns the bitmap that it
// replaces, or null (also when it fails: no memory context, no bitmap, or a
// bitmap already selected into another context).
HBITMAP SelectObject(HDC memoryContext, HBITMAP bitmap);

// Ends a memory context; its bitmap is free again.
BOOL DeleteDC(HDC memoryContext);

inline constexpr DWORD SRCCOPY = 0x00CC0020;

// Copies the source rectangle onto the destination rectangle, scaled to it
// by nearest pixel (pixel for pixel at equal size). Destination pixels
// beyond the destination canvas, and those whose source pixel lies beyond
// the source canvas, are left alone. Only SRCCOPY is offered, and only
// positive sizes.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD operation);

}  // namespace platform
