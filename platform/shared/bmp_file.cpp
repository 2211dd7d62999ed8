// The BMP decoder: the header read and checked against what the file can
// hold before any memory is sought for the pixels, then the pixels turned
// into exact colours.
#include "platform/shared/bmp_file.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/data_file.h"
#include "platform/shared/pixel_format.h"

namespace platform {

namespace {

constexpr std::size_t FileHeaderBytes = 14;
// The file header, the largest header there is (124 bytes), four masks
// and the largest palette (256 colours of 4 bytes): the most that comes
// before the pixels.
constexpr std::size_t LargestHeadBytes = FileHeaderBytes + 124 + 16 + 256 * 4;

enum Compression : std::uint32_t {
  Plain = 0,
  RunLength8 = 1,
  RunLength4 = 2,
  BitFields = 3,
  Jpeg = 4,
  Png = 5,
  AlphaBitFields = 6,
};

std::uint32_t Get16(const unsigned char* at) { return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8; }
std::uint32_t Get32(const unsigned char* at) {
  return Get16(at) | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

struct Layout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = Plain;
  // Of 16- and 32-bit pixels. A bit field may be empty: its channel is
  // always 0.
  PixelFormat format;
  std::vector<COLORREF> palette;
  std::uint64_t dataOffset = 0;
  std::uint64_t dataBytes = 0;  // of the pixels, to be read from dataOffset
  std::uint64_t rowBytes = 0;   // of a stored row, for pictures that are not run-length encoded
};

std::string NotABitmap(const std::string& why) { return "is not a bitmap: " + why; }

std::string Claim(const Layout& layout) {
  return "its header claims " + std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels";
}

bool Refuse(std::string& problem, std::string why) {
  problem = std::move(why);
  return false;
}

// The header, its masks and its palette from the file's first bytes
// (`head`, as many as there are up to LargestHeadBytes), and where the
// pixels lie in a file of `fileSize` bytes. Nothing is sought for the
// pixels unless the file can hold them and the game can take them.
bool ReadLayout(const unsigned char* head, std::size_t headSize, std::uint64_t fileSize, Layout& layout,
                std::string& problem) {
  if (fileSize == 0) return Refuse(problem, NotABitmap("the file is empty"));
  if (headSize < 2 || head[0] != 'B' || head[1] != 'M') {
    return Refuse(problem, NotABitmap("it does not begin with \"BM\""));
  }
  if (headSize < FileHeaderBytes + 4) return Refuse(problem, NotABitmap("the file ends inside its header"));
  const std::uint32_t infoBytes = Get32(head + FileHeaderBytes);
  const bool core = infoBytes == 12;
  if (!core && infoBytes != 40 && infoBytes != 52 && infoBytes != 56 && infoBytes != 108 && infoBytes != 124) {
    return Refuse(problem, NotABitmap("its header of " + std::to_string(infoBytes) + " bytes is of no known kind"));
  }
  if (headSize < FileHeaderBytes + infoBytes) return Refuse(problem, NotABitmap("the file ends inside its header"));
  const unsigned char* info = head + FileHeaderBytes;
  std::uint32_t coloursUsed = 0;
  if (core) {
    // The older header: unsigned 16-bit sizes, always bottom-up.
    layout.width = Get16(info + 4);
    layout.height = Get16(info + 6);
    layout.bits = static_cast<int>(Get16(info + 10));
  } else {
    layout.width = static_cast<std::int32_t>(Get32(info + 4));
    layout.height = static_cast<std::int32_t>(Get32(info + 8));
    layout.bits = static_cast<int>(Get16(info + 14));
    layout.compression = Get32(info + 16);
    coloursUsed = Get32(info + 32);
  }
  if (layout.width <= 0) return Refuse(problem, NotABitmap("its width is " + std::to_string(layout.width)));
  if (layout.height == 0) return Refuse(problem, NotABitmap("its height is 0"));
  layout.topDown = layout.height < 0;
  if (layout.topDown) layout.height = -layout.height;

  const int bits = layout.bits;
  const std::uint32_t compression = layout.compression;
  const auto depth = [&] { return NotABitmap(std::to_string(bits) + " bits a pixel"); };
  switch (compression) {
    case Plain:
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return Refuse(problem, depth() + " is no depth it can have");
      }
      break;
    case RunLength8:
    case RunLength4:
      if (bits != (compression == RunLength8 ? 8 : 4)) {
        return Refuse(problem, depth() + " do not go with its run-length encoding");
      }
      if (layout.topDown) return Refuse(problem, NotABitmap("a run-length encoded picture is never top-down"));
      break;
    case BitFields:
    case AlphaBitFields:
      if (bits != 16 && bits != 32) return Refuse(problem, depth() + " do not go with bit fields");
      break;
    case Jpeg:
      return Refuse(problem, NotABitmap("it holds a JPEG picture"));
    case Png:
      return Refuse(problem, NotABitmap("it holds a PNG picture"));
    default:
      return Refuse(problem, NotABitmap("its compression " + std::to_string(compression) + " is of no known kind"));
  }

  // Bit fields follow the 40-byte header, or lie inside the larger ones:
  // at the same place in the file either way.
  std::size_t paletteAt = FileHeaderBytes + infoBytes;
  if (compression == BitFields || compression == AlphaBitFields) {
    const std::size_t masksAt = FileHeaderBytes + 40;
    if (infoBytes == 40) paletteAt += compression == BitFields ? 12 : 16;
    if (headSize < masksAt + 12) return Refuse(problem, NotABitmap("the file ends inside its bit fields"));
    layout.format.bitCount = bits;
    PixelChannel* channels[] = {&layout.format.red, &layout.format.green, &layout.format.blue};
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t mask = Get32(head + masksAt + 4 * i);
      if (mask != 0 && !PixelChannelFromMask(mask, bits, channels[i])) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%08X", static_cast<unsigned>(mask));
        return Refuse(problem, NotABitmap(std::string("its bit field ") + shown + " is no mask " +
                                          std::to_string(bits) + "-bit pixels can have"));
      }
    }
  } else if (bits == 16 || bits == 32) {
    layout.format = PlainPixelFormat(bits);
  }

  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    const std::uint32_t count = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
    const std::size_t entryBytes = core ? 3 : 4;
    if (headSize < paletteAt + count * entryBytes) {
      return Refuse(problem, NotABitmap("the file ends inside its palette"));
    }
    layout.palette.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const unsigned char* entry = head + paletteAt + i * entryBytes;
      layout.palette[i] = RGB(entry[2], entry[1], entry[0]);
    }
  }

  layout.dataOffset = Get32(head + 10);
  if (layout.dataOffset > fileSize) return Refuse(problem, NotABitmap("its pixels would start beyond its end"));
  const std::uint64_t available = fileSize - layout.dataOffset;
  const std::int64_t pixels = layout.width * layout.height;  // both below 2^31
  if (compression != RunLength8 && compression != RunLength4) {
    layout.rowBytes = (static_cast<std::uint64_t>(layout.width) * static_cast<unsigned>(bits) + 31) / 32 * 4;
    // The last row may go without its padding.
    const std::uint64_t lastRow = (static_cast<std::uint64_t>(layout.width) * static_cast<unsigned>(bits) + 7) / 8;
    if (available < lastRow ||
        static_cast<std::uint64_t>(layout.height - 1) > (available - lastRow) / layout.rowBytes) {
      return Refuse(problem, NotABitmap(Claim(layout) + ", more than its " + std::to_string(fileSize) + " bytes hold"));
    }
    layout.dataBytes = layout.rowBytes * static_cast<std::uint64_t>(layout.height - 1) + lastRow;
  }
  // A run-length picture's bytes say nothing of its size: a jump skips up
  // to 255 x 255 pixels in four bytes, and the end of the picture may come
  // at once, the pixels not reached keeping colour 0. Its pixels are held
  // only within what any picture may have.
  if (pixels > LargestPicturePixels) {
    return Refuse(problem, "is too large: " + Claim(layout) + ", more than the " +
                               std::to_string(LargestPicturePixels) + " that a picture may have");
  }
  if (compression == RunLength8 || compression == RunLength4) {
    // Writers spend two bytes on a run of one pixel, and some add runs
    // beyond the right edge before the end of each row: twice that is more
    // than any writer needs, and a file that goes on beyond it is not read.
    const std::uint64_t most =
        4 * static_cast<std::uint64_t>(pixels) + 4 * static_cast<std::uint64_t>(layout.height) + 2;
    layout.dataBytes = available < most ? available : most;
  }
  return true;
}

COLORREF PaletteColour(const std::vector<COLORREF>& palette, std::uint32_t index) {
  // An index beyond a short palette shows black.
  return index < palette.size() ? palette[index] : 0;
}

// The bytes of a run-length picture, handed to the decoder as it gets to
// them: from memory, or from the file a piece at a time, so that no more of
// the file is read or held than the picture takes up to its end.
class RunStream {
 public:
  virtual ~RunStream() = default;
  // The next `count` bytes (at most 256), at `bytes` until the next call;
  // false, with the problem told, when the stream ends before them or
  // cannot be read.
  virtual bool Take(std::size_t count, const unsigned char*& bytes, std::string& problem) = 0;
  // Passes over up to `count` bytes, as many as there are.
  virtual void Skip(std::size_t count) = 0;
};

std::string EndsEarly() { return NotABitmap("the file ends before its pixels do"); }

class MemoryRunStream final : public RunStream {
 public:
  MemoryRunStream(const unsigned char* data, std::size_t size) : data(data), size(size) {}
  bool Take(std::size_t count, const unsigned char*& bytes, std::string& problem) override {
    if (size - at < count) return Refuse(problem, EndsEarly());
    bytes = data + at;
    at += count;
    return true;
  }
  void Skip(std::size_t count) override { at += std::min(count, size - at); }

 private:
  const unsigned char* data;
  std::size_t size;
  std::size_t at = 0;
};

// Reads `limit` bytes of `file` from `offset` on, in pieces of PieceBytes.
class FileRunStream final : public RunStream {
 public:
  static constexpr std::size_t PieceBytes = 64 * 1024;

  FileRunStream(DataFile& file, std::uint64_t offset, std::uint64_t limit) : file(file), next(offset), left(limit) {}

  bool Take(std::size_t count, const unsigned char*& bytes, std::string& problem) override {
    if (held.size() - at < count && !Fill(count, problem)) return false;
    bytes = held.data() + at;
    at += count;
    return true;
  }
  void Skip(std::size_t count) override {
    std::string unread;
    if (held.size() - at < count) Fill(count, unread);
    at += std::min(count, held.size() - at);
  }

 private:
  // Keeps what is not yet taken and reads on until `count` bytes wait.
  bool Fill(std::size_t count, std::string& problem) {
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(at));
    at = 0;
    while (held.size() < count) {
      const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(PieceBytes, left));
      if (piece == 0) return Refuse(problem, EndsEarly());
      if (!file.ReadAt(next, piece, read)) return Refuse(problem, file.Problem());
      if (read.empty()) {
        left = 0;  // the file became shorter
        continue;
      }
      held.insert(held.end(), read.begin(), read.end());
      next += read.size();
      left -= read.size();
    }
    return true;
  }

  DataFile& file;
  std::uint64_t next;  // where the next piece is read from
  std::uint64_t left;  // of what may be read
  std::vector<unsigned char> held, read;
  std::size_t at = 0;  // the first byte of `held` not yet taken
};

// Runs of one colour, absolute stretches, ends of rows and jumps, as
// Windows writes them. Pixels that no run reaches keep the first colour of
// the palette; runs beyond the right edge are cut off there.
bool DecodeRunLength(const Layout& layout, RunStream& stream, PixelGrid& picture, std::string& problem) {
  const bool eight = layout.compression == RunLength8;
  std::fill(picture.pixels.begin(), picture.pixels.end(), PaletteColour(layout.palette, 0));
  std::int64_t x = 0, row = 0;  // row 0 is the bottom one
  const auto put = [&](std::uint32_t index) {
    if (x < picture.width) {
      const std::size_t y = static_cast<std::size_t>(layout.height - 1 - row);
      picture.pixels[y * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)] =
          PaletteColour(layout.palette, index);
    }
    ++x;
  };
  const unsigned char* bytes = nullptr;
  while (row < layout.height) {
    if (!stream.Take(2, bytes, problem)) return false;
    const unsigned count = bytes[0], value = bytes[1];
    if (count > 0) {
      // Pixels past the right edge are not drawn: the run skips them at once.
      const std::int64_t drawn = x >= picture.width ? 0 : std::min<std::int64_t>(count, picture.width - x);
      for (std::int64_t i = 0; i < drawn; ++i) put(eight ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
      x += count - drawn;
    } else if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (!stream.Take(2, bytes, problem)) return false;
      x += bytes[0];
      row += bytes[1];
    } else {
      const std::size_t stored = eight ? value : (value + 1) / 2;
      if (!stream.Take(stored, bytes, problem)) return false;
      for (unsigned i = 0; i < value; ++i) {
        put(eight ? bytes[i] : (i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F));
      }
      // Each stretch fills whole 16-bit words.
      stream.Skip(stored & 1);
    }
  }
  return true;
}

bool IsRunLength(const Layout& layout) { return layout.compression == RunLength8 || layout.compression == RunLength4; }

// The picture's pixels, held within what a picture may have.
bool MakePicture(const Layout& layout, PixelGrid& decoded, std::string& problem) {
  try {
    decoded = PixelGrid(static_cast<int>(layout.width), static_cast<int>(layout.height));
  } catch (const std::bad_alloc&) {
    return Refuse(problem, "is too large to hold");
  }
  return true;
}

// Stored rows, all of them at `data`.
bool DecodeRows(const Layout& layout, const unsigned char* data, std::size_t size, PixelGrid& picture,
                std::string& problem) {
  if (size < layout.dataBytes) return Refuse(problem, EndsEarly());
  PixelGrid decoded;
  if (!MakePicture(layout, decoded, problem)) return false;
  DecodeStoredRows(data, static_cast<std::size_t>(layout.rowBytes), layout.topDown, layout.bits, layout.palette,
                   layout.format, decoded);
  picture = std::move(decoded);
  return true;
}

bool DecodeRuns(const Layout& layout, RunStream& stream, PixelGrid& picture, std::string& problem) {
  PixelGrid decoded;
  if (!MakePicture(layout, decoded, problem) || !DecodeRunLength(layout, stream, decoded, problem)) return false;
  picture = std::move(decoded);
  return true;
}

}  // namespace

PixelFormat PlainPixelFormat(int bits) {
  PixelFormat format;
  if (bits == 16) PixelFormatFromMasks(16, Rgb555Masks.red, Rgb555Masks.green, Rgb555Masks.blue, &format);
  if (bits == 32) PixelFormatFromMasks(32, 0xFF0000, 0x00FF00, 0x0000FF, &format);
  return format;
}

void DecodeStoredRows(const unsigned char* rows, std::size_t rowBytes, bool topDown, int bits,
                      const std::vector<COLORREF>& palette, const PixelFormat& format, PixelGrid& picture) {
  for (long stored = 0; stored < picture.height; ++stored) {
    const unsigned char* row = rows + static_cast<std::size_t>(stored) * rowBytes;
    const long y = topDown ? stored : picture.height - 1 - stored;
    COLORREF* out = &picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)];
    for (long x = 0; x < picture.width; ++x) {
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const long bit = x * bits;
          const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
          out[x] = PaletteColour(palette, (row[bit / 8] >> shift) & ((1u << bits) - 1));
          break;
        }
        case 24:
          out[x] = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        default:
          out[x] = UnpackPixel(format, ReadPixel(row + x * (bits / 8), bits / 8));
      }
    }
  }
}

bool DecodeBmp(const unsigned char* bytes, std::size_t size, PixelGrid& picture, std::string& problem) {
  Layout layout;
  const std::size_t headSize = size < LargestHeadBytes ? size : LargestHeadBytes;
  if (!ReadLayout(bytes, headSize, size, layout, problem)) return false;
  const unsigned char* data = bytes + layout.dataOffset;
  if (IsRunLength(layout)) {
    // No more is looked at than a read of the file would give.
    MemoryRunStream stream(data, static_cast<std::size_t>(layout.dataBytes));
    return DecodeRuns(layout, stream, picture, problem);
  }
  return DecodeRows(layout, data, static_cast<std::size_t>(size - layout.dataOffset), picture, problem);
}

bool ReadBmpFile(const char* name, PixelGrid& picture, std::string& problem) {
  DataFile file(name);
  if (!file.IsOpen()) return Refuse(problem, file.Problem());
  try {
    std::vector<unsigned char> head;
    if (!file.ReadAt(0, LargestHeadBytes, head)) return Refuse(problem, file.Problem());
    Layout layout;
    if (!ReadLayout(head.data(), head.size(), file.Size(), layout, problem)) return false;
    if (IsRunLength(layout)) {
      FileRunStream stream(file, layout.dataOffset, layout.dataBytes);
      return DecodeRuns(layout, stream, picture, problem);
    }
    std::vector<unsigned char> data;
    if (!file.ReadAt(layout.dataOffset, static_cast<std::size_t>(layout.dataBytes), data)) {
      return Refuse(problem, file.Problem());
    }
    return DecodeRows(layout, data.data(), data.size(), picture, problem);
  } catch (const std::bad_alloc&) {
    return Refuse(problem, "is too large to hold");
  }
}

}  // namespace platform
