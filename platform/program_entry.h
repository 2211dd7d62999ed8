// The program's own entry, as the platform calls it: the process entry
// (Windows' run-time on Windows, app/process_entry.cpp elsewhere) calls it
// once the static game objects are built, with the program's module, the
// command line past the program's name and the show command, and turns its
// result into the exit code.
#pragma once

#include "platform/window.h"

int WinMain(platform::HINSTANCE instance, platform::HINSTANCE previousInstance, platform::LPSTR commandLine,
            int showCommand);
