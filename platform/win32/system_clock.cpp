// The millisecond clock's real reading on Windows: the multimedia timer.
#include "platform/win32/windows_bridge.h"

namespace platform {

std::uint32_t SystemMilliseconds() { return ::timeGetTime(); }

}  // namespace platform
