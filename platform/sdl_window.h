// Inside the platform: the window object as the SDL back end holds it. The
// display takes its picture to this window's SDL window.
#pragma once

#include <SDL.h>

#include "platform/window.h"

namespace platform {

struct Window {
  SDL_Window* sdlWindow = nullptr;
  WNDPROC procedure = nullptr;
  // Set by DestroyWindow: the object stays valid (a late message for it is
  // dropped), but it no longer has an SDL window.
  bool destroyed = false;
};

// Starts SDL's video the first time it is asked for and reports whether it
// runs; the display and the window both need it, whichever comes first.
bool EnsureSdlVideo();

}  // namespace platform
