// The screen as the flip chain sees it: where the display mode's picture
// goes on it, and whether the picture last flipped has reached it. "Still
// drawing" is this object's answer alone: the host device still holds the
// picture, or the first refresh after its flip has not come yet. Refreshes
// follow one another on a fixed beat, the screen's refresh rate.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/hosted/host_device.h"

namespace platform::hosted {

class ScreenPace {
 public:
  // The screen has been taken, for pictures of this size.
  void Start(int pictureWidth, int pictureHeight);
  // Whether the flip chain is still busy with the picture last flipped. Each
  // "yes" gives the host its turn, for the frame loop asks again at once,
  // and comes once the display could take the next picture, or after a short
  // time (the device's WaitForScreen).
  bool StillDrawing();
  // The front's new picture goes to the screen; it is there at the first
  // refresh after now at the soonest.
  void Flipped(const PixelGrid& front);
  // Drawing on the primary surface is drawing on the screen: the picture
  // goes to it as it is, off the beat.
  void Show(const PixelGrid& picture);
  // The screen changed size: later pictures take their new place.
  void Resized();
  // Waits until the picture last handed over is on the screen.
  void WaitUntilShown();

 private:
  int pictureWidth = 0;
  int pictureHeight = 0;
  ScreenArea area;
  std::uint64_t refreshInterval = 0;
  bool flipped = false;
  std::uint64_t firstRefresh = 0;
  std::uint64_t nextRefresh = 0;
};

// The display's pace: the clock that tells when a flip has reached the
// screen, in nanoseconds. Tests and benchmarks put their own in its place;
// nullptr brings the real one back.
using RefreshClock = std::uint64_t (*)();
void ReplaceRefreshClock(RefreshClock clock);

// Where the picture of the display mode goes on a screen of the given size:
// scaled by the largest whole number that fits, centred, the rest black. A
// screen smaller than the picture shows it whole, scaled down with its
// proportions kept.
ScreenArea PictureArea(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

}  // namespace platform::hosted
