// The debugger's output. With no debugger to listen, its lines go to
// standard error, where a player who starts the game from a terminal sees them,
// each as a line of the game's.
#include "platform/debug_output.h"

#include "platform/error_line.h"

namespace platform {

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  WriteErrorLine("%s", text);
}

}  // namespace platform
