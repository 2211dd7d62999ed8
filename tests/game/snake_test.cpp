// The snake: its first step, its pace, its turns, and what happens on the
// field's edges, on walls, on its own body and on the pellet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_objects.h"
#include "game/palette.h"
#include "tests/support/canvas_text.h"
#include "tests/support/frame_harness.h"

namespace {

using harness::FrameHarness;
using platform::COLORREF;

Segment Head() { return TheSnake.segments[0]; }

std::string Lives(FrameHarness& frames) { return harness::ReadText(frames.status(), 213, 12, 2, StatusText, Black); }
std::string Score(FrameHarness& frames) { return harness::ReadText(frames.status(), 83, 12, 2, StatusText, Black); }

// Every segment at (x, y), moving by (dx, dy); the status texts already
// written and the pellet far away, so that a move shows only itself.
void PlaceSnake(int x, int y, int dx, int dy) {
  TheSnake.statusDrawn = 1;
  TheBoard.pelletX = 120;
  TheBoard.pelletY = 80;
  TheSnake.dirX = static_cast<std::int16_t>(dx);
  TheSnake.dirY = static_cast<std::int16_t>(dy);
  for (Segment& s : TheSnake.segments) s = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

class SnakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheSnake.statusDrawn = 1;  // the first step's status texts are tested on their own
    // Keep the board's pellet out of the way unless a test places it.
    TheBoard.pelletX = 120;
    TheBoard.pelletY = 80;
  }

  // A straight snake of `length` segments with its head at (x, y), moving
  // by (dx, dy), drawn as the game would have drawn it.
  void PutSnake(int x, int y, int dx, int dy, int length = 5) {
    Snake& snake = TheSnake;
    snake.dirX = static_cast<std::int16_t>(dx);
    snake.dirY = static_cast<std::int16_t>(dy);
    snake.length = static_cast<std::int16_t>(length);
    for (int i = 0; i < length; ++i) {
      snake.segments[i] = {static_cast<std::int16_t>(x - i * dx), static_cast<std::int16_t>(y - i * dy)};
      platform::SetPixel(frames.field(), x - i * dx, y - i * dy, SnakeGreen);
    }
    for (const auto& arm : {std::pair{-1, 0}, {1, 0}, {0, 1}, {0, -1}})
      platform::SetPixel(frames.field(), x + arm.first, y + arm.second, SnakeGreen);
  }

  void Move() { TheSnake.Move(frames.field(), TheBoard, frames.status()); }

  FrameHarness frames;
};

TEST(FirstStep, LeavesTheFieldAtOnce) {
  // Segment (0, 0) + (-5, -5) is off the field: the head starts at the
  // restart point, and the lives show -1 until the status texts come.
  FrameHarness frames;
  // Make the erasing visible: the field is not black where the snake starts.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) platform::SetPixel(frames.field(), x, y, WallFill);

  TheSnake.Move(frames.field(), TheBoard, frames.status());
  EXPECT_EQ(TheBoard.lives, -1);
  EXPECT_EQ(Lives(frames), "-1");
  EXPECT_EQ(Head().x, 320);
  EXPECT_EQ(Head().y, 300);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(TheSnake.segments[i].x, 0) << i;
  EXPECT_EQ(frames.FieldPixel(0, 0), Black);
  EXPECT_EQ(frames.FieldPixel(1, 0), Black);
  EXPECT_EQ(frames.FieldPixel(0, 1), Black);
  EXPECT_EQ(frames.FieldPixel(1, 1), WallFill);
  EXPECT_EQ(frames.FieldPixel(320, 300), SnakeGreen);
  EXPECT_EQ(frames.FieldPixel(319, 300), SnakeGreen);
  EXPECT_EQ(frames.FieldPixel(320, 301), SnakeGreen);
}

TEST(FirstStep, CountsItsOwnMoveBeforeTheFirstStatusTexts) {
  const struct {
    const char* name;
    bool turnRight;
    bool pelletAhead;
    const char* score;
    const char* lives;
  } cases[] = {
      {"no key: a crash first", false, false, "1 ", "10"},
      {"Right first: on the field", true, false, "1 ", "11"},
      {"Right first, onto the pellet", true, true, "2 ", "11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameHarness frames;
    if (c.turnRight) TheSnake.TurnRight();
    if (c.pelletAhead) platform::SetPixel(frames.field(), 5, 0, PelletCore);
    TheSnake.Step(frames.field(), TheBoard, frames.status());
    EXPECT_EQ(TheSnake.statusDrawn, 1u);
    EXPECT_EQ(Score(frames), c.score);
    EXPECT_EQ(Lives(frames), c.lives);
    EXPECT_EQ(harness::ReadText(frames.status(), 375, 12, 3, StatusText, Black), "www");
    // Written once: later steps leave them alone.
    platform::SetPixel(frames.status(), 83, 12, WallFill);
    TheSnake.Step(frames.field(), TheBoard, frames.status());
    EXPECT_EQ(frames.StatusPixel(83, 12), WallFill);
  }
}

TEST(StepPace, SpinsUntilFortyMillisecondsHavePassed) {
  const struct {
    std::uint32_t start, perReading;
  } clocks[] = {{0, 1}, {0xFFFFFFE0u, 1}, {0xFFFFFFFFu, 40}, {100, 7}, {0xFFFFFFF0u, 13}};
  for (const auto& clock : clocks) {
    SCOPED_TRACE(std::to_string(clock.start) + " + " + std::to_string(clock.perReading));
    harness::HarnessOptions options;
    options.startMilliseconds = clock.start;
    options.millisecondsPerReading = clock.perReading;
    FrameHarness frames(options);
    TheSnake.Step(frames.field(), TheBoard, frames.status());
    // One reading to start, then readings until the 40 ms are through.
    const std::uint32_t waitReadings = (40 + clock.perReading - 1) / clock.perReading;
    EXPECT_EQ(frames.millisecondReadings(), 1u + waitReadings);
    EXPECT_EQ(frames.millisecondClock(), clock.start + (1 + waitReadings) * clock.perReading);
  }
}

TEST_F(SnakeTest, TurnsAreAcceptedOnlyAcrossTheCurrentLine) {
  enum Turn { Up, Down, Left, Right };
  const struct {
    int dirX, dirY;
    Turn turn;
    int newX, newY;
  } turns[] = {
      // From the starting diagonal, every turn.
      {-5, -5, Up, 0, -5},
      {-5, -5, Down, 0, 5},
      {-5, -5, Left, -5, 0},
      {-5, -5, Right, 5, 0},
      // Moving right: up and down only.
      {5, 0, Up, 0, -5},
      {5, 0, Down, 0, 5},
      {5, 0, Left, 5, 0},
      {5, 0, Right, 5, 0},
      {-5, 0, Up, 0, -5},
      {-5, 0, Down, 0, 5},
      {-5, 0, Left, -5, 0},
      {-5, 0, Right, -5, 0},
      // Moving up or down: left and right only.
      {0, -5, Up, 0, -5},
      {0, -5, Down, 0, -5},
      {0, -5, Left, -5, 0},
      {0, -5, Right, 5, 0},
      {0, 5, Up, 0, 5},
      {0, 5, Down, 0, 5},
      {0, 5, Left, -5, 0},
      {0, 5, Right, 5, 0},
  };
  for (const auto& t : turns) {
    TheSnake.dirX = static_cast<std::int16_t>(t.dirX);
    TheSnake.dirY = static_cast<std::int16_t>(t.dirY);
    switch (t.turn) {
      case Up:
        TheSnake.TurnUp();
        break;
      case Down:
        TheSnake.TurnDown();
        break;
      case Left:
        TheSnake.TurnLeft();
        break;
      case Right:
        TheSnake.TurnRight();
        break;
    }
    EXPECT_EQ(TheSnake.dirX, t.newX) << t.dirX << "," << t.dirY << " turn " << t.turn;
    EXPECT_EQ(TheSnake.dirY, t.newY) << t.dirX << "," << t.dirY << " turn " << t.turn;
  }
}

TEST_F(SnakeTest, UpThenLeftWhileMovingRightRunsIntoTheBody) {
  PutSnake(100, 100, 5, 0);
  TheBoard.lives = 10;
  TheSnake.TurnUp();
  TheSnake.TurnLeft();
  EXPECT_EQ(TheSnake.dirX, -5);
  EXPECT_EQ(TheSnake.dirY, 0);
  Move();
  EXPECT_EQ(TheBoard.lives, 9);
  EXPECT_EQ(Head().x, 320);
  EXPECT_EQ(Head().y, 300);
  // The old head became a dot of the body; its arms are gone.
  EXPECT_EQ(TheSnake.segments[1].x, 100);
  EXPECT_EQ(frames.FieldPixel(100, 100), SnakeGreen);
  EXPECT_EQ(frames.FieldPixel(101, 100), Black);
  EXPECT_EQ(frames.FieldPixel(100, 99), Black);
}

TEST(SnakeMoves, LeavingTheFieldOnEachSide) {
  const struct {
    const char* name;
    int x, y, dx, dy;
    bool crash;
  } moves[] = {
      {"right from 635", 635, 100, 5, 0, true}, {"right from 630", 630, 100, 5, 0, false},
      {"down from 440", 100, 440, 0, 5, true},  {"down from 435", 100, 435, 0, 5, false},
      {"left from 0", 0, 100, -5, 0, true},     {"left from 5", 5, 100, -5, 0, false},
      {"up from 0", 100, 0, 0, -5, true},       {"up from 5", 100, 5, 0, -5, false},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    FrameHarness frames;
    PlaceSnake(m.x, m.y, m.dx, m.dy);
    TheSnake.Move(frames.field(), TheBoard, frames.status());
    const int expectX = m.crash ? 320 : m.x + m.dx, expectY = m.crash ? 300 : m.y + m.dy;
    EXPECT_EQ(TheBoard.lives, m.crash ? -1 : 0);
    EXPECT_EQ(Head().x, expectX);
    EXPECT_EQ(Head().y, expectY);
    EXPECT_EQ(frames.FieldPixel(expectX, expectY), SnakeGreen);
    if (m.crash) {
      // The direction stays: the next step goes on from the restart point.
      TheSnake.Move(frames.field(), TheBoard, frames.status());
      EXPECT_EQ(Head().x, 320 + m.dx);
      EXPECT_EQ(Head().y, 300 + m.dy);
    }
  }
}

TEST(SnakeMoves, AtMostTwoLivesInOneMove) {
  const struct {
    const char* name;
    int x, y;                   // the head, moving right
    COLORREF ahead, atRestart;  // the colours under the new head and at (320, 300)
    int livesLost, pointsWon;
  } moves[] = {
      {"off the field, wall corner at the restart point", 635, 100, Black, WallEdge, 2, 0},
      {"off the field, body at the restart point", 635, 100, Black, SnakeGreen, 2, 0},
      {"wall, body at the restart point", 200, 100, WallEdge, SnakeGreen, 2, 0},
      {"wall, wall at the restart point", 200, 100, WallEdge, WallEdge, 1, 0},
      {"body, wall at the restart point", 200, 100, SnakeGreen, WallEdge, 1, 0},
      {"off the field onto the pellet at the restart point", 635, 100, Black, PelletCore, 1, 1},
      {"free ground", 200, 100, Black, WallEdge, 0, 0},
      {"the inside of a wall is free ground", 200, 100, WallFill, WallEdge, 0, 0},
      {"a pellet's arm is free ground", 200, 100, PelletArmBright, WallEdge, 0, 0},
      {"a text's colour is free ground", 200, 100, PauseText, WallEdge, 0, 0},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    FrameHarness frames;
    PlaceSnake(m.x, m.y, 5, 0);
    platform::SetPixel(frames.field(), m.x + 5, m.y, m.ahead);
    platform::SetPixel(frames.field(), 320, 300, m.atRestart);
    TheSnake.Move(frames.field(), TheBoard, frames.status());
    EXPECT_EQ(TheBoard.lives, -m.livesLost);
    EXPECT_EQ(TheBoard.score, m.pointsWon);
    const bool restarted = m.livesLost > 0 || m.x == 635;
    EXPECT_EQ(Head().x, restarted ? 320 : m.x + 5);
    // The head is drawn where it ends, over whatever lay there.
    EXPECT_EQ(frames.FieldPixel(Head().x, Head().y), SnakeGreen);
  }
}

TEST_F(SnakeTest, EatingKeepsTheOldTailAndLetsTheGrowthDrainBehindIt) {
  // Wall clock 1: the meal's new pellet goes to cell (41, 23) and the snake
  // grows by 9.
  PutSnake(100, 100, 5, 0);
  TheBoard.pelletX = 21;  // centre (105, 100), just ahead
  TheBoard.pelletY = 20;
  TheBoard.tick = 0;
  TheBoard.AnimatePellet(frames.field());
  const Segment oldTail = TheSnake.segments[4];  // (80, 100)

  Move();
  EXPECT_EQ(TheBoard.score, 1);
  EXPECT_EQ(TheBoard.lives, 0);
  EXPECT_EQ(TheSnake.length, 14);
  EXPECT_EQ(TheBoard.pelletX, 41);
  EXPECT_EQ(TheBoard.pelletY, 23);
  EXPECT_EQ(Head().x, 105);
  // The eaten pellet is gone apart from where the head now is.
  EXPECT_EQ(frames.FieldPixel(110, 100), Black);  // its satellite
  EXPECT_EQ(frames.FieldPixel(105, 101), SnakeGreen);
  EXPECT_EQ(frames.FieldPixel(105, 95), Black);

  // The old tail stays for the eight steps in which the growth drains off
  // the end, and goes in the ninth; nothing else of the body changes.
  for (int step = 1; step <= 9; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Move();
    EXPECT_EQ(TheSnake.length, 14);
    EXPECT_EQ(frames.FieldPixel(oldTail.x, oldTail.y), step < 9 ? SnakeGreen : Black);
    EXPECT_EQ(frames.FieldPixel(85, 100), SnakeGreen);
  }
  // The body is a dotted line from (85, 100) to the head, one dot each 5
  // pixels, but for the old head's dot at (100, 100): it lay on the eaten
  // pellet's left satellite place, which the erasing blackened.
  for (int x = 85; x < Head().x - 1; ++x)
    EXPECT_EQ(frames.FieldPixel(x, 100), x % 5 == 0 && x != 100 ? SnakeGreen : Black) << x;
}

TEST(SnakeMoves, PelletIsEatenAtItsCentreOrSatelliteOnly) {
  const struct {
    const char* name;
    int cx, cy, phase;
    bool eaten;
  } pellets[] = {
      {"centre ahead", 21, 20, 0, true},
      {"satellite ahead (above its centre)", 21, 21, 2, true},
      {"satellite elsewhere", 21, 21, 0, false},
  };
  for (const auto& p : pellets) {
    SCOPED_TRACE(p.name);
    FrameHarness frames;
    PlaceSnake(100, 100, 5, 0);
    TheBoard.pelletX = p.cx;
    TheBoard.pelletY = p.cy;
    TheBoard.phase = p.phase;
    TheBoard.tick = 0;
    TheBoard.AnimatePellet(frames.field());
    TheSnake.Move(frames.field(), TheBoard, frames.status());
    EXPECT_EQ(TheBoard.score, p.eaten ? 1 : 0);
    EXPECT_EQ(TheSnake.length, p.eaten ? 14 : 5);
    EXPECT_EQ(TheBoard.lives, 0);
  }
}

TEST_F(SnakeTest, APelletOnAWallCornerIsEatenWithoutALoss) {
  PutSnake(100, 100, 5, 0);
  Board::DrawWallBlock(frames.field(), 21, 20);  // corner at (105, 100)
  TheBoard.pelletX = 21;
  TheBoard.pelletY = 20;
  TheBoard.tick = 0;
  TheBoard.AnimatePellet(frames.field());
  Move();
  EXPECT_EQ(TheBoard.score, 1);
  EXPECT_EQ(TheBoard.lives, 0);
  EXPECT_EQ(Head().x, 105);
  // The erased satellite took the wall's corner with it: (110, 100) is free now.
  EXPECT_EQ(frames.FieldPixel(110, 100), Black);
  Move();
  EXPECT_EQ(TheBoard.lives, 0);
  EXPECT_EQ(Head().x, 110);
}

TEST_F(SnakeTest, KeepsEatingPastTheLongestSnakeWithoutOverrunning) {
  // Round and round a square, with a pellet under every new head and a
  // different wall-clock second, and so a different growth, for each meal.
  PutSnake(100, 100, 5, 0, 590);
  int previous = TheSnake.length;
  int longestMeals = 0;
  for (int meal = 0; meal < 400; ++meal) {
    if (meal % 50 == 0) {
      const int side = (meal / 50) % 4;
      if (side == 0) TheSnake.TurnRight();
      if (side == 1) TheSnake.TurnDown();
      if (side == 2) TheSnake.TurnLeft();
      if (side == 3) TheSnake.TurnUp();
    }
    frames.SetWallClock(1000u + static_cast<std::uint32_t>(meal));
    platform::SetPixel(frames.field(), Head().x + TheSnake.dirX, Head().y + TheSnake.dirY, PelletCore);
    Move();
    ASSERT_LE(TheSnake.length, Snake::MaxLength);
    ASSERT_GE(TheSnake.length, previous);
    previous = TheSnake.length;
    longestMeals += TheSnake.length == Snake::MaxLength;
  }
  EXPECT_EQ(TheBoard.score, 400);
  EXPECT_GT(longestMeals, 300);
}

TEST_F(SnakeTest, AMealAtTheLongestMovesLikeAStepWithoutGrowth) {
  TheSnake.dirX = 5;
  TheSnake.dirY = 0;
  TheSnake.length = Snake::MaxLength;
  TheSnake.segments[0] = {300, 100};
  for (int i = 1; i < Snake::MaxLength; ++i) TheSnake.segments[i] = {50, 50};
  platform::SetPixel(frames.field(), 50, 50, SnakeGreen);
  platform::SetPixel(frames.field(), 305, 100, PelletCore);
  Move();
  EXPECT_EQ(TheBoard.score, 1);
  EXPECT_EQ(TheSnake.length, Snake::MaxLength);
  EXPECT_EQ(Head().x, 305);
  EXPECT_EQ(TheSnake.segments[1].x, 300);
  EXPECT_EQ(TheSnake.segments[Snake::MaxLength - 1].x, 50);
  // The old tail dropped off the end and was erased.
  EXPECT_EQ(frames.FieldPixel(50, 50), Black);
}

}  // namespace
