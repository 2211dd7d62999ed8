// The program's entry on Windows: the system's run-time starts a program of
// the graphical subsystem here, with the module, the command line past the
// program's name and the show command that it has taken from the system,
// after it has built the static game objects. The game's own WinMain takes
// over (game_start.cpp); its result is the exit code.
#include "platform/win32/windows_bridge.h"

extern "C" int WINAPI WinMain(::HINSTANCE instance, ::HINSTANCE /*previousInstance*/, ::LPSTR commandLine,
                              int showCommand) {
  platform::StartProcess(0, nullptr);
  return platform::win32::StartGame(platform::win32::GameModule(instance), commandLine, showCommand);
}
