// The digests a recording holds: the file's own checksum, the data files'
// digests, and the digest of each frame's pictures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::replay {

// CRC-32 (the polynomial of zip and PNG) of `size` bytes, continued from an
// earlier part's result (0 to start).
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t earlier = 0);

// FNV-1a, 64 bits: a data file's digest, continued from an earlier part's
// result (BytesDigestStart to begin).
inline constexpr std::uint64_t BytesDigestStart = 0xCBF29CE484222325u;
std::uint64_t BytesDigest(const unsigned char* data, std::size_t size, std::uint64_t earlier = BytesDigestStart);

}  // namespace platform::replay
