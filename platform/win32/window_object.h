// Inside the Windows back end: the game's window is an object of the back
// end holding the system's window, so that the game's procedure gets the
// game's handle with every message.
#pragma once

#include "platform/win32/windows_bridge.h"

namespace platform {

struct Window {
  ::HWND handle = nullptr;
};

namespace win32 {

// The game's window for a system window, made on its first message; null
// for a window that is not the game's.
platform::HWND WindowOf(::HWND handle);

// The system's window of a game window; null for none.
::HWND SystemWindow(platform::HWND window);

// The game's window that is still there, the last one made; null for none.
// Any thread may ask.
::HWND LiveWindow();

// The procedure that the window's class was registered with; null for a
// class that the game did not register.
platform::WNDPROC ProcedureOf(::HWND handle);

// The procedure that every window of the game's classes has: it hands each
// message to the game's procedure with the game's handle.
::LRESULT CALLBACK SystemWindowProc(::HWND handle, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);

// Whether the console asked the program to end (Ctrl+C, Ctrl+Break, its
// window closed) since the last time this was asked; the close request it
// posted is the game's, and a playback takes it as Escape.
bool ConsoleAskedToEnd();

// From now on the game's windows are never shown and take no keyboard: a
// window is made message-only, which no screen ever shows, and showing it
// gives the program the activation that a shown window would have brought.
// For a recording checked where no display is.
void KeepWindowsUnseen();
bool WindowsUnseen();

// Held while one of the game's own calls runs that brings messages to its
// procedure (DispatchMessageA, SendMessageA, DefWindowProcA, CreateWindowExA,
// DestroyWindow, ShowWindow, UpdateWindow): what the system sends meanwhile comes again by itself when
// a recording plays back. Every other message the system sends the window is
// the system's own, which a recording notes and a playback gives in its
// place. Only the game's thread makes these calls.
class GameCall {
 public:
  GameCall();
  ~GameCall();
  GameCall(const GameCall&) = delete;
  GameCall& operator=(const GameCall&) = delete;
  static bool Inside();
};

}  // namespace win32
}  // namespace platform
