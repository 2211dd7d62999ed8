// The millisecond clock's real reading on Linux.
#include "platform/system_clock.h"

#include <ctime>

namespace platform {

std::uint32_t SystemMilliseconds() {
  // CLOCK_MONOTONIC counts from boot on Linux (suspend aside), which is what
  // "milliseconds since the system started" asks; its low 32 bits wrap as
  // Windows' clock does.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto milliseconds =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace platform
