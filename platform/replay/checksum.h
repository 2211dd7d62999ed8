// The digests a recording holds: the file's own checksum, the data files'
// digests, and the digest of each frame's pictures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::replay {

// CRC-32 (the polynomial of zip and PNG) of `size` bytes, continued from an
// earlier part's result (0 to start).
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t earlier = 0);

// FNV-1a, 64 bits: a data file's digest.
std::uint64_t BytesDigest(const unsigned char* data, std::size_t size);

}  // namespace platform::replay
