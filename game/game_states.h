// The game's states and the frame update that does the current state's work.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

// The states by their numbers, which the string table's texts are numbered by
// too. Every 32-bit number can be held; one without a name has no work.
enum class StateNumber : std::int32_t {
  StateIntro = 1,
  StateMenu = 3,
  StateSplash = 4,
  StateExit = 5,
  StateRunning = 6,
  StateRuntimeProcess = 7,
  StatePause = 8,
};
using enum StateNumber;

// The program-wide game state; 4 at program start.
extern StateNumber GameState;

// One frame's game work on the field canvas and the status canvas.
void UpdateFrame(platform::HDC fieldCanvas, platform::HDC statusCanvas);
