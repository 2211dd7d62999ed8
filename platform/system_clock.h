// The millisecond clock's real reading, which each back end supplies from
// its system: the clock that the game's timeGetTime gives unless a test has
// put its own in place (clock.h).
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the system started, unsigned 32-bit, wrapping.
std::uint32_t SystemMilliseconds();

}  // namespace platform
