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
