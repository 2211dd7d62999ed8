// The frame update as the display's tests see it: each call is logged, and a
// test may give it work to do on the canvases.
#pragma once

#include <functional>

#include "game/game_states.h"

namespace recorded {

struct FrameUpdate {
  int runs = 0;
  platform::HDC field = nullptr;
  platform::HDC status = nullptr;
  // The program-wide field canvas while the update ran.
  platform::HDC fieldCanvasDuring = nullptr;
  std::function<void(platform::HDC field, platform::HDC status)> work;
};

extern FrameUpdate Updates;

}  // namespace recorded
