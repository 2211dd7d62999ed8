// glimworm-bench-bare-start: the start-up benchmark's baseline, what any SDL
// program does to show a picture: SDL's video, a full-screen window, a
// renderer and a 640 x 480 RGB565 picture, all magenta, shown again and again
// until the program is ended.
#include <SDL.h>

#include <algorithm>

#include "bench/bare_sdl.h"

int main(int /*argc*/, char** /*argv*/) {
  BareSdl bare;
  if (bare.texture == nullptr) return 1;
  constexpr Uint16 Magenta565 = 0xF81F;
  std::fill(bare.picture.begin(), bare.picture.end(), Magenta565);
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) return 0;
    }
    bare.Present();
    SDL_Delay(10);
  }
}
