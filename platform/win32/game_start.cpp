// The hand-over from the system's WinMain to the game's. The two share a
// name, so this file sees only the game's, and the system's headers stay out.
// The game's result becomes the exit code, 1 where the platform saw the game
// fail.
#include "platform/program_entry.h"

namespace platform::win32 {

int StartGame(HINSTANCE module, LPSTR commandLine, int showCommand) {
  return ExitCodeFor(::WinMain(module, nullptr, commandLine, showCommand));
}

}  // namespace platform::win32
