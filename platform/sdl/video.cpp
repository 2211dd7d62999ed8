#include "platform/error_line.h"
#include "platform/sdl/window_object.h"

namespace platform {

bool EnsureSdlVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    WriteErrorLine("SDL video could not start: %s", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
