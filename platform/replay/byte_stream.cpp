#include "platform/replay/byte_stream.h"

namespace platform::replay {

void ByteWriter::Fixed16(std::uint16_t value) {
  Byte(static_cast<std::uint8_t>(value));
  Byte(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::Fixed32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::Fixed64(std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::Number(std::uint32_t value) {
  while (value >= 0x80) {
    Byte(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  Byte(static_cast<std::uint8_t>(value));
}

void ByteWriter::Text(const std::string& text) {
  const std::size_t length = text.size() < 255 ? text.size() : 255;
  Byte(static_cast<std::uint8_t>(length));
  bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

void ByteReader::Fail(const std::string& reason) {
  if (problem.empty()) problem = reason;
  at = end;
}

bool ByteReader::Take(std::size_t count, const unsigned char*& taken) {
  if (Failed()) return false;
  if (Left() < count) {
    Fail("it ends in the middle of a record");
    return false;
  }
  taken = at;
  at += count;
  return true;
}

bool ByteReader::Byte(std::uint8_t& value) {
  const unsigned char* taken;
  if (!Take(1, taken)) return false;
  value = taken[0];
  return true;
}

bool ByteReader::Fixed16(std::uint16_t& value) {
  const unsigned char* taken;
  if (!Take(2, taken)) return false;
  value = static_cast<std::uint16_t>(taken[0] | (taken[1] << 8));
  return true;
}

bool ByteReader::Fixed32(std::uint32_t& value) {
  const unsigned char* taken;
  if (!Take(4, taken)) return false;
  value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | taken[i];
  return true;
}

bool ByteReader::Fixed64(std::uint64_t& value) {
  const unsigned char* taken;
  if (!Take(8, taken)) return false;
  value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | taken[i];
  return true;
}

bool ByteReader::Number(std::uint32_t& value) {
  value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    std::uint8_t byte;
    if (!Byte(byte)) return false;
    // The fifth byte holds the top four bits only.
    if (shift == 28 && byte > 0x0F) break;
    value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  Fail("a number in it runs beyond 32 bits");
  return false;
}

bool ByteReader::Signed(std::int32_t& value) {
  std::uint32_t bits;
  if (!Number(bits)) return false;
  value = Unzigzag(bits);
  return true;
}

bool ByteReader::Text(std::string& text) {
  std::uint8_t length;
  const unsigned char* taken;
  if (!Byte(length) || !Take(length, taken)) return false;
  text.assign(reinterpret_cast<const char*>(taken), length);
  return true;
}

bool ByteReader::Part(std::size_t count, ByteReader& part) {
  const unsigned char* taken;
  if (!Take(count, taken)) return false;
  part = ByteReader(taken, count);
  return true;
}

}  // namespace platform::replay
