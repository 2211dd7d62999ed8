// The two clocks of the game: the millisecond clock that paces the snake and
// the wall clock that seeds the pellet's placement. Both can be replaced, so
// that tests never wait on real time.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the system started, unsigned 32-bit, wrapping to 0
// after 2^32 milliseconds.
std::uint32_t timeGetTime();

// The real millisecond clock of a host that can sleep (Linux): the steady
// clock's milliseconds, unsigned 32-bit, wrapping. The game waits by reading
// the clock again and again; as on a real machine, where each question takes
// time, a reading that would give the same millisecond more than a few times
// in a row on the same thread sleeps until the next millisecond has begun,
// and gives that one. Elsewhere it answers at once.
std::uint32_t SleepingMilliseconds();

// Whole seconds since 1970-01-01 00:00:00 UTC, modulo 2^32.
std::uint32_t WallClockSeconds();

// The millisecond clock as the platform reads it for itself (a message's
// time stamp), past the answer tap: a recording holds only the game's own
// readings, which a playback gives back.
std::uint32_t PlatformMilliseconds();

// The calendar's own reading, as the standard library keeps it: the wall
// clock of every host that has one, which its back end answers with.
std::uint32_t CalendarSeconds();

using ClockReading = std::uint32_t (*)();

// Puts a clock of the caller's in place of the real one; nullptr brings the
// real one back.
void ReplaceMillisecondClock(ClockReading clock);
void ReplaceWallClock(ClockReading clock);

// The back end's own readings of the two clocks, which it puts in place as
// it starts (nullptr: SleepingMilliseconds and the calendar, which count
// from the same starts: the steady clock, since the system started where
// the system says so). A clock that a test has put in place stays.
void SetRealClocks(ClockReading milliseconds, ClockReading wallSeconds);

}  // namespace platform
