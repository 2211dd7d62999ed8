// The walls: one block per level entry, clipped at the field's edges, and a
// level file read as far as it goes.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game_objects.h"
#include "game/level_file.h"
#include "game/palette.h"
#include "tests/support/frame_harness.h"

namespace {

using harness::FrameHarness;
using platform::COLORREF;

struct Area {
  int left, top, right, bottom;  // inclusive
  COLORREF colour;
};

// Every pixel of the field: the colour of the last area that holds it, or
// Black.
void ExpectField(platform::MemoryCanvas& field, const std::vector<Area>& areas) {
  for (int y = 0; y < 441; ++y)
    for (int x = 0; x < 640; ++x) {
      COLORREF expected = Black;
      for (const Area& a : areas)
        if (x >= a.left && x <= a.right && y >= a.top && y <= a.bottom) expected = a.colour;
      ASSERT_EQ(field.grid.At(x, y), expected) << "pixel " << x << ", " << y;
    }
}

TEST(WallBlock, ShowsWhatLiesOnTheFieldAtEveryEdge) {
  const struct {
    const char* name;
    std::vector<LevelCell> cells;
    std::vector<Area> shown;
  } cases[] = {
      {"(0, 0): a whole block", {{0, 0}}, {{0, 0, 5, 5, WallEdge}, {1, 1, 4, 4, WallFill}}},
      {"(3, 4) and (4, 4) share an outline column",
       {{3, 4}, {4, 4}},
       {{15, 20, 25, 25, WallEdge}, {16, 21, 19, 24, WallFill}, {21, 21, 24, 24, WallFill}}},
      {"(127, 87): its right outline is column 640",
       {{127, 87}},
       {{635, 435, 639, 440, WallEdge}, {636, 436, 639, 439, WallFill}}},
      {"(-1, 10): its right outline only", {{-1, 10}}, {{0, 50, 0, 55, WallEdge}}},
      {"(10, -1): its bottom outline only", {{10, -1}}, {{50, 0, 55, 0, WallEdge}}},
      {"(10, 88): its top outline only", {{10, 88}}, {{50, 440, 55, 440, WallEdge}}},
      {"(127, 10): left outline and inside", {{127, 10}}, {{635, 50, 639, 55, WallEdge}, {636, 51, 639, 54, WallFill}}},
      {"(-1, -1): one corner pixel", {{-1, -1}}, {{0, 0, 0, 0, WallEdge}}},
      {"(127, 88): a piece of top outline", {{127, 88}}, {{635, 440, 639, 440, WallEdge}}},
      {"(-1, 88): one corner pixel", {{-1, 88}}, {{0, 440, 0, 440, WallEdge}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryCanvas field(640, 441);
    for (const LevelCell& cell : c.cells) Board::DrawWallBlock(field.dc(), cell.cx, cell.cy);
    ExpectField(field, c.shown);
  }
}

TEST(WallBlock, CellsWhollyOffTheFieldDrawNothingWhateverTheirValue) {
  // Some of these have pixel coordinates that do not fit 32 bits; none may
  // overflow.
  const LevelCell cells[] = {
      {-2, -2},           {128, 0},        {0, 89},         {-2, 40},     {60, -2},     {429496728, 0}, {-429496729, 0},
      {429496729, 0},     {-429496730, 0}, {0, 429496729},  {INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX},   {0, INT_MIN},
      {INT_MAX, INT_MIN}, {5, 0x7FFFFFFE}, {-858993460, 3},
  };
  platform::MemoryCanvas field(640, 441);
  for (const LevelCell& cell : cells) Board::DrawWallBlock(field.dc(), cell.cx, cell.cy);
  ExpectField(field, {});
}

// A level file whose entry i is the cell (i mod 127, i / 127): one entry for
// every pellet cell, each drawing a different block.
std::vector<unsigned char> EveryCellLevel() {
  std::vector<LevelCell> cells;
  for (int i = 0; i < LevelEntryCount; ++i) cells.push_back({i % 127, i / 127});
  return harness::LevelBytes(cells);
}

// The field after the level in the working directory has been loaded.
std::vector<COLORREF> LoadedField(FrameHarness& frames) {
  TheBoard.LoadLevel(frames.field());
  return frames.fieldCanvas.grid.pixels;
}

// The field with exactly the first `count` entries of EveryCellLevel drawn.
std::vector<COLORREF> FirstEntriesDrawn(int count) {
  platform::MemoryCanvas field(640, 441);
  for (int i = 0; i < count; ++i) Board::DrawWallBlock(field.dc(), i % 127, i / 127);
  return field.grid.pixels;
}

TEST(LevelFile, ShortOrMissingFilesDrawOnlyTheEntriesTheySupply) {
  const std::vector<unsigned char> full = EveryCellLevel();
  const struct {
    const char* name;
    long bytes;  // -1: no file
    int entriesDrawn;
  } files[] = {
      {"no file", -1, 0},
      {"an empty file", 0, 0},
      {"part of the x plane", 1000, 0},
      {"only the x plane", static_cast<long>(LevelPlaneBytes), 0},
      {"cut inside the fourth row", static_cast<long>(LevelPlaneBytes) + 4 * 3 + 2, 3},
      {"one byte short", static_cast<long>(LevelFileBytes) - 1, LevelEntryCount - 1},
      {"whole", static_cast<long>(LevelFileBytes), LevelEntryCount},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    FrameHarness frames;
    if (f.bytes >= 0) frames.WriteLevelBytes(std::vector<unsigned char>(full.begin(), full.begin() + f.bytes));
    EXPECT_EQ(LoadedField(frames), FirstEntriesDrawn(f.entriesDrawn));
    EXPECT_EQ(frames.LevelExists(), f.bytes >= 0) << "the load never makes a file";
  }
}

// Named pipes, devices and files without permission go the same road; the
// data file's own tests and the end-to-end ones show each of them.
TEST(LevelFile, OneThatIsThereButCannotBeReadIsPlayedWithoutWallsAndSaysSo) {
  FrameHarness frames;
  frames.RemoveLevel();
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadedField(frames), FirstEntriesDrawn(0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing level is nothing to tell";

  std::filesystem::create_directory(frames.workingDirectory() / LevelFileName);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadedField(frames), FirstEntriesDrawn(0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "glimworm: level01.lvl is a directory, not a regular file; the level is played without walls\n");
}

TEST(LevelFile, OrderRepetitionAndTrailingBytesChangeNothing) {
  const std::vector<LevelCell> cells = {{3, 4}, {4, 4}, {0, 0}, {127, 87}, {-1, 10}, {50, 60}};
  std::vector<COLORREF> inOrder;
  {
    FrameHarness frames;
    frames.WriteLevel(cells);
    inOrder = LoadedField(frames);
  }
  {
    FrameHarness frames;
    frames.WriteLevel({{50, 60}, {-1, 10}, {127, 87}, {127, 87}, {0, 0}, {4, 4}, {3, 4}, {3, 4}, {0, 0}});
    EXPECT_EQ(LoadedField(frames), inOrder);
  }
  {
    FrameHarness frames;
    std::vector<unsigned char> bytes = harness::LevelBytes(cells);
    // Bytes after the level are never read, however they look.
    std::vector<unsigned char> more = harness::LevelBytes({{20, 20}, {21, 21}});
    bytes.insert(bytes.end(), more.begin(), more.end());
    frames.WriteLevelBytes(bytes);
    EXPECT_EQ(LoadedField(frames), inOrder);
  }
}

TEST(LevelFile, LineEndAndEndOfFileBytesAreData) {
  FrameHarness frames;
  frames.WriteLevel({{0x0D, 0x0A}, {0x1A, 0x0D}, {0x0A, 0x1A}});
  platform::MemoryCanvas expected(640, 441);
  Board::DrawWallBlock(expected.dc(), 0x0D, 0x0A);
  Board::DrawWallBlock(expected.dc(), 0x1A, 0x0D);
  Board::DrawWallBlock(expected.dc(), 0x0A, 0x1A);
  EXPECT_EQ(LoadedField(frames), expected.grid.pixels);
}

TEST(LevelFile, TheLoadTouchesNothingOfTheBoard) {
  FrameHarness frames;
  frames.WriteLevelBytes(EveryCellLevel());
  TheBoard.score = 7;
  TheBoard.lives = -3;
  TheBoard.phase = 5;
  TheBoard.tick = 2;
  const Board before = TheBoard;
  TheBoard.LoadLevel(frames.field());
  EXPECT_EQ(TheBoard.score, before.score);
  EXPECT_EQ(TheBoard.lives, before.lives);
  EXPECT_EQ(TheBoard.phase, before.phase);
  EXPECT_EQ(TheBoard.tick, before.tick);
  EXPECT_EQ(TheBoard.pelletX, before.pelletX);
  EXPECT_EQ(TheBoard.pelletY, before.pelletY);
}

TEST(LevelFile, TheSnakeStopsOnEveryCornerOfAWallCell) {
  // The head only stands on grid pixels; of a block only its corners are.
  const struct {
    int fromX, fromY, dx, dy;
  } approaches[] = {{95, 50, 5, 0}, {110, 50, -5, 0}, {100, 60, 0, -5}, {105, 60, 0, -5}};  // cell (20, 10)
  for (const auto& a : approaches) {
    FrameHarness frames;
    frames.WriteLevel({{20, 10}});
    TheBoard.LoadLevel(frames.field());
    TheSnake.statusDrawn = 1;
    TheBoard.pelletX = 120;
    TheBoard.pelletY = 80;
    TheSnake.dirX = static_cast<std::int16_t>(a.dx);
    TheSnake.dirY = static_cast<std::int16_t>(a.dy);
    for (Segment& s : TheSnake.segments) s = {static_cast<std::int16_t>(a.fromX), static_cast<std::int16_t>(a.fromY)};
    TheSnake.Move(frames.field(), TheBoard, frames.status());
    EXPECT_EQ(TheBoard.lives, -1) << a.fromX << ", " << a.fromY;
    EXPECT_EQ(TheSnake.segments[0].x, 320);
  }
}

}  // namespace
