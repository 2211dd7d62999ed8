#include "platform/clock.h"

#include <chrono>
#include <ctime>

#include "platform/answer_tap.h"

namespace platform {
namespace {

// The steady clock counts from the system's start on Linux (CLOCK_MONOTONIC,
// suspend aside) and on Windows; its low 32 bits wrap as Windows' clock does.
std::uint32_t SteadyMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

ClockReading realMilliseconds = SteadyMilliseconds;
ClockReading realWallClock = CalendarSeconds;
ClockReading replacedMilliseconds = nullptr;
ClockReading replacedWallClock = nullptr;

}  // namespace

std::uint32_t CalendarSeconds() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr))); }

std::uint32_t PlatformMilliseconds() {
  return (replacedMilliseconds != nullptr ? replacedMilliseconds : realMilliseconds)();
}

namespace {

std::uint32_t PlatformWallSeconds() { return (replacedWallClock != nullptr ? replacedWallClock : realWallClock)(); }

}  // namespace

// The game's readings pass through the answer tap, when one is in place.
std::uint32_t timeGetTime() {
  if (AnswerTap* tap = CurrentAnswerTap()) return tap->MillisecondClock(PlatformMilliseconds);
  return PlatformMilliseconds();
}

std::uint32_t WallClockSeconds() {
  if (AnswerTap* tap = CurrentAnswerTap()) return tap->WallClock(PlatformWallSeconds);
  return PlatformWallSeconds();
}

void ReplaceMillisecondClock(ClockReading clock) { replacedMilliseconds = clock; }
void ReplaceWallClock(ClockReading clock) { replacedWallClock = clock; }

void SetRealClocks(ClockReading milliseconds, ClockReading wallSeconds) {
  realMilliseconds = milliseconds != nullptr ? milliseconds : SteadyMilliseconds;
  realWallClock = wallSeconds != nullptr ? wallSeconds : CalendarSeconds;
}

}  // namespace platform
