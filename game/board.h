// The board: the pellet (its cell and its animation), the score and the
// lives, and the level's walls. It draws the pellet on the field canvas and
// writes the counters and the web address on the status canvas.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/field.h"
#include "platform/canvas.h"

class Board {
 public:
  // Seeds the generator from the wall clock and picks the first pellet's cell;
  // draws nothing, since no canvas exists yet at program start.
  Board();

  // One frame of the pellet: drawn in every third frame, its satellite moving
  // on by one place each time.
  void AnimatePellet(platform::HDC field);
  // Reseeds the generator from the wall clock and picks the pellet's cell.
  // The new pellet shows up at its next drawing.
  void PlacePellet();
  // Blackens every pixel the pellet can occupy.
  void ErasePellet(platform::HDC field);

  // One point more, written at once.
  void AddScore(platform::HDC status);
  // `amount` lives more (fewer, when negative), written at once.
  void AddLives(platform::HDC status, std::int32_t amount);
  void DrawWebAddress(platform::HDC status);

  // Reads "level01.lvl" from the working directory and draws its walls.
  void LoadLevel(platform::HDC field);
  // Draws the walls of a level file's bytes; entries that the bytes do not
  // wholly supply draw nothing.
  static void DrawLevel(platform::HDC canvas, const unsigned char* bytes, std::size_t byteCount);
  // The 6 x 6 block of wall cell (cx, cy): a WallEdge outline round WallFill.
  static void DrawWallBlock(platform::HDC canvas, std::int32_t cx, std::int32_t cy);

  std::uint32_t constructed;
  std::int32_t phase;    // 0 to 7: where the satellite stands
  std::int32_t tick;     // 0 to 2: the pellet is drawn when it is 0
  std::int32_t pelletX;  // cell column, 0 to 126
  std::int32_t pelletY;  // cell row, 0 to 86
  std::int32_t score;
  std::int32_t lives;  // may reach 0 and go below; the game goes on
};
