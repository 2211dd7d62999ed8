// The level tool's map: compiling, showing, rendering, and its messages for
// bad input.
#include "tools/level/level_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/level_file.h"
#include "game/palette.h"

namespace {

// A map with no walls: 90 rows of 129 dots, each closed by a newline, so 130 characters a row and
// 11700 in all. The other tests cut and patch it by these offsets.
std::string FreeMap() {
  std::string map;
  for (int row = 0; row < levelmap::MapHeight; ++row) map += std::string(levelmap::MapWidth, '.') + '\n';
  return map;
}

// Puts a wall into a map at cell (cx, cy).
void Wall(std::string& map, int cx, int cy) {
  // Cells count from -1, hence the + 1 on both coordinates, and the newline adds one to the row's
  // width. Cell (-1, -1) is offset 0; cell (3, 4) is 5 * 130 + 4 = 654.
  map[static_cast<std::size_t>(cy + 1) * (levelmap::MapWidth + 1) + static_cast<std::size_t>(cx + 1)] = '#';
}

TEST(LevelMap, CompilesWallsRowByRowAndShowsThemBackExactly) {
  std::string map = FreeMap();
  // The four edge corners, both ends of the pellet's range, the restart corner.
  const LevelCell walls[] = {{-1, -1}, {127, -1}, {0, 0}, {64, 60}, {126, 86}, {-1, 88}, {127, 88}};
  for (const LevelCell& w : walls) Wall(map, w.cx, w.cy);

  std::vector<unsigned char> level;
  std::string error;
  ASSERT_TRUE(levelmap::CompileMap(map, level, error)) << error;
  ASSERT_EQ(level.size(), LevelFileBytes);
  int i = 0;
  for (const LevelCell& w : walls) {
    EXPECT_EQ(LevelEntry(level.data(), i).cx, w.cx) << i;
    EXPECT_EQ(LevelEntry(level.data(), i).cy, w.cy) << i;
    ++i;
  }
  // `i` goes on from 7, the first entry after the walls. ASSERT stops at the first wrong entry
  // instead of reporting thousands.
  for (; i < LevelEntryCount; ++i) {
    ASSERT_EQ(LevelEntry(level.data(), i).cx, UnusedLevelCell.cx) << i;
    ASSERT_EQ(LevelEntry(level.data(), i).cy, UnusedLevelCell.cy) << i;
  }

  // The way back is checked on the text and on the bytes: the shown map equals the source, and
  // compiling it again gives the same level.
  std::string shown;
  ASSERT_TRUE(levelmap::ShowLevel(level, shown, error)) << error;
  EXPECT_EQ(shown, map);
  std::vector<unsigned char> again;
  ASSERT_TRUE(levelmap::CompileMap(shown, again, error)) << error;
  EXPECT_EQ(again, level);
}

TEST(LevelMap, CommentsEmptyLinesAndCarriageReturnsAreSkipped) {
  std::string map = FreeMap();
  Wall(map, 5, 5);
  std::string dressed = "; a comment\r\n\n";
  // Rewrites each row with a carriage return before its newline. Every row of FreeMap ends in a
  // newline, so `find` succeeds each time and `start` ends at the map's size.
  for (std::size_t start = 0; start < map.size();) {
    const std::size_t end = map.find('\n', start);
    dressed += map.substr(start, end - start) + "\r\n";
    start = end + 1;
  }
  dressed += "; the end\n\n";
  std::vector<unsigned char> plain, fromDressed;
  std::string error;
  ASSERT_TRUE(levelmap::CompileMap(map, plain, error)) << error;
  ASSERT_TRUE(levelmap::CompileMap(dressed, fromDressed, error)) << error;
  EXPECT_EQ(fromDressed, plain);
}

// Each case spoils a free map in one way and looks for its message as a part of the error, so the
// text around it may vary. A refused map must also leave the level empty.
TEST(LevelMap, BadMapsAreRefusedWithTheirPlace) {
  const std::string free = FreeMap();
  const std::size_t line = levelmap::MapWidth + 1;
  // Every cell becomes a wall, 129 * 90 = 11610 of them, while the newlines stay, so the rows are
  // valid and only the count is too high.
  std::string tooManyWalls = free;
  for (char& c : tooManyWalls)
    if (c == '.') c = '#';
  const struct {
    const char* name;
    std::string map;
    const char* message;
  } maps[] = {
      {"a short row", free.substr(0, 2 * line) + std::string(128, '.') + "\n" + free.substr(3 * line),
       "line 3: 128 characters; a row has 129"},
      {"a long row", free.substr(0, line - 1) + ".\n" + free.substr(line), "line 1: 130 characters; a row has 129"},
      {"an unknown character", free.substr(0, line + 4) + "x" + free.substr(line + 5),
       "line 2, column 5 (cell 3, 0): unknown character 'x'"},
      {"a tab", free.substr(0, 4) + "\t" + free.substr(5),
       "line 1, column 5 (cell 3, -1): unknown character byte 0x09"},
      {"a row missing", free.substr(line), "the map has 89 rows; it needs 90"},
      {"a row too many", free + free.substr(0, line), "line 91: the map already has its 90 rows"},
      {"nothing at all", "", "the map has 0 rows"},
      {"more walls than entries", tooManyWalls, "the map has 11610 walls; a level file holds at most 11049"},
  };
  for (const auto& m : maps) {
    SCOPED_TRACE(m.name);
    std::vector<unsigned char> level;
    std::string error;
    EXPECT_FALSE(levelmap::CompileMap(m.map, level, error));
    EXPECT_NE(error.find(m.message), std::string::npos) << error;
    EXPECT_TRUE(level.empty());
  }
}

TEST(LevelMap, ShortLevelFilesAreRefused) {
  // An empty file, a single plane, and a file one byte short of full; showing and rendering must
  // both refuse each.
  for (std::size_t size : {std::size_t{0}, LevelPlaneBytes, LevelFileBytes - 1}) {
    const std::vector<unsigned char> level(size);
    std::string text, error;
    platform::PixelGrid picture;
    EXPECT_FALSE(levelmap::ShowLevel(level, text, error));
    EXPECT_NE(error.find("holds " + std::to_string(size) + " bytes; a level file has 88392"), std::string::npos)
        << error;
    EXPECT_FALSE(levelmap::RenderLevel(level, picture, error));
  }
}

TEST(LevelMap, RendersTheWallsAsTheGameDrawsThem) {
  std::string map = FreeMap();
  Wall(map, 3, 4);
  Wall(map, 127, 88);
  std::vector<unsigned char> level;
  std::string error;
  ASSERT_TRUE(levelmap::CompileMap(map, level, error));
  platform::PixelGrid picture;
  ASSERT_TRUE(levelmap::RenderLevel(level, picture, error));
  // The expected picture comes from the game's own drawing code on a fresh canvas. Comparing all
  // pixels also shows anything drawn outside the two blocks; the second wall is the map's last
  // cell.
  platform::MemoryCanvas expected(640, 441);
  Board::DrawWallBlock(expected.dc(), 3, 4);
  Board::DrawWallBlock(expected.dc(), 127, 88);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 441);
  EXPECT_EQ(picture.pixels, expected.grid.pixels);
}

// The tool itself: exit codes and messages.
class LevelTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the directories of different tests apart, and create_directories
    // accepts one that already exists.
    directory = std::filesystem::temp_directory_path() /
                ("glimworm-level-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  // Runs the tool; returns its exit code, with its standard error in `messages`.
  int Run(const std::string& arguments, std::string& messages) {
    const std::filesystem::path errors = directory / "errors.txt";
    // The shell runs this line and does the redirections; spaces separate the arguments. Both
    // output files are overwritten on each run, so `messages` holds the latest run alone.
    const std::string command = std::string(GLIMWORM_LEVEL_TOOL) + " " + arguments + " >" +
                                (directory / "out.txt").string() + " 2>" + errors.string();
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    messages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // std::system gives a wait status, from which the exit code has to be taken; -1 stands for a
    // tool that did not end by exiting.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Path(const char* name) const { return (directory / name).string(); }

  std::filesystem::path directory;
};

TEST_F(LevelTool, CompilesShowsAndRendersOrSaysWhatIsWrong) {
  {
    std::ofstream(Path("good.txt")) << FreeMap();
    std::string bad = FreeMap();
    // Offset 7 lies in the first row, which is column 8 and cell (6, -1), as the message below
    // expects.
    bad[7] = '@';
    std::ofstream(Path("bad.txt")) << bad;
    std::ofstream(Path("short.lvl")) << "only a few bytes";
  }
  std::string messages;
  EXPECT_EQ(Run("compile " + Path("good.txt") + " " + Path("good.lvl"), messages), 0) << messages;
  EXPECT_EQ(std::filesystem::file_size(Path("good.lvl")), LevelFileBytes);
  EXPECT_EQ(Run("show " + Path("good.lvl"), messages), 0) << messages;
  EXPECT_EQ(Run("render " + Path("good.lvl") + " " + Path("good.bmp"), messages), 0) << messages;
  // 54 bytes of headers, then 441 rows of 640 * 3 = 1920 bytes. As 1920 is a multiple of 4, the
  // rows need no padding, and the file has 846774 bytes.
  EXPECT_EQ(std::filesystem::file_size(Path("good.bmp")), 54u + 640 * 3 * 441);

  // The case that cannot write uses good.lvl from the steps above, so that reading succeeds and
  // only the output path fails. The 16 bytes reported for short.lvl are the length of the text
  // written there.
  const struct {
    std::string arguments;
    const char* message;
  } failures[] = {
      {"compile " + Path("bad.txt") + " " + Path("bad.lvl"), "line 1, column 8 (cell 6, -1): unknown character '@'"},
      {"compile " + Path("missing.txt") + " " + Path("x.lvl"), "cannot open"},
      {"show " + Path("short.lvl"), "holds 16 bytes; a level file has 88392"},
      {"render " + Path("missing.lvl") + " " + Path("x.bmp"), "cannot open"},
      {"render " + Path("good.lvl") + " " + Path("no/such/dir/x.bmp"), "cannot write"},
      {"", "usage:"},
      {"show", "usage:"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.arguments);
    EXPECT_NE(Run(f.arguments, messages), 0);
    EXPECT_NE(messages.find(f.message), std::string::npos) << messages;
  }
  // A refused map must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(Path("bad.lvl")));
}

}  // namespace
