/*
 * Makes picture files for the display tests: a computed pattern, a writer that saves a grid as a
 * 24-bit BMP through SDL, and a temporary working directory that lasts as long as its object.
 */
#include "tests/display/test_pictures.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_pictures {

platform::PixelGrid Pattern(int width, int height) {
  platform::PixelGrid picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each channel wraps at 256: at x = 37 red is 260, stored as 4.
      picture.At(x, y) = platform::RGB(static_cast<std::uint8_t>(x * 7 + 1), static_cast<std::uint8_t>(y * 13 + 2),
                                       static_cast<std::uint8_t>((x + y) * 29 + 3));
    }
  }
  return picture;
}

void WriteBmp(const std::string& path, const platform::PixelGrid& picture) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 24, SDL_PIXELFORMAT_BGR24);
  if (surface == nullptr) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < picture.height; ++y) {
    // Rows are found by pitch, not by 3 * width, because SDL may pad them.
    auto* row = static_cast<unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < picture.width; ++x) {
      const platform::COLORREF colour = picture.At(x, y);
      row[x * 3 + 0] = static_cast<unsigned char>(colour >> 16);  // blue
      row[x * 3 + 1] = static_cast<unsigned char>(colour >> 8);   // green
      row[x * 3 + 2] = static_cast<unsigned char>(colour);        // red
    }
  }
  // The result is kept so that the surface is freed before a failure throws.
  const int saved = SDL_SaveBMP(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) throw std::runtime_error(SDL_GetError());
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

WorkingDirectory::WorkingDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glimworm-display-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  path = pattern;
  previous = std::filesystem::current_path().string();
  std::filesystem::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
  // The old directory is entered again before the temporary one is removed.
  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace testing_pictures
