#include "tools/pictures/picture_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tools/pictures/deflate.h"

namespace pictures {

namespace {

// Writes the lowest `size` bytes, lowest first: 2835 is 0x0B13 and becomes 13 0B 00 00 with size
// 4.
void PutLittle(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutBig(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  // Built once, on the first call. Entry n holds the result of eight single-bit steps on the byte
  // n, so the loop below handles a whole byte with one lookup.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : data) {
    // Reducing after every byte keeps both sums below 65521, so they cannot overflow and each fits
    // its 16-bit half. The single byte 97 gives a = 98 and b = 98, hence 0x00620062.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutChunk(std::vector<std::uint8_t>& file, const char type[4], const std::vector<std::uint8_t>& data) {
  // The length counts the data alone, while the checksum at the end covers type and data but not
  // the length; `typeStart` marks where it begins.
  PutBig(file, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  PutBig(file, Crc32(file.data() + typeStart, file.size() - typeStart));
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmapFile(const platform::PixelGrid& picture) {
  // Bitmap rows are padded to a multiple of 4 bytes: width 2 needs 6 and gets (6 + 3) & ~3 = 8,
  // width 640 needs exactly 1920.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(picture.height);
  std::vector<std::uint8_t> file;
  file.reserve(54 + imageBytes);
  file.push_back('B');
  file.push_back('M');
  PutLittle(file, 54 + imageBytes, 4);  // file size
  PutLittle(file, 0, 4);
  PutLittle(file, 54, 4);  // where the pixels start
  PutLittle(file, 40, 4);  // header size
  PutLittle(file, static_cast<std::uint32_t>(picture.width), 4);
  PutLittle(file, static_cast<std::uint32_t>(picture.height), 4);  // positive: bottom row first
  PutLittle(file, 1, 2);                                           // planes
  PutLittle(file, 24, 2);                                          // bits per pixel
  PutLittle(file, 0, 4);                                           // no compression
  PutLittle(file, imageBytes, 4);
  PutLittle(file, 2835, 4);  // 72 dots per inch
  PutLittle(file, 2835, 4);
  PutLittle(file, 0, 4);
  PutLittle(file, 0, 4);
  for (int y = picture.height - 1; y >= 0; --y) {
    const std::size_t rowStart = file.size();
    for (int x = 0; x < picture.width; ++x) {
      const platform::COLORREF colour = picture.At(x, y);
      // A COLORREF keeps red in its lowest byte, whereas the file wants blue first, so the bytes
      // go out from high to low.
      file.push_back(static_cast<std::uint8_t>(colour >> 16));  // blue
      file.push_back(static_cast<std::uint8_t>(colour >> 8));   // green
      file.push_back(static_cast<std::uint8_t>(colour));        // red
    }
    while (file.size() - rowStart < rowBytes) file.push_back(0);
  }
  return file;
}

std::vector<std::uint8_t> EncodePngFile(int width, int height, const std::vector<std::uint32_t>& argb) {
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig(header, static_cast<std::uint32_t>(width));
  PutBig(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
  PutChunk(file, "IHDR", header);

  // The rows, each after its filter byte 0, as the zlib stream wants them.
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = argb[static_cast<std::size_t>(y) * width + x];
      raw.push_back(static_cast<std::uint8_t>(pixel >> 16));
      raw.push_back(static_cast<std::uint8_t>(pixel >> 8));
      raw.push_back(static_cast<std::uint8_t>(pixel));
      raw.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
  }
  // A zlib stream: its header, the rows deflated, and their checksum.
  std::vector<std::uint8_t> stream = {0x78, 0x01};
  const std::vector<std::uint8_t> deflated = DeflateRepeats(raw, 4, static_cast<std::size_t>(width) * 4 + 1);
  stream.insert(stream.end(), deflated.begin(), deflated.end());
  PutBig(stream, Adler32(raw));
  PutChunk(file, "IDAT", stream);
  PutChunk(file, "IEND", {});
  return file;
}

std::string WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // In the same folder as the target, so the rename need not cross file systems. Until then an
  // older file at `path` stays complete.
  const std::string partial = path + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return "cannot write " + partial + ": " + std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved at once because fclose may set errno anew.
  const int writeError = errno;
  // Closed even after a failed write. Buffered bytes may reach the disk only now, so a failure
  // here counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(partial.c_str());
    return "cannot write " + partial + ": " + std::strerror(written ? errno : writeError);
  }
  // The finished file takes the picture's name, replacing one there: the
  // C library's rename refuses to replace on Windows, the filesystem's does.
  std::error_code renameError;
  // The overload with an error code reports a failure through it instead of throwing, which lets
  // the partial file be removed below.
  std::filesystem::rename(partial, path, renameError);
  if (renameError) {
    std::remove(partial.c_str());
    return "cannot name the picture " + path + ": " + renameError.message();
  }
  return {};
}

}  // namespace pictures
