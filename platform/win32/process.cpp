// The running program: its module, its command line and show command, its
// icons and the system's cursors.
#include <cstring>

#include "platform/win32/window_object.h"

namespace platform {

platform::HINSTANCE GetModuleHandleA(LPCSTR name) { return win32::GameModule(::GetModuleHandleA(name)); }

// The program's icons are compiled into its module; there is nothing to put
// in place.
void AddIconResource(platform::HINSTANCE /*module*/, unsigned /*number*/, platform::HICON /*icon*/) {}

platform::HICON LoadIconA(platform::HINSTANCE module, LPCSTR name) {
  return win32::GameIcon(::LoadIconA(win32::SystemModule(module), name));
}

platform::HCURSOR LoadCursorA(platform::HINSTANCE module, LPCSTR name) {
  return win32::GameCursor(::LoadCursorA(win32::SystemModule(module), name));
}

platform::HCURSOR SetCursor(platform::HCURSOR cursor) {
  return win32::GameCursor(::SetCursor(win32::SystemCursor(cursor)));
}

LPSTR GetCommandLineA() { return ::GetCommandLineA(); }

void GetStartupInfoA(platform::STARTUPINFOA* info) {
  if (info == nullptr) return;
  ::STARTUPINFOA system{};
  system.cb = sizeof system;
  ::GetStartupInfoA(&system);
  info->dwFlags = system.dwFlags;
  info->wShowWindow = system.wShowWindow;
}

}  // namespace platform
