/*
 * Builds pictures from fixed formulas, writes test files and moves the process into a directory of
 * its own. The same arguments give the same pixels, so a test can compute its expected picture
 * again. WorkingDirectory changes process-wide state, so objects that overlap must end in reverse
 * order.
 */
#include "tests/support/test_pictures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/temporary_directory.h"
#include "tools/pictures/picture_files.h"

namespace testing_pictures {

platform::PixelGrid Pattern(int width, int height) {
  platform::PixelGrid picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The casts keep the low 8 bits: (0, 0) gives 1, 2, 3, and at x = 37 red is 260, stored as
      // 4.
      picture.At(x, y) = platform::RGB(static_cast<std::uint8_t>(x * 7 + 1), static_cast<std::uint8_t>(y * 13 + 2),
                                       static_cast<std::uint8_t>((x + y) * 29 + 3));
    }
  }
  return picture;
}

std::vector<platform::COLORREF> ManyColours(int count) {
  std::vector<platform::COLORREF> colours;
  // Since 37 is odd, blue takes 256 different values before it repeats, which keeps the first 256
  // colours apart.
  for (int i = 0; i < count; ++i)
    colours.push_back(platform::RGB(static_cast<std::uint8_t>(i * 12), static_cast<std::uint8_t>(255 - i * 11),
                                    static_cast<std::uint8_t>(i * 37)));
  return colours;
}

platform::PixelGrid PictureOf(const std::vector<platform::COLORREF>& colours, int width, int height) {
  platform::PixelGrid picture(width, height);
  // `colours` must not be empty, as its size is the divisor. With 7 colours, pixel (2, 1) takes
  // entry 11 % 7 = 4.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.At(x, y) = colours[static_cast<std::size_t>(x * 3 + y * 5) % colours.size()];
  return picture;
}

void WriteBmp(const std::string& path, const platform::PixelGrid& picture) {
  const std::string problem = pictures::WriteWholeFile(path, pictures::EncodeBitmapFile(picture));
  if (!problem.empty()) throw std::runtime_error(problem);
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

WorkingDirectory::WorkingDirectory() {
  path = testing_support::MakeTemporaryDirectory("glimworm-display").string();
  previous = std::filesystem::current_path().string();
  std::filesystem::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace testing_pictures
