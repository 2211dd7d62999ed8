// A long game through the real frame update: random keys (P among them), a
// player who mostly steers for the pellet, the shipped level. At every step
// the snake's invariants must hold, and the score and the lives must be what
// an independent reading of the field predicts: a meal where the new head
// meets the pellet's blue, a crash off the field, on a wall corner or on the
// snake. Memory must not grow over the run.
//
// GLIMWORM_SOAK_STEPS sets the number of running steps (default 150,000).
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "game/board.h"
#include "game/field.h"
#include "game/game_objects.h"
#include "game/game_states.h"
#include "game/palette.h"
#include "platform/virtual_keys.h"
#include "tests/support/frame_harness.h"

namespace {

using platform::VK_DOWN;
using platform::VK_LEFT;
using platform::VK_RIGHT;
using platform::VK_UP;
constexpr std::uint32_t VK_P = platform::VirtualKeyForLetter('P');

long SoakSteps() {
  const char* text = std::getenv("GLIMWORM_SOAK_STEPS");
  if (text == nullptr) return 150000;
  const long steps = std::strtol(text, nullptr, 10);
  return steps > 0 ? steps : 150000;
}

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// The sanitizers' allocator keeps freed blocks in quarantine and grows the
// resident set with them, so there only the allocator's own count of live
// bytes says whether the game holds on to memory.
#if defined(__SANITIZE_ADDRESS__)
#define GLIMWORM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMWORM_ASAN 1
#endif
#endif

#ifdef GLIMWORM_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
constexpr bool ResidentSetIsMeaningful = false;
std::size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
constexpr bool ResidentSetIsMeaningful = true;
std::size_t HeapInUse() { return mallinfo2().uordblks; }
#endif

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

// The pixels the pellet's next animation frame will draw, in the order the
// board draws them, read from the board's counters before the frame.
struct PelletDrawing {
  std::vector<std::pair<Point, platform::COLORREF>> pixels;
};

PelletDrawing NextPelletDrawing(const Board& board) {
  PelletDrawing drawing;
  if (board.tick != 0) return drawing;
  const int px = 5 * board.pelletX, py = 5 * board.pelletY;
  drawing.pixels = {{{px, py}, PelletCore},
                    {{px - 1, py}, PelletArmBright},
                    {{px + 1, py}, PelletArmDim},
                    {{px, py + 1}, PelletArmBright},
                    {{px, py - 1}, PelletArmDim}};
  // Satellite and the place it leaves, by pairs of phases: right, up, left, down.
  static constexpr std::array<Point, 4> Places = {{{5, 0}, {0, -5}, {-5, 0}, {0, 5}}};
  const int place = board.phase / 2;
  const Point left = Places[(place + 3) % 4];
  const Point at = Places[place];
  drawing.pixels.push_back({{px + left.x, py + left.y}, Black});
  drawing.pixels.push_back({{px + at.x, py + at.y}, PelletCore});
  return drawing;
}

// The colour under a point once the pellet has been drawn this frame.
platform::COLORREF ColourAfterPellet(harness::FrameHarness& frames, const PelletDrawing& drawing, Point p) {
  std::optional<platform::COLORREF> drawn;
  for (const auto& [where, colour] : drawing.pixels)
    if (where == p && p.x >= 0 && p.y >= 0 && p.x < FieldWidth && p.y < FieldHeight) drawn = colour;
  return drawn ? *drawn : frames.FieldPixel(p.x, p.y);
}

struct Outcome {
  int meals = 0;
  int crashes = 0;
  Point head{};
};

// What the rules of the move say will happen, from the field as it stands.
Outcome PredictMove(harness::FrameHarness& frames, const Snake& snake, const Board& board) {
  const PelletDrawing drawing = NextPelletDrawing(board);
  const Point restart{RestartPoint.x, RestartPoint.y};
  Outcome outcome;
  Point h{snake.segments[0].x + snake.dirX, snake.segments[0].y + snake.dirY};
  if (h.x < 0 || h.y < 0 || h.x >= FieldWidth || h.y >= FieldHeight) {
    ++outcome.crashes;
    h = restart;
  }
  if (ColourAfterPellet(frames, drawing, h) == PelletCore) {
    // The meal blackens every pixel of the pellet, the one under the head
    // among them, so neither of the tests that follow can strike.
    ++outcome.meals;
  } else {
    if (ColourAfterPellet(frames, drawing, h) == WallEdge) {
      ++outcome.crashes;
      h = restart;
    }
    if (ColourAfterPellet(frames, drawing, h) == SnakeGreen) {
      ++outcome.crashes;
      h = restart;
    }
  }
  outcome.head = h;
  return outcome;
}

// The player: steers for the pellet and out of harm's way, one cell ahead,
// so that the snake eats often and grows to its full length; sometimes
// presses a random arrow instead; now and then pauses (at times with two
// presses of P between frames, which leave the game running) and soon
// resumes.
class Player {
 public:
  explicit Player(unsigned seed) : random(seed) {}

  std::vector<std::uint32_t> KeysBeforeFrame(harness::FrameHarness& frames, const Snake& snake, const Board& board) {
    if (GameState == StatePause) return Roll(20) == 0 ? std::vector<std::uint32_t>{VK_P} : std::vector<std::uint32_t>{};
    const int roll = Roll(1000);
    if (roll < 2) return {VK_P};
    if (roll < 4) return {VK_P, VK_P};
    if (roll < 60) return {Arrows[Roll(4)].key};
    // A wander now and then takes the snake out of the dead ends in which
    // the straight way to the pellet runs into a wall.
    return {Steer(frames, snake, board, roll < 250)};
  }

 private:
  struct Arrow {
    std::uint32_t key;
    int dx, dy;
  };
  static constexpr std::array<Arrow, 4> Arrows = {
      {{VK_LEFT, -5, 0}, {VK_UP, 0, -5}, {VK_RIGHT, 5, 0}, {VK_DOWN, 0, 5}}};

  static bool Safe(harness::FrameHarness& frames, int x, int y) {
    if (x < 0 || y < 0 || x >= FieldWidth || y >= FieldHeight) return false;
    const platform::COLORREF colour = frames.FieldPixel(x, y);
    return colour != WallEdge && colour != SnakeGreen;
  }

  // The arrow whose cell is safe and nearest the pellet (or, wandering, any
  // safe one); the way the snake already goes counts as an arrow too (a key
  // along it is simply refused).
  std::uint32_t Steer(harness::FrameHarness& frames, const Snake& snake, const Board& board, bool wander) {
    const int hx = snake.segments[0].x, hy = snake.segments[0].y;
    const int tx = 5 * board.pelletX, ty = 5 * board.pelletY;
    std::uint32_t best = 0;
    long bestDistance = 0;
    for (const Arrow& arrow : Arrows) {
      if (arrow.dx == -snake.dirX && arrow.dy == -snake.dirY) continue;  // backwards is refused
      const int x = hx + arrow.dx, y = hy + arrow.dy;
      if (!Safe(frames, x, y)) continue;
      const long distance = wander ? Roll(1000) : std::labs(tx - x) + std::labs(ty - y);
      if (best == 0 || distance < bestDistance) {
        best = arrow.key;
        bestDistance = distance;
      }
    }
    return best != 0 ? best : Arrows[Roll(4)].key;
  }

  int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random); }
  std::mt19937 random;
};

std::vector<unsigned char> ShippedLevel() {
  std::ifstream file(GLIMWORM_SHIPPED_LEVEL, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ExpectSnakeInvariants(const Snake& snake, long step) {
  static constexpr std::array<std::pair<int, int>, 4> Directions = {{{0, -5}, {0, 5}, {-5, 0}, {5, 0}}};
  const std::pair<int, int> direction{snake.dirX, snake.dirY};
  const bool diagonalStart = direction == std::pair<int, int>{-5, -5};
  ASSERT_TRUE(diagonalStart || std::find(Directions.begin(), Directions.end(), direction) != Directions.end())
      << "step " << step << ": direction (" << snake.dirX << ", " << snake.dirY << ")";
  ASSERT_GE(snake.length, 5) << "step " << step;
  ASSERT_LE(snake.length, Snake::MaxLength) << "step " << step;
  for (int i = 0; i < snake.length; ++i) {
    const Segment s = snake.segments[i];
    ASSERT_TRUE(s.x % 5 == 0 && s.y % 5 == 0)
        << "step " << step << ": segment " << i << " at (" << s.x << ", " << s.y << ")";
  }
  const Segment head = snake.segments[0];
  ASSERT_TRUE(head.x >= 0 && head.y >= 0 && head.x < FieldWidth && head.y < FieldHeight)
      << "step " << step << ": the head is off the field";
}

TEST(Soak, LongGameKeepsItsRulesAndItsMemory) {
  const std::vector<unsigned char> level = ShippedLevel();
  ASSERT_EQ(level.size(), LevelFileBytes) << "the shipped level " << GLIMWORM_SHIPPED_LEVEL;

  harness::HarnessOptions options;
  options.wallClock = 1700000000;
  options.startMilliseconds = 0xFFFF0000u;  // the millisecond clock wraps early in the run
  harness::FrameHarness frames(options);
  frames.WriteLevelBytes(level);
  frames.RunToRunning();

  Player player(20261218);
  const long steps = SoakSteps();
  long stepsTaken = 0, frame = 0, meals = 0, crashes = 0, pauses = 0;
  int longest = 0;
  std::size_t residentAtStart = 0, heapAtStart = 0;

  while (stepsTaken < steps) {
    for (std::uint32_t key : player.KeysBeforeFrame(frames, TheSnake, TheBoard)) frames.PressKey(key);
    if (++frame % 25 == 0) frames.SetWallClock(options.wallClock + static_cast<std::uint32_t>(frame / 25));

    if (GameState != StateRunning) {
      ASSERT_EQ(GameState, StatePause);
      const Snake before = TheSnake;
      const Board board = TheBoard;
      frames.RunFrame();
      ++pauses;
      ASSERT_EQ(0, std::memcmp(&before, &TheSnake, sizeof before)) << "the snake moved during the pause";
      ASSERT_EQ(board.score, TheBoard.score);
      ASSERT_EQ(board.lives, TheBoard.lives);
      continue;
    }

    const Outcome predicted = PredictMove(frames, TheSnake, TheBoard);
    const bool first = TheSnake.statusDrawn == 0;
    frames.RunFrame();
    ++stepsTaken;
    meals += predicted.meals;
    crashes += predicted.crashes;

    ASSERT_EQ(TheSnake.segments[0].x, predicted.head.x) << "step " << stepsTaken;
    ASSERT_EQ(TheSnake.segments[0].y, predicted.head.y) << "step " << stepsTaken;
    ASSERT_EQ(TheBoard.score, 1 + meals) << "step " << stepsTaken << (first ? " (the first)" : "");
    ASSERT_EQ(TheBoard.lives, 11 - crashes) << "step " << stepsTaken;
    ExpectSnakeInvariants(TheSnake, stepsTaken);
    if (HasFatalFailure()) return;
    longest = std::max<int>(longest, TheSnake.length);

    if (stepsTaken == 1000) {
      residentAtStart = ResidentBytes();
      heapAtStart = HeapInUse();
    }
  }

  const std::size_t residentAtEnd = ResidentBytes();
  const std::size_t heapAtEnd = HeapInUse();
  RecordProperty("steps", std::to_string(stepsTaken));
  std::printf("soak: %ld steps, %ld frames (%ld paused), %ld meals, %ld crashes, longest snake %d\n", stepsTaken, frame,
              pauses, meals, crashes, longest);
  std::printf("soak: resident memory %zu bytes after 1000 steps, %zu at the end; heap in use %zu -> %zu\n",
              residentAtStart, residentAtEnd, heapAtStart, heapAtEnd);
  EXPECT_GT(meals, 0);
  EXPECT_GT(crashes, 0);
  EXPECT_GT(pauses, 0);
  if (stepsTaken > 1000) {
    EXPECT_EQ(heapAtEnd, heapAtStart) << "the heap grew over the run";
    if (ResidentSetIsMeaningful) {
      EXPECT_LE(residentAtEnd, residentAtStart + residentAtStart / 20) << "resident memory grew over the run";
    }
  }
}

}  // namespace
