// The window's types, as the shell and the display set-up see them. The
// window itself, its class, its messages and its message box are the window
// stand-in's (window_*.cpp).
#pragma once

#include <cstdint>

namespace platform {

struct Window;  // the one window of the program; see sdl_window.h
using HWND = Window*;

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform

namespace platform {

using BOOL = int;

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT MB_OK = 0x00000000;

// A modal message with one OK button, above the window; the text also goes to
// standard error. Returns once the user has closed it.
int MessageBoxA(HWND window, const char* text, const char* caption, UINT type);

// Tests put a handler of their own in place of the real message box; nullptr
// brings the real one back.
using MessageBoxHandler = int (*)(HWND window, const char* text, const char* caption, UINT type);
void ReplaceMessageBox(MessageBoxHandler handler);

// Ends the window; its procedure receives WM_DESTROY before this returns.
BOOL DestroyWindow(HWND window);

}  // namespace platform
