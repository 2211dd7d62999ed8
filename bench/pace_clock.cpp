// The steady clock, which counts nanoseconds on Linux and in the browser.
#include "bench/pace_clock.h"

#include <chrono>

double PaceMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
