#include "game/snake.h"

#include "game/board.h"
#include "game/field.h"
#include "game/palette.h"
#include "game/random_numbers.h"
#include "platform/clock.h"

namespace {

constexpr int GrowthSpread = 11;  // a meal adds 0 to 10 segments
constexpr std::int32_t StartingLivesBonus = 11;

// Positions appended by a growth lie behind the visible tail and have never
// been drawn; they sit off the field, so that erasing them as they drain
// away leaves the picture as it is.
constexpr Segment GrowthSegment = {-5, -5};

struct Position {
  std::int32_t x, y;
};

struct Turn {
  // The turn is accepted while the snake moves along the other axis.
  bool needsHorizontalMotion;
  std::int16_t dirX, dirY;
};

enum TurnName { Up, Down, Left, Right };
constexpr Turn Turns[] = {
    /* Up */ {true, 0, -5},
    /* Down */ {true, 0, 5},
    /* Left */ {false, -5, 0},
    /* Right */ {false, 5, 0},
};

// The head is a plus of five pixels, the centre first; every other segment
// shows only its centre.
struct Offset {
  int dx, dy;
};
constexpr Offset HeadArms[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

bool OffField(const Position& p) { return p.x < 0 || p.x >= FieldWidth || p.y < 0 || p.y >= FieldHeight; }

void Apply(Snake& snake, const Turn& turn) {
  const std::int16_t across = turn.needsHorizontalMotion ? snake.dirX : snake.dirY;
  if (across == 0) return;
  snake.dirX = turn.dirX;
  snake.dirY = turn.dirY;
}

}  // namespace

Snake::Snake() : dirX(-5), dirY(-5), statusDrawn(0), length(5), segments{} {}

void Snake::Step(platform::HDC field, Board& board, platform::HDC status) {
  const std::uint32_t start = platform::timeGetTime();
  Move(field, board, status);
  // Spin rather than sleep: the step's 40 milliseconds are the game's only
  // pace, and the unsigned difference survives the clock wrapping round.
  while (platform::timeGetTime() - start < StepMilliseconds) {
  }
  if (statusDrawn == 0) {
    board.AddScore(status);
    statusDrawn = 1;
    board.AddLives(status, StartingLivesBonus);
    board.DrawWebAddress(status);
  }
}

void Snake::TurnUp() { Apply(*this, Turns[Up]); }
void Snake::TurnDown() { Apply(*this, Turns[Down]); }
void Snake::TurnLeft() { Apply(*this, Turns[Left]); }
void Snake::TurnRight() { Apply(*this, Turns[Right]); }

void Snake::Move(platform::HDC field, Board& board, platform::HDC status) {
  const int oldLength = length;
  Position moved[SegmentCapacity];
  Position head = {segments[0].x + dirX, segments[0].y + dirY};
  const Position restart = {RestartPoint.x, RestartPoint.y};

  moved[0] = head;
  for (int k = 0; k < oldLength; ++k) moved[k + 1] = {segments[k].x, segments[k].y};

  if (OffField(head)) {
    head = moved[0] = restart;
    board.AddLives(status, -1);
  }
  // Each test reads the pixel under the head anew, so that after a restart
  // the tests that follow look at the restart point.
  if (platform::GetPixel(field, head.x, head.y) == PelletCore) {
    board.ErasePellet(field);
    board.PlacePellet();
    Grow();
    board.AddScore(status);
  }
  if (platform::GetPixel(field, head.x, head.y) == WallEdge) {
    head = moved[0] = restart;
    board.AddLives(status, -1);
  }
  if (platform::GetPixel(field, head.x, head.y) == SnakeGreen) {
    head = moved[0] = restart;
    board.AddLives(status, -1);
  }

  // A growth keeps every old segment, the old tail included, and appends
  // the rest behind it.
  for (int i = oldLength + 1; i < length; ++i) moved[i] = {GrowthSegment.x, GrowthSegment.y};
  for (int i = 0; i < length; ++i)
    segments[i] = {static_cast<std::int16_t>(moved[i].x), static_cast<std::int16_t>(moved[i].y)};

  // Only the dropped tail's centre: its arms went when it stopped being the head.
  if (length == oldLength) platform::SetPixel(field, moved[oldLength].x, moved[oldLength].y, Black);
  const Segment previous = segments[1];
  for (const Offset& arm : HeadArms) platform::SetPixel(field, previous.x + arm.dx, previous.y + arm.dy, Black);
  const Segment newHead = segments[0];
  platform::SetPixel(field, newHead.x, newHead.y, SnakeGreen);
  for (const Offset& arm : HeadArms) platform::SetPixel(field, newHead.x + arm.dx, newHead.y + arm.dy, SnakeGreen);
}

void Snake::Grow() {
  // The growth is drawn however long the snake is, so that the generator's
  // sequence stays the same; only what fits the working list is kept.
  const std::int32_t growth = RandomNumber() % GrowthSpread;
  const std::int32_t grown = length + growth;
  length = static_cast<std::int16_t>(grown < MaxLength ? grown : MaxLength);
}
