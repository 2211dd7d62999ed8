// The snake: a chain of positions on the 5-pixel grid that moves one grid
// step per frame of the running game. It keeps no picture of the field: it
// learns what it runs into from the colour of the one pixel under its new
// head, and it draws itself incrementally, one head and one erased tail at
// a time.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

class Board;

struct Segment {
  std::int16_t x;
  std::int16_t y;
};

class Snake {
 public:
  static constexpr int SegmentCapacity = 600;
  // A move copies the new head and every old segment into a working list of
  // SegmentCapacity entries, so the snake can be one segment shorter at most.
  static constexpr int MaxLength = SegmentCapacity - 1;

  // Diagonally up and to the left, five segments at (0, 0), nothing drawn.
  Snake();

  // One step of the running game: the move, then a busy wait until 40
  // milliseconds have passed since the step began. The first step also
  // writes the status texts for the first time.
  void Step(platform::HDC field, Board& board, platform::HDC status);

  // Requests for a new direction, taken at the next step. Up and down are
  // accepted only while the snake moves horizontally, left and right only
  // while it moves vertically (and all four from the starting diagonal).
  void TurnUp();
  void TurnDown();
  void TurnLeft();
  void TurnRight();

  // The move, the collision tests and the drawing of one step.
  void Move(platform::HDC field, Board& board, platform::HDC status);
  // 0 to 10 segments more, as the generator decides.
  void Grow();

  std::int16_t dirX;          // pixels per step along x: -5, 0 or 5
  std::int16_t dirY;          // pixels per step along y (downward): -5, 0 or 5
  std::uint32_t statusDrawn;  // 1 once the first step has written the status texts
  std::int16_t length;        // segments[0] is the head, segments[length - 1] the tail
  Segment segments[SegmentCapacity];
};

// Where the head goes after every crash.
inline constexpr Segment RestartPoint = {320, 300};
// The running game's pace: a step lasts at least this long.
inline constexpr std::uint32_t StepMilliseconds = 40;
