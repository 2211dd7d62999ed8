#include "tools/pictures/deflate.h"

#include <algorithm>
#include <array>

namespace pictures {

namespace {

// Bits go into the bytes from the lowest up.
class BitWriter {
 public:
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code goes most significant bit first.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  std::vector<std::uint8_t> Finish() {
    if (used > 0) bytes.push_back(current);
    return bytes;
  }

 private:
  void Bit(std::uint32_t bit) {
    current = static_cast<std::uint8_t>(current | (bit << used));
    if (++used == 8) {
      bytes.push_back(current);
      current = 0;
      used = 0;
    }
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t current = 0;
  int used = 0;
};

// The fixed literal and length codes.
void Symbol(BitWriter& out, int symbol) {
  if (symbol < 144) {
    out.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    out.Code(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    out.Code(symbol - 256, 7);
  } else {
    out.Code(0xC0 + symbol - 280, 8);
  }
}

constexpr std::array<int, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& out, int length, int distance) {
  int code = static_cast<int>(LengthBase.size()) - 1;
  while (LengthBase[static_cast<std::size_t>(code)] > length) --code;
  Symbol(out, 257 + code);
  out.Bits(static_cast<std::uint32_t>(length - LengthBase[static_cast<std::size_t>(code)]),
           LengthExtra[static_cast<std::size_t>(code)]);
  int far = static_cast<int>(DistanceBase.size()) - 1;
  while (DistanceBase[static_cast<std::size_t>(far)] > distance) --far;
  out.Code(static_cast<std::uint32_t>(far), 5);
  out.Bits(static_cast<std::uint32_t>(distance - DistanceBase[static_cast<std::size_t>(far)]),
           DistanceExtra[static_cast<std::size_t>(far)]);
}

constexpr std::size_t LongestMatch = 258;
constexpr std::size_t FarthestMatch = 32768;

std::size_t MatchLength(const std::vector<std::uint8_t>& data, std::size_t at, std::size_t distance) {
  if (distance == 0 || distance > at || distance > FarthestMatch) return 0;
  const std::size_t most = std::min(LongestMatch, data.size() - at);
  std::size_t length = 0;
  while (length < most && data[at + length] == data[at + length - distance]) ++length;
  return length;
}

}  // namespace

std::vector<std::uint8_t> DeflateRepeats(const std::vector<std::uint8_t>& data, std::size_t pixelSize,
                                         std::size_t rowSize) {
  BitWriter out;
  out.Bits(1, 1);  // the last block
  out.Bits(1, 2);  // of the fixed codes
  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t best = 0, bestDistance = 0;
    for (const std::size_t distance : {pixelSize, rowSize}) {
      const std::size_t length = MatchLength(data, at, distance);
      if (length > best) {
        best = length;
        bestDistance = distance;
      }
    }
    if (best >= 3) {
      Match(out, static_cast<int>(best), static_cast<int>(bestDistance));
      at += best;
    } else {
      Symbol(out, data[at]);
      ++at;
    }
  }
  Symbol(out, 256);  // the block's end
  return out.Finish();
}

}  // namespace pictures
