// The board: the generator and the pellet's placement, its animation and
// erasing, and the counters and web address on the status bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/game_objects.h"
#include "game/palette.h"
#include "game/random_numbers.h"
#include "game/web_address.h"
#include "tests/support/canvas_text.h"
#include "tests/support/frame_harness.h"

namespace {

using harness::FrameHarness;
using platform::COLORREF;

// Seed 1 must give this exact sequence, on which the expected pellet cell below rests. The largest
// 32-bit seed then checks the range 0 to 32767 over a thousand numbers.
TEST(Generator, FirstNumbersFromSeedOne) {
  RandomSeed(1);
  EXPECT_EQ(RandomNumber(), 41);
  EXPECT_EQ(RandomNumber(), 18467);
  EXPECT_EQ(RandomNumber(), 6334);
  RandomSeed(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int n = RandomNumber();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 32767);
  }
}

TEST(PelletPlacement, DependsOnlyOnTheWallClockSecond) {
  FrameHarness frames;  // wall clock 1: the board was built at second 1
  // The cell fits the first two numbers from seed 1 taken over a field of 127 by 87 cells: 41
  // stays 41, and 18467 mod 87 is 23.
  EXPECT_EQ(TheBoard.pelletX, 41);
  EXPECT_EQ(TheBoard.pelletY, 23);
  // A growth drawn right after a placement is the third number of that second.
  TheSnake.Grow();
  EXPECT_EQ(TheSnake.length, 5 + 9);

  // Within the same second, the same cell and the same growth again.
  TheBoard.pelletX = TheBoard.pelletY = 0;
  // Had the generator simply run on, the cell and the growth would come from later numbers.
  // Getting 41, 23 and 9 again shows that a placement starts the second's sequence afresh.
  TheBoard.PlacePellet();
  TheSnake.Grow();
  EXPECT_EQ(TheBoard.pelletX, 41);
  EXPECT_EQ(TheBoard.pelletY, 23);
  EXPECT_EQ(TheSnake.length, 5 + 9 + 9);

  frames.SetWallClock(2);
  TheBoard.PlacePellet();
  EXPECT_EQ(TheBoard.pelletX, 45);
  EXPECT_EQ(TheBoard.pelletY, 71);
}

// Stands for canvas nobody has touched: a pixel still holding it after the animation was never
// drawn.
constexpr COLORREF Ground = 0x123456;

// The pellet's centre is five times its cell, so cell (41, 23) gives (205, 115). The satellite
// stands five pixels from it and keeps each place for two drawings, while the place it came from
// turns black. Eight drawings, or 24 frames, make a round; the ninth must equal the first.
TEST(PelletAnimation, DrawnEveryThirdFrameWithTheSatelliteWalkingRound) {
  FrameHarness frames;
  platform::MemoryCanvas field(640, 441, Ground);
  Board& board = TheBoard;  // cell (41, 23): centre (205, 115)
  const int px = 205, py = 115;
  // By drawing: where the satellite stands and which place turns black.
  const struct {
    int satelliteX, satelliteY, erasedX, erasedY;
  } drawings[] = {
      {px + 5, py, px, py + 5}, {px + 5, py, px, py + 5},  // right
      {px, py - 5, px + 5, py}, {px, py - 5, px + 5, py},  // above
      {px - 5, py, px, py - 5}, {px - 5, py, px, py - 5},  // left
      {px, py + 5, px - 5, py}, {px, py + 5, px - 5, py},  // below
      {px + 5, py, px, py + 5},                            // and round again
  };
  int frame = 0;
  for (const auto& drawing : drawings) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    board.AnimatePellet(field.dc());
    ++frame;
    EXPECT_EQ(field.grid.At(px, py), PelletCore);
    EXPECT_EQ(field.grid.At(px - 1, py), PelletArmBright);
    EXPECT_EQ(field.grid.At(px, py + 1), PelletArmBright);
    EXPECT_EQ(field.grid.At(px + 1, py), PelletArmDim);
    EXPECT_EQ(field.grid.At(px, py - 1), PelletArmDim);
    EXPECT_EQ(field.grid.At(drawing.satelliteX, drawing.satelliteY), PelletCore);
    EXPECT_EQ(field.grid.At(drawing.erasedX, drawing.erasedY), Black);
    // The two frames in between draw nothing.
    const std::vector<COLORREF> drawn = field.grid.pixels;
    board.AnimatePellet(field.dc());
    board.AnimatePellet(field.dc());
    frame += 2;
    EXPECT_EQ(field.grid.pixels, drawn);
  }
}

// Cell 126 centres on x = 630 and cell 86 on y = 430, so even the satellite at 635 or 435 fits the
// 640 by 441 canvas. Only cells at 0 lose pixels, at -1 and -5, which is why the check skips
// negative coordinates alone.
TEST(PelletAnimation, EdgeCellsLoseOnlyWhatLiesOffTheField) {
  FrameHarness frames;
  const struct { int cx, cy; } cells[] = {{0, 0}, {126, 86}, {0, 86}, {126, 0}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(std::to_string(cell.cx) + ", " + std::to_string(cell.cy));
    platform::MemoryCanvas field(640, 441, Ground);
    Board board = TheBoard;
    board.pelletX = cell.cx;
    board.pelletY = cell.cy;
    board.phase = board.tick = 0;
    // 24 calls give eight drawings, enough for the satellite to visit all four places. The board
    // is a copy, so TheBoard keeps its own pellet and phase.
    for (int i = 0; i < 24; ++i) board.AnimatePellet(field.dc());
    // Every pellet pixel that lies on the field has been drawn at least once.
    const int px = 5 * cell.cx, py = 5 * cell.cy;
    const struct {
      int dx, dy;
    } covered[] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}, {5, 0}, {0, -5}, {-5, 0}, {0, 5}};
    for (const auto& p : covered) {
      const int x = px + p.dx, y = py + p.dy;
      if (x < 0 || y < 0) continue;
      EXPECT_NE(field.grid.At(x, y), Ground) << x << ", " << y;
    }
  }
}

// The canvas starts without black, so counting black pixels finds just what was erased. Nine in
// all, together with the nine listed places around (50, 50), leaves no room for a stray one.
TEST(PelletErasing, NinePixelsTurnBlackWhateverLayUnderThem) {
  FrameHarness frames;
  platform::MemoryCanvas field(640, 441, WallEdge);
  TheBoard.pelletX = 10;
  TheBoard.pelletY = 10;
  TheBoard.ErasePellet(field.dc());
  const struct {
    int x, y;
  } erased[] = {{50, 50}, {49, 50}, {51, 50}, {50, 51}, {50, 49}, {45, 50}, {50, 45}, {55, 50}, {50, 55}};
  int black = 0;
  for (COLORREF pixel : field.grid.pixels) black += pixel == Black;
  EXPECT_EQ(black, 9);
  for (const auto& p : erased) EXPECT_EQ(field.grid.At(p.x, p.y), Black) << p.x << ", " << p.y;
}

std::string StatusReads(FrameHarness& frames, int x, int count) {
  return harness::ReadText(frames.status(), x, 12, count, StatusText, Black);
}

// A counter is written from its left edge without clearing what follows, so 9 over "10" reads
// "90". The text shows the low 16 bits while the counter itself keeps its full value: score 32768
// reads -32768, and lives of -70001 read -4465, since -70001 + 65536 = -4465.
TEST(StatusTexts, CountersAreWrittenOverWhatTheyShowedBefore) {
  const struct {
    const char* name;
    std::int32_t start;
    std::int32_t amount;  // 0: a point of score; otherwise lives
    const char* before;   // what the place shows first
    const char* reads;
  } cases[] = {
      {"first point", 0, 0, "  ", "1 "},
      {"lives 10 to 9 leaves the 0 standing", 10, -1, "10", "90"},
      {"negative lives", 0, -1, "  ", "-1"},
      {"start of a run", -1, 11, "-1", "10"},
      {"score at the top of 16 bits", 32766, 0, "      ", "32767 "},
      {"score past it wraps", 32767, 0, "      ", "-32768"},
      {"lives far below zero", -70000, -1, "      ", "-4465 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameHarness frames;
    const int x = c.amount == 0 ? 83 : 213;
    // This length also says how much of the earlier text is drawn, so before must be at least as
    // long as reads in each case.
    const int width = static_cast<int>(std::strlen(c.reads));
    platform::SetBkColor(frames.status(), Black);
    platform::SetTextColor(frames.status(), StatusText);
    platform::TextOutA(frames.status(), x, 12, c.before, width);
    if (c.amount == 0) {
      TheBoard.score = c.start;
      TheBoard.AddScore(frames.status());
      EXPECT_EQ(TheBoard.score, c.start + 1);
    } else {
      TheBoard.lives = c.start;
      TheBoard.AddLives(frames.status(), c.amount);
      EXPECT_EQ(TheBoard.lives, c.start + c.amount);
    }
    EXPECT_EQ(StatusReads(frames, x, width), c.reads);
  }
}

TEST(StatusTexts, WebAddressAtTheRightOfTheBar) {
  FrameHarness frames;
  TheBoard.DrawWebAddress(frames.status());
  const int length = static_cast<int>(std::strlen(WebAddress));
  EXPECT_LE(length, 31);
  EXPECT_EQ(StatusReads(frames, WebAddressLeft, length), WebAddress);
  // Nothing outside the address's cells.
  for (int y = 0; y < 39; ++y)
    for (int x = 0; x < 640; ++x) {
      // A character cell is 8 pixels wide and 16 high, so the text covers rows 12 to 27.
      const bool inCells = x >= WebAddressLeft && x < WebAddressLeft + 8 * length && y >= 12 && y < 28;
      if (!inCells) {
        // ASSERT ends the test at the first stray pixel instead of reporting up to 24960 of them.
        ASSERT_EQ(frames.StatusPixel(x, y), Black) << x << ", " << y;
      }
    }
}

}  // namespace
