// The program's own entry, as the platform calls it: the process entry
// (Windows' run-time on Windows, app/process_entry.cpp elsewhere) calls it
// once the static game objects are built, with the program's module, the
// command line past the program's name and the show command, and turns its
// result into the exit code with ExitCodeFor.
#pragma once

#include "platform/window.h"

int WinMain(platform::HINSTANCE instance, platform::HINSTANCE previousInstance, platform::LPSTR commandLine,
            int showCommand);

namespace platform {

// The process's exit code for WinMain's result, as the process entry asks
// once WinMain has returned: 1 when the platform has seen the game fail (it
// could not be played, or a failure cut it off), WinMain's result otherwise.
// WinMain gives 0 on every end, a failed set-up's too.
int ExitCodeFor(int result);

}  // namespace platform
