// The board: the pellet, the score and the lives, and the level's walls.
#include "game/board.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "game/level_file.h"
#include "game/palette.h"
#include "game/random_numbers.h"
#include "game/web_address.h"
#include "platform/clock.h"

namespace {

struct PelletPixel {
  int dx, dy;
  platform::COLORREF colour;
};

// The plus in the middle of the pellet, in the order it is drawn.
constexpr PelletPixel PelletPlus[] = {
    {0, 0, PelletCore},        // centre
    {-1, 0, PelletArmBright},  // left arm
    {1, 0, PelletArmDim},      // right arm
    {0, 1, PelletArmBright},   // lower arm
    {0, -1, PelletArmDim},     // upper arm
};

struct Offset {
  int dx, dy;
};

// Where the satellite stands, two drawings at each place: it walks right,
// up, left and down round the centre, and each drawing erases the place it
// stood on two places back.
struct PelletPhase {
  Offset satellite;
  Offset erased;
};
constexpr PelletPhase PelletPhases[] = {
    {{5, 0}, {0, 5}},    // phases 0, 1: right, below erased
    {{0, -5}, {5, 0}},   // phases 2, 3: above, right erased
    {{-5, 0}, {0, -5}},  // phases 4, 5: left, above erased
    {{0, 5}, {-5, 0}},   // phases 6, 7: below, left erased
};
constexpr std::int32_t PhaseCount = 8;
constexpr std::int32_t FramesPerDrawing = 3;

// Every pixel the pellet can cover, in the order the erasing goes.
constexpr Offset PelletCover[] = {
    {0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-5, 0}, {0, -5}, {5, 0}, {0, 5},
};

constexpr int ScoreLeft = 83;
constexpr int LivesLeft = 213;
constexpr int StatusTop = 12;

// The counters are 32 bits wide but shown by their low 16 bits; adding in
// unsigned arithmetic lets even an absurdly long game wrap instead of
// overflowing.
std::int32_t Added(std::int32_t value, std::int32_t amount) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}

// A counter is written over whatever its place showed before: a shorter
// number leaves the end of a longer one standing beside it.
void WriteCounter(platform::HDC status, int left, std::int32_t value) {
  platform::SetBkColor(status, Black);
  platform::SetTextColor(status, StatusText);
  char text[8];
  platform::wsprintfA(text, "%hd", value);
  platform::TextOutA(status, left, StatusTop, text, static_cast<int>(std::strlen(text)));
}

// A block covers the pixels 5v to 5v + 5 along each axis. For a cell value
// whose block does not fit the canvas's 32-bit coordinates there is nothing
// to draw: every such block lies far off the field.
constexpr int BlockSpan = 5;
bool BlockOrigin(std::int32_t cell, int& origin) {
  const std::int64_t first = std::int64_t{CellPitch} * cell;
  if (first < std::numeric_limits<std::int32_t>::min() || first + BlockSpan > std::numeric_limits<std::int32_t>::max())
    return false;
  origin = static_cast<int>(first);
  return true;
}

}  // namespace

Board::Board() : constructed(1), phase(0), tick(0), pelletX(0), pelletY(0), score(0), lives(0) { PlacePellet(); }

void Board::AnimatePellet(platform::HDC field) {
  if (tick == 0) {
    const int px = CellPitch * pelletX;
    const int py = CellPitch * pelletY;
    for (const PelletPixel& pixel : PelletPlus) platform::SetPixel(field, px + pixel.dx, py + pixel.dy, pixel.colour);
    const PelletPhase& place = PelletPhases[phase / 2];
    platform::SetPixel(field, px + place.erased.dx, py + place.erased.dy, Black);
    platform::SetPixel(field, px + place.satellite.dx, py + place.satellite.dy, PelletCore);
    phase = (phase + 1) % PhaseCount;
  }
  tick = (tick + 1) % FramesPerDrawing;
}

void Board::PlacePellet() {
  RandomSeed(platform::WallClockSeconds());
  pelletX = RandomNumber() % PelletColumns;
  pelletY = RandomNumber() % PelletRows;
}

void Board::ErasePellet(platform::HDC field) {
  const int px = CellPitch * pelletX;
  const int py = CellPitch * pelletY;
  for (const Offset& pixel : PelletCover) platform::SetPixel(field, px + pixel.dx, py + pixel.dy, Black);
}

void Board::AddScore(platform::HDC status) {
  score = Added(score, 1);
  WriteCounter(status, ScoreLeft, score);
}

void Board::AddLives(platform::HDC status, std::int32_t amount) {
  lives = Added(lives, amount);
  WriteCounter(status, LivesLeft, lives);
}

void Board::DrawWebAddress(platform::HDC status) {
  platform::SetBkColor(status, Black);
  platform::SetTextColor(status, StatusText);
  platform::TextOutA(status, WebAddressLeft, WebAddressTop, WebAddress, static_cast<int>(std::strlen(WebAddress)));
}

void Board::LoadLevel(platform::HDC field) {
  const std::vector<unsigned char> bytes = ReadLevelFile();
  DrawLevel(field, bytes.data(), bytes.size());
}

void Board::DrawLevel(platform::HDC canvas, const unsigned char* bytes, std::size_t byteCount) {
  const int entries = SuppliedLevelEntries(byteCount);
  for (int i = 0; i < entries; ++i) {
    const LevelCell cell = LevelEntry(bytes, i);
    DrawWallBlock(canvas, cell.cx, cell.cy);
  }
}

void Board::DrawWallBlock(platform::HDC canvas, std::int32_t cx, std::int32_t cy) {
  int px, py;
  if (!BlockOrigin(cx, px) || !BlockOrigin(cy, py)) return;
  // The outline: left and right columns, then top and bottom rows. Its
  // pixels all have a coordinate on the 5-pixel grid, so neighbouring blocks
  // share their outlines and the order of drawing never shows.
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px, py + d, WallEdge);
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px + BlockSpan, py + d, WallEdge);
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px + d, py, WallEdge);
  for (int d = 0; d <= BlockSpan; ++d) platform::SetPixel(canvas, px + d, py + BlockSpan, WallEdge);
  // The inside, column by column.
  for (int dx = 1; dx < BlockSpan; ++dx)
    for (int dy = 1; dy < BlockSpan; ++dy) platform::SetPixel(canvas, px + dx, py + dy, WallFill);
}
