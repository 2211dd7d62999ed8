#include <cstdio>

#include "platform/sdl/window_object.h"

namespace platform {

bool EnsureSdlVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "glimworm: SDL video could not start: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
