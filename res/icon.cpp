// The picture of the program's icon: a large light-grey rounded head outlined
// in black, with dark-blue eyes and a wide olive grin whose teeth are parted
// by black lines, beside a light-grey band along the left edge.
#include "res/icon.h"

#include <cstddef>
#include <string_view>

namespace resources {

const std::array<std::uint32_t, 16> StandardPalette = {
    0x000000,  // 0 black
    0x800000,  // 1 dark red
    0x008000,  // 2 dark green
    0x808000,  // 3 olive
    0x000080,  // 4 dark blue
    0x800080,  // 5 purple
    0x008080,  // 6 teal
    0xC0C0C0,  // 7 light grey
    0x808080,  // 8 dark grey
    0xFF0000,  // 9 red
    0x00FF00,  // 10 green
    0xFFFF00,  // 11 yellow
    0x0000FF,  // 12 blue
    0xFF00FF,  // 13 magenta
    0x00FFFF,  // 14 cyan
    0xFFFFFF,  // 15 white
};

namespace {

struct IconInk {
  char letter;
  int paletteIndex;  // -1: transparent
};

// The letters of the picture below.
constexpr IconInk IconInks[] = {
    {'.', -1},  // transparent
    {'K', 0},   // black: outlines, the lines between the teeth
    {'S', 7},   // light grey: the head and the band
    {'N', 4},   // dark blue: the eyes
    {'O', 3},   // olive: the teeth
};

// clang-format off
constexpr std::string_view IconRows[IconSize] = {
    "SSS.............................",
    "SSS.............................",
    "SSS..........KKKKKKKKKK.........",
    "SSS........KKSSSSSSSSSSKK.......",
    "SSS......KKSSSSSSSSSSSSSSKK.....",
    "SSS.....KSSSSSSSSSSSSSSSSSSK....",
    "SSS....KSSSSSSSSSSSSSSSSSSSSK...",
    "SSS...KSSSSSSSSSSSSSSSSSSSSSSK..",
    "SSS...KSSSSSNNNSSSSSSNNNSSSSSK..",
    "SSS..KSSSSSNNNNNSSSSNNNNNSSSSSK.",
    "SSS..KSSSSSNNNNNSSSSNNNNNSSSSSK.",
    "SSS..KSSSSSNNNNNSSSSNNNNNSSSSSK.",
    "SSS..KSSSSSSNNNSSSSSSNNNSSSSSSK.",
    "SSS..KSSSSSSSSSSSSSSSSSSSSSSSSK.",
    "SSS..KSSSSSSSSSSSSSSSSSSSSSSSSK.",
    "SSS..KSSKKKKKKKKKKKKKKKKKKKKSSK.",
    "SSS..KSSKOOKOOKOOKOOKOOKOOKOKSK.",
    "SSS..KSSKOOKOOKOOKOOKOOKOOKOKSK.",
    "SSS..KSSKOOKOOKOOKOOKOOKOOKOKSK.",
    "SSS..KSSKKKKKKKKKKKKKKKKKKKKKSK.",
    "SSS..KSSSKOOKOOKOOKOOKOOKOOKSSK.",
    "SSS...KSSKOOKOOKOOKOOKOOKOOKSK..",
    "SSS...KSSSKOKOOKOOKOOKOOKOKSSK..",
    "SSS....KSSSKKKKKKKKKKKKKKKSSK...",
    "SSS.....KSSSSSSSSSSSSSSSSSSK....",
    "SSS......KKSSSSSSSSSSSSSSKK.....",
    "SSS........KKSSSSSSSSSSKK.......",
    "SSS..........KKKKKKKKKK.........",
    "SSS.............................",
    "SSS.............................",
    "SSS.............................",
    "SSS.............................",
};
// clang-format on

constexpr int InkFor(char letter) {
  for (const IconInk& ink : IconInks) {
    if (ink.letter == letter) return ink.paletteIndex;
  }
  return -2;  // not a letter of the picture
}

// Every row is as wide as the icon and uses only the letters above.
constexpr bool IconRowsAreWhole() {
  for (std::string_view row : IconRows) {
    if (row.size() != IconSize) return false;
    for (char letter : row) {
      if (InkFor(letter) == -2) return false;
    }
  }
  return true;
}
static_assert(IconRowsAreWhole(), "each icon row holds 32 letters of the legend");

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

int IconPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= IconSize || y >= IconSize) return -1;
  return InkFor(IconRows[y][static_cast<std::size_t>(x)]);
}

std::vector<std::uint8_t> IconImageResource() {
  std::vector<std::uint8_t> image;
  // The bitmap header: the height counts the colour rows and the mask rows.
  PutLittleEndian(image, 40, 4);                                                 // header size
  PutLittleEndian(image, IconSize, 4);                                           // width
  PutLittleEndian(image, IconSize * 2, 4);                                       // height: colour and mask
  PutLittleEndian(image, 1, 2);                                                  // planes
  PutLittleEndian(image, 4, 2);                                                  // bits per pixel
  PutLittleEndian(image, 0, 4);                                                  // no compression
  PutLittleEndian(image, IconSize * IconSize / 2 + IconSize * IconSize / 8, 4);  // image bytes
  PutLittleEndian(image, 0, 4);
  PutLittleEndian(image, 0, 4);
  PutLittleEndian(image, 0, 4);  // colours used: all 16
  PutLittleEndian(image, 0, 4);
  for (std::uint32_t colour : StandardPalette) {
    image.push_back(static_cast<std::uint8_t>(colour));        // blue
    image.push_back(static_cast<std::uint8_t>(colour >> 8));   // green
    image.push_back(static_cast<std::uint8_t>(colour >> 16));  // red
    image.push_back(0);
  }
  // Colour rows, two pixels to a byte, the left one in the high half; a
  // transparent pixel is black under its mask bit.
  for (int y = IconSize - 1; y >= 0; --y) {
    for (int x = 0; x < IconSize; x += 2) {
      const int left = IconPixel(x, y) < 0 ? 0 : IconPixel(x, y);
      const int right = IconPixel(x + 1, y) < 0 ? 0 : IconPixel(x + 1, y);
      image.push_back(static_cast<std::uint8_t>((left << 4) | right));
    }
  }
  // Mask rows, a set bit where the icon is transparent; 32 pixels fill the
  // four bytes of a row exactly.
  for (int y = IconSize - 1; y >= 0; --y) {
    for (int x = 0; x < IconSize; x += 8) {
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (IconPixel(x + bit, y) < 0) bits |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      image.push_back(bits);
    }
  }
  return image;
}

std::vector<std::uint32_t> IconArgb() {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(IconSize * IconSize);
  for (int y = 0; y < IconSize; ++y) {
    for (int x = 0; x < IconSize; ++x) {
      const int index = IconPixel(x, y);
      pixels.push_back(index < 0 ? 0u : 0xFF000000u | StandardPalette[static_cast<std::size_t>(index)]);
    }
  }
  return pixels;
}

}  // namespace resources
