// The game's one window: made, shown and ended here.
#include "platform/sdl_window.h"

namespace platform {

BOOL DestroyWindow(HWND window) {
  if (window == nullptr || window->destroyed) return 0;
  window->destroyed = true;
  // The procedure hears of its end while the SDL window still exists, so that
  // the display can let go of it first.
  if (window->procedure != nullptr) window->procedure(window, WM_DESTROY, 0, 0);
  if (window->sdlWindow != nullptr) {
    SDL_DestroyWindow(window->sdlWindow);
    window->sdlWindow = nullptr;
  }
  return 1;
}

}  // namespace platform
