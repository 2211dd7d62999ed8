// Inside the SDL device: the desktop under the program's full-screen windows,
// its size followed and full screen asked for again (desktop.cpp).
#pragma once

#include <SDL.h>

struct SDL_SysWMmsg;

namespace platform::sdl {

// Makes the program's full-screen windows follow the desktop's size from
// now on; asked for whenever SDL has made a window, the window's own or one
// made anew for its renderer. The window follows until
// StopFollowingTheDesktop, which the device asks for before it ends it.
void FollowTheDesktop(SDL_Window* window);
void StopFollowingTheDesktop(SDL_Window* window);

// A raw event of the window system, looked at for a change of the desktop's
// size.
void DesktopEvent(const SDL_SysWMmsg* message);

// The window is activated again: if it is one of the program's full-screen
// windows and the window manager no longer keeps it full screen, it is asked
// to again.
void BackToFullScreen(SDL_Window* window);

}  // namespace platform::sdl
