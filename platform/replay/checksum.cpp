#include "platform/replay/checksum.h"

#include <array>

namespace platform::replay {

namespace {

constexpr std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> Crc = CrcTable();

}  // namespace

std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t earlier) {
  std::uint32_t c = ~earlier;
  for (std::size_t i = 0; i < size; ++i) c = Crc[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

std::uint64_t BytesDigest(const unsigned char* data, std::size_t size, std::uint64_t earlier) {
  std::uint64_t hash = earlier;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001B3u;
  return hash;
}

}  // namespace platform::replay
