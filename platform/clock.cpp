#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

std::uint32_t SystemMilliseconds() {
  // CLOCK_MONOTONIC counts from boot on Linux (suspend aside), which is what
  // "milliseconds since the system started" asks; its low 32 bits wrap as
  // the original clock does.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto milliseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(milliseconds);
}

std::uint32_t CalendarSeconds() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr))); }

ClockReading millisecondClock = SystemMilliseconds;
ClockReading wallClock = CalendarSeconds;

}  // namespace

std::uint32_t timeGetTime() { return millisecondClock(); }
std::uint32_t WallClockSeconds() { return wallClock(); }

void ReplaceMillisecondClock(ClockReading clock) { millisecondClock = clock != nullptr ? clock : SystemMilliseconds; }

void ReplaceWallClock(ClockReading clock) { wallClock = clock != nullptr ? clock : CalendarSeconds; }

}  // namespace platform
