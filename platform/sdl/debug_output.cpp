// The debugger's output. With no debugger to listen, its lines go to
// standard error, where a player who starts the game from a terminal sees them.
#include "platform/debug_output.h"

#include <cstdio>

namespace platform {

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace platform
