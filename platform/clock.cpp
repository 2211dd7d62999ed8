#include "platform/clock.h"

#include <ctime>

#include "platform/system_clock.h"

namespace platform {
namespace {

std::uint32_t CalendarSeconds() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr))); }

ClockReading millisecondClock = SystemMilliseconds;
ClockReading wallClock = CalendarSeconds;

}  // namespace

std::uint32_t timeGetTime() { return millisecondClock(); }
std::uint32_t WallClockSeconds() { return wallClock(); }

void ReplaceMillisecondClock(ClockReading clock) { millisecondClock = clock != nullptr ? clock : SystemMilliseconds; }

void ReplaceWallClock(ClockReading clock) { wallClock = clock != nullptr ? clock : CalendarSeconds; }

}  // namespace platform
