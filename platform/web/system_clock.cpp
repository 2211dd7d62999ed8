// The millisecond clock's real reading in the browser: performance.now(),
// which counts from the page's start, in whole milliseconds whose low 32 bits
// wrap as Windows' clock does.
#include "platform/system_clock.h"

#include <emscripten.h>

#include <cmath>

namespace platform {

std::uint32_t SystemMilliseconds() {
  const double milliseconds = std::floor(emscripten_get_now());
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(milliseconds));
}

}  // namespace platform
