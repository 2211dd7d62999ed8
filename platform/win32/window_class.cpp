// Window classes: the game's class is registered with the system under its
// own name, with the back end's procedure standing in for the game's.
#include <map>

#include "platform/win32/window_object.h"

namespace platform {

namespace {

// The game's procedure of each registered class, by the class's atom.
std::map<::ATOM, platform::WNDPROC> procedures;

}  // namespace

namespace win32 {

platform::WNDPROC ProcedureOf(::HWND handle) {
  const auto found = procedures.find(static_cast<::ATOM>(::GetClassWord(handle, GCW_ATOM)));
  return found != procedures.end() ? found->second : nullptr;
}

}  // namespace win32

platform::ATOM RegisterClassA(const platform::WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr) return 0;
  ::WNDCLASSA system{};
  system.style = windowClass->style;
  system.lpfnWndProc = win32::SystemWindowProc;
  system.cbClsExtra = windowClass->cbClsExtra;
  system.cbWndExtra = windowClass->cbWndExtra;
  // A class without a module is the program's own.
  system.hInstance =
      windowClass->hInstance != nullptr ? win32::SystemModule(windowClass->hInstance) : ::GetModuleHandleA(nullptr);
  system.hIcon = win32::SystemIcon(windowClass->hIcon);
  system.hCursor = win32::SystemCursor(windowClass->hCursor);
  // A window class with a background has the system paint it in its colour.
  system.hbrBackground =
      windowClass->hbrBackground != nullptr ? ::CreateSolidBrush(windowClass->hbrBackground->colour) : nullptr;
  system.lpszMenuName = windowClass->lpszMenuName;
  system.lpszClassName = windowClass->lpszClassName;
  const ::ATOM atom = ::RegisterClassA(&system);
  if (atom == 0) {
    if (system.hbrBackground != nullptr) ::DeleteObject(system.hbrBackground);
    return 0;
  }
  procedures[atom] = windowClass->lpfnWndProc;
  return atom;
}

}  // namespace platform
