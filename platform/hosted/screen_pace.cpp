#include "platform/hosted/screen_pace.h"

#include <algorithm>
#include <chrono>

namespace platform::hosted {

namespace {

// A screen that tells no refresh rate is taken to refresh 60 times a second.
constexpr int AssumedRefreshRate = 60;

RefreshClock replacementClock = nullptr;

std::uint64_t RefreshNow() {
  if (replacementClock != nullptr) return replacementClock();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

void ScreenPace::Start(int width, int height) {
  pictureWidth = width;
  pictureHeight = height;
  const int rate = Device().RefreshRate();
  refreshInterval = 1000000000ull / static_cast<std::uint64_t>(rate > 0 ? rate : AssumedRefreshRate);
  Resized();
}

void ScreenPace::Resized() {
  const ScreenSize output = Device().OutputSize();
  area = PictureArea(output.width, output.height, pictureWidth, pictureHeight);
}

bool ScreenPace::StillDrawing() {
  const bool held = !Device().PictureShown();
  const bool beforeRefresh = flipped && RefreshNow() < nextRefresh;
  if (!held && !beforeRefresh) return false;
  Device().Yield();
  // The answer comes once the display could take the next picture: the frame
  // loop's repeats then cost almost nothing, and its frames still come once a
  // refresh. A clock of the tests' own is no clock to sleep by.
  if (replacementClock == nullptr) Device().WaitForScreen(beforeRefresh ? nextRefresh : 0);
  return true;
}

void ScreenPace::Flipped(const PixelGrid& front) {
  const std::uint64_t now = RefreshNow();
  if (!flipped) {
    flipped = true;
    firstRefresh = now;
  }
  const std::uint64_t since = now - firstRefresh;
  // The deadline is the first beat strictly after now, counted from the first flip so that late
  // flips do not shift the beat. With an interval of 16666666, a flip 40000000 after the first
  // gives 2 + 1 beats, or 49999998.
  nextRefresh = firstRefresh + (since / refreshInterval + 1) * refreshInterval;
  Show(front);
}

void ScreenPace::Show(const PixelGrid& picture) {
  // A picture that the device still holds is finished first.
  Device().WaitUntilShown();
  Device().ShowPicture(picture, area);
}

void ScreenPace::WaitUntilShown() { Device().WaitUntilShown(); }

void ReplaceRefreshClock(RefreshClock clock) { replacementClock = clock; }

ScreenArea PictureArea(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight) {
  long width = pictureWidth;
  long height = pictureHeight;
  if (pictureWidth > 0 && pictureHeight > 0) {
    // A 640x480 picture on 1920x1080 gets min(3, 2) = 2: 1280x960, placed at 320, 60.
    const int scale = std::min(screenWidth / pictureWidth, screenHeight / pictureHeight);
    if (scale >= 1) {
      width *= scale;
      height *= scale;
    } else if (long{screenWidth} * pictureHeight <= long{screenHeight} * pictureWidth) {
      // Too small a screen shows the picture whole, scaled down: the width
      // decides, or the height, whichever is the tighter.
      width = screenWidth;
      height = long{screenWidth} * pictureHeight / pictureWidth;
    } else {
      height = screenHeight;
      // Multiplying before dividing keeps the proportion: 640x480 on 320x200 becomes 266x200.
      width = long{screenHeight} * pictureWidth / pictureHeight;
    }
  }
  const long left = (screenWidth - width) / 2;
  const long top = (screenHeight - height) / 2;
  return ScreenArea{static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace platform::hosted
