// glimworm-pictures: makes the game's shipped pictures at build time.
//
//   glimworm-pictures DESCRIPTION PICTURE.bmp   draws a picture description
//   glimworm-pictures --icon ICON.png [SIZE]     writes the program's icon, at
//                                                SIZE pixels square (a whole
//                                                multiple of its own 32)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "res/icon.h"
#include "tools/pictures/picture_description.h"
#include "tools/pictures/picture_files.h"

namespace {

// Returns 1, the exit code for a failed job, so callers can pass it straight on; a wrong command
// line gives 2.
int Fail(const std::string& message) {
  std::fprintf(stderr, "glimworm-pictures: %s\n", message.c_str());
  return 1;
}

// The icon grown by a whole factor, each of its pixels a square block, as
// the web page's manifest and a phone's home screen ask for larger icons.
int MakeIcon(const std::string& output, const std::string& sizeText) {
  const int size = sizeText.empty() ? resources::IconSize : std::atoi(sizeText.c_str());
  if (size < resources::IconSize || size > 64 * resources::IconSize || size % resources::IconSize != 0) {
    return Fail("an icon's size is a multiple of " + std::to_string(resources::IconSize) + ", not " + sizeText);
  }
  const int factor = size / resources::IconSize;
  const std::vector<std::uint32_t> icon = resources::IconArgb();
  std::vector<std::uint32_t> grown(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      grown[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
          icon[static_cast<std::size_t>(y / factor) * resources::IconSize + static_cast<std::size_t>(x / factor)];
    }
  }
  const std::string error = pictures::WriteWholeFile(output, pictures::EncodePngFile(size, size, grown));
  return error.empty() ? 0 : Fail(error);
}

int MakePicture(const std::string& descriptionPath, const std::string& output) {
  std::ifstream file(descriptionPath, std::ios::binary);
  if (!file) return Fail("cannot read " + descriptionPath);
  std::ostringstream text;
  // An empty file puts nothing into `text`; DrawPictureDescription then reports that the
  // description gives no size.
  text << file.rdbuf();
  const pictures::DrawnPicture drawn = pictures::DrawPictureDescription(text.str());
  if (!drawn.picture) return Fail(descriptionPath + ", " + drawn.error);
  const std::string error = pictures::WriteWholeFile(output, pictures::EncodeBitmapFile(*drawn.picture));
  return error.empty() ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--icon") return MakeIcon(argv[2], argc == 4 ? argv[3] : "");
  if (argc == 3 && argv[1][0] != '-') return MakePicture(argv[1], argv[2]);
  std::fprintf(stderr,
               "usage: glimworm-pictures DESCRIPTION PICTURE.bmp\n"
               "       glimworm-pictures --icon ICON.png [SIZE]\n");
  return 2;
}
