// Pictures and places for the display's tests: BMP files written from exact
// colours, and a working directory of a test's own.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace testing_pictures {

// A picture whose every pixel differs from its neighbours, so that a shifted,
// mirrored or scaled copy shows.
platform::PixelGrid Pattern(int width, int height);

// Writes the picture as a 24-bit BMP file.
void WriteBmp(const std::string& path, const platform::PixelGrid& picture);

void WriteText(const std::string& path, const std::string& text);

// A new, empty directory that is the working directory while this lives.
class WorkingDirectory {
 public:
  WorkingDirectory();
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  std::string path;

 private:
  std::string previous;
};

}  // namespace testing_pictures
