// The picture files the build makes: Windows bitmaps for the game to load,
// and PNG for the desktop to show the program's icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace pictures {

// A 24-bit uncompressed bitmap file, bottom row first, each row padded to a
// multiple of 4 bytes.
std::vector<std::uint8_t> EncodeBitmapFile(const platform::PixelGrid& picture);

// A PNG file of 8-bit RGBA pixels given as 0xAARRGGBB, top row first. The
// image data is stored uncompressed: the pictures are tiny.
std::vector<std::uint8_t> EncodePngFile(int width, int height, const std::vector<std::uint32_t>& argb);

// Writes the bytes to `path` through a file beside it that takes the name
// only once it is complete, so that a failed write leaves no half file.
// Returns an explanation of the failure, or an empty text.
std::string WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pictures
