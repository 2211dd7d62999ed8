// A small deflate encoder for the PNG files the build writes: one block of
// the fixed codes, whose matches are the repeats such pictures are made of
// (the pixel before, the row above). An icon grown to 512 pixels is mostly
// such repeats, and shrinks from a megabyte to a few kilobytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

// The deflate stream (RFC 1951, without the zlib wrapper) of `data`, whose
// repeats are looked for `pixelSize` and `rowSize` bytes back.
std::vector<std::uint8_t> DeflateRepeats(const std::vector<std::uint8_t>& data, std::size_t pixelSize,
                                         std::size_t rowSize);

}  // namespace pictures
