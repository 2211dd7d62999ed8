// Inside the SDL device: SDL's keys as the platform's virtual-key codes
// (key_table.cpp).
#pragma once

#include <SDL.h>

#include "platform/windows_types.h"

namespace platform::sdl {

// The virtual-key code of a key, 0 for a key the platform does not name.
// Letters follow the keyboard layout; every other key its place, and the
// keypad's digits NumLock's state.
UINT VirtualKeyFor(const SDL_Keysym& key);

}  // namespace platform::sdl
