// Inside the SDL device: the X server's errors, told as the game's own or
// kept for the set-up that made them (x_errors.cpp).
#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

// From SDL's start on X: the X server's errors and a broken connection are
// told in the game's words and end the game, but for errors caught by a
// set-up.
void TellXErrorsAsTheGames();

// Asks the X server of the window's connection whether it is still there;
// if it is gone, the broken connection is told and the game ends here. For
// a failure that may have been the server's end, before it is told as
// something else.
void CheckTheXServerIsThere(SDL_Window* window);

// While it lives, the X server's errors are kept for the set-up that made
// it (the window's, the screen's), which then fails, and are not told.
class XErrorsCaught {
 public:
  explicit XErrorsCaught(SDL_Window* window = nullptr);
  ~XErrorsCaught();
  XErrorsCaught(const XErrorsCaught&) = delete;
  XErrorsCaught& operator=(const XErrorsCaught&) = delete;

  // The window whose connection is asked for the errors still on their way.
  void Watch(SDL_Window* sdlWindow) { window = sdlWindow; }
  // Whether an error came since the start; `what` then describes the first.
  bool Caught(std::string* what);

 private:
  SDL_Window* window;
};

}  // namespace platform::sdl
