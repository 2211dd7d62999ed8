// Windows' performance counter: the standard library's steady clock follows
// the wall clock there, in steps of up to 15.6 ms.
#include "bench/pace_clock.h"
#include "platform/win32/performance_counter.h"

double PaceMilliseconds() { return platform::win32::PerformanceCounterMilliseconds(); }
