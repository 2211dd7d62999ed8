// The message queue of the game's thread: the system's, its messages handed
// to the game with the game's window handle.
#include "platform/win32/window_object.h"

namespace platform {

namespace {

// The last message taken from the queue, as the system gave it: a message of
// a window that is not the game's (one of the system's own) goes back to the
// system with its own window.
::MSG lastTaken{};

void TellGame(const ::MSG& system, platform::MSG* message) {
  lastTaken = system;
  message->hwnd = win32::WindowOf(system.hwnd);
  message->message = system.message;
  message->wParam = system.wParam;
  message->lParam = system.lParam;
  message->time = system.time;
  message->pt.x = system.pt.x;
  message->pt.y = system.pt.y;
}

::MSG SystemMessage(const platform::MSG& message) {
  if (message.hwnd == win32::WindowOf(lastTaken.hwnd) && message.message == lastTaken.message &&
      message.wParam == lastTaken.wParam && message.lParam == lastTaken.lParam) {
    return lastTaken;
  }
  ::MSG system{};
  system.hwnd = win32::SystemWindow(message.hwnd);
  system.message = message.message;
  system.wParam = message.wParam;
  system.lParam = message.lParam;
  system.time = message.time;
  system.pt.x = message.pt.x;
  system.pt.y = message.pt.y;
  return system;
}

// Whether the window that the user works in is one of the program's.
bool ProgramActive() {
  ::HWND foreground = ::GetForegroundWindow();
  if (foreground == nullptr) return false;
  ::DWORD process = 0;
  ::GetWindowThreadProcessId(foreground, &process);
  return process == ::GetCurrentProcessId();
}

// How long an empty look into the queue waits while the program is not
// active: the game then looks again at once, and with nothing of its own to
// do it would take a whole core doing so. A message that comes meanwhile,
// the activation among them, ends the wait at once.
constexpr ::DWORD InactiveWait = 50;

}  // namespace

BOOL PeekMessageA(platform::MSG* message, platform::HWND window, UINT first, UINT last, UINT removal) {
  if (message == nullptr) return 0;
  ::MSG system{};
  ::HWND handle = win32::SystemWindow(window);
  BOOL waiting = ::PeekMessageA(&system, handle, first, last, removal);
  if (waiting == 0 && !ProgramActive()) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, InactiveWait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    waiting = ::PeekMessageA(&system, handle, first, last, removal);
  }
  if (waiting != 0) TellGame(system, message);
  return waiting;
}

BOOL GetMessageA(platform::MSG* message, platform::HWND window, UINT first, UINT last) {
  if (message == nullptr) return -1;
  ::MSG system{};
  const BOOL result = ::GetMessageA(&system, win32::SystemWindow(window), first, last);
  TellGame(system, message);
  return result;
}

BOOL TranslateMessage(const platform::MSG* message) {
  if (message == nullptr) return 0;
  const ::MSG system = SystemMessage(*message);
  return ::TranslateMessage(&system);
}

LRESULT DispatchMessageA(const platform::MSG* message) {
  if (message == nullptr) return 0;
  const ::MSG system = SystemMessage(*message);
  return ::DispatchMessageA(&system);
}

LRESULT SendMessageA(platform::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(win32::SystemWindow(window), message, wParam, lParam);
}

LRESULT DefWindowProcA(platform::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(win32::SystemWindow(window), message, wParam, lParam);
}

BOOL PostMessageA(platform::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ::HWND handle = win32::SystemWindow(window);
  return handle != nullptr ? ::PostMessageA(handle, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

}  // namespace platform
