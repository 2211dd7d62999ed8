// Pictures and places for the tests: colours and patterns that show a
// shifted or mixed-up copy, BMP files written from exact colours, and a
// working directory of a test's own.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace testing_pictures {

// A picture whose every pixel differs from its neighbours, so that a shifted,
// mirrored or scaled copy shows.
platform::PixelGrid Pattern(int width, int height);

// `count` colours that all differ, from dark to bright in every channel.
std::vector<platform::COLORREF> ManyColours(int count);

// A picture of `width` x `height` whose pixels run through the colours, so
// that every colour shows and neighbours differ.
platform::PixelGrid PictureOf(const std::vector<platform::COLORREF>& colours, int width, int height);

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
