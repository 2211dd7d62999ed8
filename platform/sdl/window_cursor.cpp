// The mouse pointer over the program's window. The game has no use for the
// mouse and hides the pointer whenever the window asks which cursor to show.
#include <SDL.h>

#include "platform/sdl/window_class.h"

namespace platform {

// SDL shows one pointer for the whole program, so a null cursor hides it and
// any other shows its shape.
HCURSOR SetCursor(HCURSOR cursor) {
  static HCURSOR current = ArrowCursor();
  static SDL_Cursor* shown = nullptr;
  HCURSOR previous = current;
  current = cursor;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return previous;
  if (cursor == nullptr) {
    SDL_ShowCursor(SDL_DISABLE);
    return previous;
  }
  if (cursor != previous || shown == nullptr) {
    SDL_Cursor* made = SDL_CreateSystemCursor(cursor->shape);
    if (made != nullptr) {
      SDL_SetCursor(made);
      if (shown != nullptr) SDL_FreeCursor(shown);
      shown = made;
    }
  }
  SDL_ShowCursor(SDL_ENABLE);
  return previous;
}

}  // namespace platform
