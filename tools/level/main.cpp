// glimworm-level: makes, shows and pictures the game's level file.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "tools/level/level_map.h"
#include "tools/pictures/picture_files.h"

namespace {

void Usage(std::ostream& out) {
  out << "usage:\n"
         "  glimworm-level compile MAP LVL      turn a text map into a level file\n"
         "  glimworm-level show LVL             print the map of a level file\n"
         "  glimworm-level render LVL OUT.bmp   draw a level's walls on a 640 x 441 picture\n"
         "\n"
      << levelmap::MapFormatHelp;
}

bool ReadFile(const char* path, std::vector<unsigned char>& bytes) {
  // Binary mode keeps each byte as stored; text mode on Windows would change line ends and could
  // stop early at a byte 0x1A. A map's "\r" therefore reaches CompileMap, which drops it.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "glimworm-level: cannot open " << path << ": " << std::strerror(errno) << '\n';
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::cerr << "glimworm-level: cannot read " << path << '\n';
    return false;
  }
  return true;
}

bool WriteFile(const char* path, const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk may show up only here. The stream keeps
  // its failure state, and the one test below covers opening, writing and closing.
  file.close();
  if (!file) {
    std::cerr << "glimworm-level: cannot write " << path << '\n';
    return false;
  }
  return true;
}

// A level file's bytes, complete; the game reads no further than its first
// 88,392 bytes, so anything after them is pointed out.
bool ReadLevel(const char* path, std::vector<unsigned char>& level) {
  if (!ReadFile(path, level)) return false;
  // A surplus is only a note, written to stderr so that it does not mix with the map that Show
  // prints on stdout. A file that is too short passes here and is refused by ShowLevel or
  // RenderLevel.
  if (level.size() > LevelFileBytes)
    std::cerr << "glimworm-level: note: " << path << " holds " << level.size()
              << " bytes; the game reads only the first " << LevelFileBytes << '\n';
  return true;
}

// Returns the exit code 1 so that a caller can report and leave in one statement; main keeps 2 for
// a wrong command line.
int Fail(const char* path, const std::string& error) {
  std::cerr << "glimworm-level: " << path << ": " << error << '\n';
  return 1;
}

int Compile(const char* mapPath, const char* levelPath) {
  std::vector<unsigned char> text;
  if (!ReadFile(mapPath, text)) return 1;
  std::vector<unsigned char> level;
  std::string error;
  // The map is converted completely before the output is opened, so a mistake in the map leaves an
  // existing level file untouched.
  if (!levelmap::CompileMap(std::string(text.begin(), text.end()), level, error)) return Fail(mapPath, error);
  return WriteFile(levelPath, level) ? 0 : 1;
}

int Show(const char* levelPath) {
  std::vector<unsigned char> level;
  if (!ReadLevel(levelPath, level)) return 1;
  std::string map, error;
  if (!levelmap::ShowLevel(level, map, error)) return Fail(levelPath, error);
  std::cout << map;
  // Flushed before the stream is tested, since a failed write to a redirected output may not
  // appear until the buffer is emptied.
  std::cout.flush();
  return std::cout ? 0 : 1;
}

int Render(const char* levelPath, const char* picturePath) {
  std::vector<unsigned char> level;
  if (!ReadLevel(levelPath, level)) return 1;
  platform::PixelGrid picture;
  std::string error;
  if (!levelmap::RenderLevel(level, picture, error)) return Fail(levelPath, error);
  // Success is the empty string here, unlike the bool results of the level functions.
  const std::string failure = pictures::WriteWholeFile(picturePath, pictures::EncodeBitmapFile(picture));
  if (!failure.empty()) return Fail(picturePath, failure);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // argc counts the program name and the command too, so two paths make 4. A known command with
  // the wrong number of paths matches none of these lines and ends at the usage text with code 2.
  if (command == "compile" && argc == 4) return Compile(argv[2], argv[3]);
  if (command == "show" && argc == 3) return Show(argv[2]);
  if (command == "render" && argc == 4) return Render(argv[2], argv[3]);
  if (command == "help" || command == "--help" || command == "-h") {
    Usage(std::cout);
    return 0;
  }
  Usage(std::cerr);
  return 2;
}
