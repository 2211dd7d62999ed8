// BMP files, read by the game's own decoder into exact colours: 1, 4 and 8
// bits with a palette, plain or run-length encoded; 16 and 32 bits, plain or
// with bit fields of any masks; 24 bits; bottom-up and top-down; the
// 12-byte header and the 40, 52, 56, 108 and 124-byte ones. No file can
// make it look for more memory than a picture may have (nor, without
// run-length encoding, more than its bytes can fill), nor read more of a
// file than the picture needs. Pure C++, for every back end and the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/shared/pixel_format.h"

namespace platform {

// The most pixels one picture may have: 8,388,608 (4096 x 2048, 2896 x 2896
// or any other shape), 32 MB of exact colours. While a picture loads it is
// held more than once (the file's bytes, the bitmap, the surface it is
// copied to): with its largest picture the game stays well within 300 MB
// of memory, whatever the file.
inline constexpr std::int64_t LargestPicturePixels = std::int64_t{1} << 23;

// The format of 16- and 32-bit pixels in a picture that names no bit
// fields: five bits a channel at 16 bits, eight at 32.
PixelFormat PlainPixelFormat(int bits);

// Pixels stored as a BMP file stores them without compression, into
// `picture`, which has the picture's size: rows `rowBytes` apart, the bottom
// one first unless `topDown`, of `bits` bits a pixel. 1, 4 and 8 bits are
// indices into `palette` (one beyond it shows black), 16 and 32 bits are in
// `format`, 24 bits are blue, green and red.
void DecodeStoredRows(const unsigned char* rows, std::size_t rowBytes, bool topDown, int bits,
                      const std::vector<COLORREF>& palette, const PixelFormat& format, PixelGrid& picture);

// Decodes a whole BMP file held in memory. False, with the problem in words
// that follow the picture's name ("is not a bitmap: ...", "is too large:
// ..."), when the bytes are not a picture that can be loaded.
bool DecodeBmp(const unsigned char* bytes, std::size_t size, PixelGrid& picture, std::string& problem);

// Reads the BMP file `name` as a data file (platform/data_file.h): only a
// regular file, and of it only the header and the bytes that its pixels
// take, once the header's claim has been checked against the file's size;
// a run-length picture's bytes a piece at a time, up to its end.
bool ReadBmpFile(const char* name, PixelGrid& picture, std::string& problem);

}  // namespace platform
