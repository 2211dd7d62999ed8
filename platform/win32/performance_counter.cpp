#include "platform/win32/performance_counter.h"

#include "platform/win32/windows_bridge.h"

namespace platform::win32 {

double PerformanceCounterMilliseconds() {
  // The counter's frequency is fixed from the system's start.
  static const double perMillisecond = [] {
    ::LARGE_INTEGER frequency{};
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  ::LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / perMillisecond;
}

}  // namespace platform::win32
