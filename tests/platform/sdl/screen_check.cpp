// The real screen: the display set up on an SDL window of its own, frames of
// the real game run until the snake has moved, and the picture that the
// screen should show written out, to be held against a screenshot of the X
// server (screen_check.sh).
//
//   glimworm-screen-check show EXPECTED.ppm    sets up, runs frames, writes
//       the field above the status bar as the canvases hold them, prints
//       "ready" and keeps the picture up until a line arrives on its input.
//   glimworm-screen-check compare EXPECTED.ppm SHOT.ppm
//       every pixel of the screenshot must be its expected colour reduced to
//       16 bits (RGB565) and widened back.
#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "display/display_objects.h"
#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"
#include "platform/direct_draw.h"
#include "platform/hosted/window_object.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/video.h"
#include "platform/shared/pixel_format.h"

using namespace platform;

namespace {

constexpr COLORREF SnakeGreen = RGB(0, 255, 0);
constexpr COLORREF StatusText = RGB(255, 231, 52);
constexpr int RunningFrames = 12;

bool WritePpm(const std::string& path, const PixelGrid& picture) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
  for (COLORREF colour : picture.pixels) {
    const char rgb[3] = {static_cast<char>(colour & 0xFF), static_cast<char>((colour >> 8) & 0xFF),
                         static_cast<char>((colour >> 16) & 0xFF)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

bool ReadPpm(const std::string& path, PixelGrid& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return false;
  picture = PixelGrid(width, height);
  for (COLORREF& colour : picture.pixels) {
    unsigned char rgb[3];
    if (!in.read(reinterpret_cast<char*>(rgb), 3)) return false;
    colour = RGB(rgb[0], rgb[1], rgb[2]);
  }
  return true;
}

// Copies what the surface's canvas holds in the rectangle into the picture.
void Take(IDirectDrawSurface* surface, int width, int height, PixelGrid& picture, int top) {
  HDC canvas = nullptr;
  if (surface->GetDC(&canvas) != DD_OK) return;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.At(x, top + y) = GetPixel(canvas, x, y);
  surface->ReleaseDC(canvas);
}

int Count(const PixelGrid& picture, int top, int bottom, COLORREF colour) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < picture.width; ++x) count += picture.At(x, y) == colour;
  return count;
}

int Show(const std::string& expectedPath) {
  if (!sdl::EnsureSdlVideo()) return 2;
  SDL_Window* sdlWindow = SDL_CreateWindow("Tovenbarr's Glimworm", 0, 0, 640, 480, SDL_WINDOW_BORDERLESS);
  if (sdlWindow == nullptr) {
    std::fprintf(stderr, "screen check: no window: %s\n", SDL_GetError());
    return 2;
  }
  Window window;
  window.hostWindow = SDL_GetWindowID(sdlWindow);
  if (SetUpDisplay(&window) != 1) return 2;

  // The lead-in, then a few steps of the running game.
  int frames = 0;
  while (GameState != StateRunning && frames < 10) {
    RunFrame(UpdateFrame);
    ++frames;
  }
  for (int i = 0; i < RunningFrames; ++i) RunFrame(UpdateFrame);
  SDL_PumpEvents();

  PixelGrid expected(ScreenWidth, ScreenHeight);
  Take(FieldSurface, FieldWidth, FieldHeight, expected, 0);
  Take(StatusSurface, StatusBarWidth, StatusBarHeight, expected, FieldHeight);
  const int snake = Count(expected, 0, FieldHeight, SnakeGreen);
  const int texts = Count(expected, FieldHeight, ScreenHeight, StatusText);
  std::fprintf(stderr, "screen check: %d lead-in frames, %d snake pixels, %d status text pixels\n", frames, snake,
               texts);
  if (GameState != StateRunning || snake == 0 || texts == 0) {
    std::fprintf(stderr, "screen check: the game did not get running\n");
    return 1;
  }
  if (!WritePpm(expectedPath, expected)) return 2;

  std::cout << "ready" << std::endl;
  // The picture stays up until the screenshot is taken, a minute at most.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  poll(&input, 1, 60000);
  ReleaseDisplay();
  SDL_DestroyWindow(sdlWindow);
  return 0;
}

int Compare(const std::string& expectedPath, const std::string& shotPath) {
  PixelGrid expected, shot;
  if (!ReadPpm(expectedPath, expected) || !ReadPpm(shotPath, shot)) {
    std::fprintf(stderr, "screen check: cannot read %s or %s\n", expectedPath.c_str(), shotPath.c_str());
    return 2;
  }
  if (shot.width != expected.width || shot.height != expected.height) {
    std::fprintf(stderr, "screen check: the screen is %ld x %ld, not %ld x %ld\n", shot.width, shot.height,
                 expected.width, expected.height);
    return 1;
  }
  int wrong = 0;
  int reduced = 0;  // pixels whose 16-bit form differs from their exact colour
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const COLORREF want = expected.At(x, y);
      const COLORREF seen = shot.At(x, y);
      const COLORREF widened = ColorFromRgb565(Rgb565FromColor(want));
      bool near = Rgb565FromColor(seen) == Rgb565FromColor(want);
      // Renderers widen 5 and 6 bits back to 8 each in their own way.
      for (int shift : {0, 8, 16}) {
        const int difference = static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((widened >> shift) & 0xFF);
        near = near && difference >= -2 && difference <= 2;
      }
      reduced += widened != want;
      if (!near && ++wrong <= 10) {
        std::fprintf(stderr, "screen check: (%d, %d) shows %06x, expected %06x as %04x\n", x, y, seen, want,
                     Rgb565FromColor(want));
      }
    }
  }
  std::fprintf(stderr, "screen check: %d of %ld pixels wrong; %d of them differ from their exact colour\n", wrong,
               shot.width * shot.height, reduced);
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "show") == 0) return Show(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return Compare(argv[2], argv[3]);
  std::fprintf(stderr, "usage: %s show EXPECTED.ppm | compare EXPECTED.ppm SHOT.ppm\n", argv[0]);
  return 2;
}
