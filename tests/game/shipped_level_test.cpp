// The shipped level: a whole level file that is fair at the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/game_objects.h"
#include "game/level_file.h"
#include "game/palette.h"
#include "tests/support/canvas_text.h"
#include "tests/support/frame_harness.h"

namespace {

std::vector<unsigned char> ShippedLevel() {
  std::ifstream file(GLIMWORM_SHIPPED_LEVEL, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ShippedLevel, HasWallsAndLeavesTheRestartPointFree) {
  const std::vector<unsigned char> level = ShippedLevel();
  ASSERT_EQ(level.size(), LevelFileBytes) << GLIMWORM_SHIPPED_LEVEL;
  harness::FrameHarness frames;
  frames.WriteLevelBytes(level);
  frames.RunToRunning();
  int wallCorners = 0;
  for (int y = 0; y < 441; y += 5)
    for (int x = 0; x < 640; x += 5) wallCorners += frames.FieldPixel(x, y) == WallEdge;
  EXPECT_GT(wallCorners, 200) << "some structure to steer round";
  // Nothing within six cells of the restart point.
  for (int y = 300 - 30; y <= 300 + 30; ++y)
    for (int x = 320 - 30; x <= 320 + 30; ++x) ASSERT_EQ(frames.FieldPixel(x, y), Black) << x << ", " << y;
}

TEST(ShippedLevel, ASnakeLeftAloneLosesOnlyTheOpeningLife) {
  // Without a key the snake restarts and runs diagonally up and to the left
  // until it leaves the field again, 61 steps later: nothing in its way.
  harness::FrameHarness frames;
  frames.WriteLevelBytes(ShippedLevel());
  frames.RunToRunning(61);
  EXPECT_EQ(TheBoard.lives, 10);
  EXPECT_EQ(TheSnake.segments[0].x, 20);
  EXPECT_EQ(TheSnake.segments[0].y, 0);
}

}  // namespace
