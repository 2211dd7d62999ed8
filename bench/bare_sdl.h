// The display benchmarks' baseline: what any SDL program pays to show a
// ready 640 x 480 RGB565 picture, upload and present, on a full-screen
// window of its own.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

inline SDL_Window* FullScreenWindow() {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  return SDL_CreateWindow("glimworm bench", 0, 0, 640, 480, SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
}

struct BareSdl {
  // Each step needs the one before, so a non-null texture proves all three exist; test it before
  // calling Present.
  BareSdl() {
    window = FullScreenWindow();
    renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    texture = renderer != nullptr
                  ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 640, 480)
                  : nullptr;
    // Bits 16 to 31 of the product give the pixel: 0x9E37 for i = 1, 0x3C6E for i = 2.
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<Uint16>(i * 2654435761u >> 16);
  }
  ~BareSdl() {
    // Destroying a renderer frees its textures too, so the texture must go first.
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
  // A copy would destroy the same SDL objects a second time.
  BareSdl(const BareSdl&) = delete;
  BareSdl& operator=(const BareSdl&) = delete;

  void Present() {
    const SDL_Rect whole{0, 0, 640, 480};
    SDL_UpdateTexture(texture, nullptr, picture.data(), 640 * 2);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Drawn unscaled at the top left; on a larger desktop the rest stays cleared black.
    SDL_RenderCopy(renderer, texture, nullptr, &whole);
    SDL_RenderPresent(renderer);
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<Uint16> picture = std::vector<Uint16>(640 * 480);
};
