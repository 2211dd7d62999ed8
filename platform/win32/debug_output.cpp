// The debugger's output: the system's, for a debugger that listens, and
// standard error, where a player who starts the game from a terminal sees it.
#include "platform/win32/windows_bridge.h"

namespace platform {

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  ::OutputDebugStringA(text);
  WriteErrorLine("%s", text);
}

}  // namespace platform
