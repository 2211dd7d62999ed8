// The application shell: the window, the message loop that drives the frames
// and the window procedure that turns keys into the game's actions.
#pragma once

#include <cstdint>

#include "platform/program_entry.h"
#include "platform/window.h"

// Nonzero while the program is the active one: the message loop runs frames
// only then. Set by every WM_ACTIVATEAPP, and cleared once the window has
// ended, so that no frame follows the display's release.
extern std::int32_t AppActive;

// Registers the window class, makes the window as large as the screen, shows
// it and sets up the display on it: 1 when all went well, 0 otherwise.
int SetUpApplication(platform::HINSTANCE instance, int showCommand);

// The window procedure of the game's window.
platform::LRESULT MainWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam);

// The process's command line past the program's name and the blanks after
// it: what WinMain is handed (and ignores).
const char* CommandLineAfterProgramName(const char* commandLine);
