// The system's performance counter in milliseconds, for measuring: on
// Windows the standard library's steady clock follows the wall clock, which
// moves in steps of 15.6 ms on XP and 7.
#pragma once

namespace platform::win32 {

// Milliseconds since a start of the system's choosing, to a microsecond or
// better.
double PerformanceCounterMilliseconds();

}  // namespace platform::win32
