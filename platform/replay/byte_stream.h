// The recording's bytes as they are written and read: whole numbers of
// fixed width in little-endian order, and variable-length numbers (seven
// bits to a byte, low bits first, the high bit set on every byte but the
// last), signed ones zigzagged first so that small steps back stay small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::replay {

// Signed to unsigned and back so that 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
constexpr std::uint32_t Zigzag(std::int32_t value) {
  return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}
constexpr std::int32_t Unzigzag(std::uint32_t value) {
  return static_cast<std::int32_t>((value >> 1) ^ (0u - (value & 1u)));
}

// Appends to a byte string that grows as needed.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<unsigned char>& target) : bytes(target) {}

  void Byte(std::uint8_t value) { bytes.push_back(value); }
  void Fixed16(std::uint16_t value);
  void Fixed32(std::uint32_t value);
  void Fixed64(std::uint64_t value);
  void Number(std::uint32_t value);
  void Signed(std::int32_t value) { Number(Zigzag(value)); }
  // A text of at most 255 bytes: its length in one byte, then its bytes.
  void Text(const std::string& text);
  void Bytes(const std::vector<unsigned char>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

 private:
  std::vector<unsigned char>& bytes;
};

// Reads a byte string from the front. A read past the end, or a number that
// runs on beyond five bytes or 32 bits, reads nothing and leaves the reader
// failed, with the reason; every later read then fails too, so that a caller
// may read a whole structure and look once at the end.
class ByteReader {
 public:
  ByteReader(const unsigned char* data, std::size_t size) : at(data), end(data + size) {}

  bool Byte(std::uint8_t& value);
  bool Fixed16(std::uint16_t& value);
  bool Fixed32(std::uint32_t& value);
  bool Fixed64(std::uint64_t& value);
  bool Number(std::uint32_t& value);
  bool Signed(std::int32_t& value);
  bool Text(std::string& text);
  // Takes the next `count` bytes as a reader of their own.
  bool Part(std::size_t count, ByteReader& part);

  std::size_t Left() const { return static_cast<std::size_t>(end - at); }
  bool Failed() const { return !problem.empty(); }
  const std::string& Problem() const { return problem; }
  // Fails the reader with a reason of the caller's; the first reason stays.
  void Fail(const std::string& reason);

 private:
  bool Take(std::size_t count, const unsigned char*& taken);

  const unsigned char* at;
  const unsigned char* end;
  std::string problem;
};

}  // namespace platform::replay
