// The frame-by-frame harness: the real game, one frame at a time, on two
// canvases held in memory, with clocks that the test drives.
//
// A FrameHarness starts from fresh game objects, exactly as at program start:
// GameState is StateSplash, the splash screen has not shown its banner, the
// snake and the board are newly built (the board's construction seeds the
// generator from the fake wall clock and places the first pellet). While it
// lives:
//
// - the working directory is a temporary directory of its own, empty at
//   first, so that "level01.lvl" is the test's own file (WriteLevel...);
//   the directory and everything in it go when the harness goes;
// - the millisecond clock starts at `startMilliseconds` and advances by
//   `millisecondsPerReading` on every reading, so that the snake's busy wait
//   ends at once in real time: a step with the default of 1 reads the clock
//   41 times;
// - the wall clock reads `wallClock` until the test sets another value;
// - RunFrame() calls the real UpdateFrame with the field canvas (640 x 441)
//   and the status canvas (640 x 39 unless the options say otherwise), both
//   black at first and keeping their pixels from frame to frame;
// - PressKey() carries out a key's action between frames, as the window
//   procedure does; Escape and F12 are only counted (closeRequests()),
//   since closing is the window's business.
//
// One harness at a time: the game objects and the clocks are program-wide.
// The clocks and the working directory are given back on destruction; the
// game objects keep their last state until the next harness resets them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/field.h"
#include "game/key_actions.h"
#include "game/level_file.h"
#include "platform/canvas.h"

namespace harness {

struct HarnessOptions {
  std::uint32_t wallClock = 1;
  std::uint32_t startMilliseconds = 0;
  std::uint32_t millisecondsPerReading = 1;  // 0 counts as 1: a clock that never moves would hang a step
  int statusWidth = StatusBarWidth;
  int statusHeight = StatusBarHeight;
};

class FrameHarness {
 public:
  FrameHarness();
  explicit FrameHarness(const HarnessOptions& options);
  ~FrameHarness();
  FrameHarness(const FrameHarness&) = delete;
  FrameHarness& operator=(const FrameHarness&) = delete;

  // One frame of the game: UpdateFrame with both canvases.
  void RunFrame();
  void RunFrames(int count);
  // Frames until GameState is StateRunning, the level loaded (at most 4 from
  // a fresh start); then `runningFrames` frames of the running game.
  void RunToRunning(int runningFrames = 0);

  // A key-down report: the key's action, as the window procedure does it.
  KeyAction PressKey(std::uint32_t virtualKey);
  int closeRequests() const { return closes; }

  // The level file in the working directory.
  void WriteLevelBytes(const std::vector<unsigned char>& bytes);
  // A full level file: these cells first, every other entry UnusedLevelCell.
  void WriteLevel(const std::vector<LevelCell>& cells);
  void RemoveLevel();
  bool LevelExists() const;
  const std::filesystem::path& workingDirectory() const { return directory; }

  // The clocks.
  void SetWallClock(std::uint32_t seconds);
  void SetMillisecondClock(std::uint32_t now);
  void SetMillisecondsPerReading(std::uint32_t step);
  std::uint32_t millisecondClock() const;     // the next reading, without taking it
  std::uint64_t millisecondReadings() const;  // readings taken since the harness began

  platform::HDC field() { return fieldCanvas.dc(); }
  platform::HDC status() { return statusCanvas.dc(); }
  platform::COLORREF FieldPixel(int x, int y) { return platform::GetPixel(field(), x, y); }
  platform::COLORREF StatusPixel(int x, int y) { return platform::GetPixel(status(), x, y); }

  platform::MemoryCanvas fieldCanvas;
  platform::MemoryCanvas statusCanvas;

 private:
  std::filesystem::path previousDirectory;
  std::filesystem::path directory;
  int closes = 0;
};

// A full level file's bytes: `cells` as the first entries, the rest unused.
std::vector<unsigned char> LevelBytes(const std::vector<LevelCell>& cells);

}  // namespace harness
