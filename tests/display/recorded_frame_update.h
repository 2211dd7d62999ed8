// The frame update as the display's tests see it: each call is logged, and a
// test may give it work to do on the canvases.
#pragma once

#include <functional>

#include "platform/canvas.h"

namespace recorded {

struct FrameUpdate {
  int runs = 0;
  platform::HDC field = nullptr;
  platform::HDC status = nullptr;
  std::function<void(platform::HDC field, platform::HDC status)> work;
};

extern FrameUpdate Updates;

// The update that the tests hand to RunFrame in place of the game's.
void Update(platform::HDC fieldCanvas, platform::HDC statusCanvas);

}  // namespace recorded
