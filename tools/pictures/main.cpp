// glimworm-pictures: makes the game's shipped pictures at build time.
//
//   glimworm-pictures DESCRIPTION PICTURE.bmp   draws a picture description
//   glimworm-pictures --icon ICON.png            writes the program's icon
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

int MakeIcon(const std::string& output) {
  const std::string error = pictures::WriteWholeFile(
      output, pictures::EncodePngFile(resources::IconSize, resources::IconSize, resources::IconArgb()));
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
  if (argc == 3 && std::string(argv[1]) == "--icon") return MakeIcon(argv[2]);
  // A first argument beginning with '-' is not taken for a file name, so a mistyped option leads
  // to the usage text.
  if (argc == 3 && argv[1][0] != '-') return MakePicture(argv[1], argv[2]);
  std::fprintf(stderr,
               "usage: glimworm-pictures DESCRIPTION PICTURE.bmp\n"
               "       glimworm-pictures --icon ICON.png\n");
  return 2;
}
