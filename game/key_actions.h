// What the keys do, by virtual-key code. The window procedure looks up the
// action of every key-down report and carries it out between two frames,
// whatever the game state.
#pragma once

#include <cstdint>

enum class KeyAction { None, TurnLeft, TurnUp, TurnRight, TurnDown, TogglePause, Close };

// The action of a key; None for every key without one.
KeyAction KeyActionFor(std::uint32_t virtualKey);

// Carries out a game action: a turn of the snake or the pause toggle. Close
// ends the program, which is the window's business: the window procedure
// asks the window to close, and this does nothing for it.
void PerformKeyAction(KeyAction action);
