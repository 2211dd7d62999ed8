#include "platform/hosted/headless_device.h"

#include <chrono>

#include "platform/clock.h"

namespace platform::hosted {

namespace {

// The picture's size stands for the screen's: nothing is shown anywhere.
constexpr ScreenSize HeadlessScreen{640, 480};
// A refresh every microsecond: a flip has reached the "screen" by the time
// the next frame is drawn.
constexpr int HeadlessRefreshRate = 1000000;

class Headless final : public HostDevice {
 public:
  ScreenSize DesktopSize() override { return HeadlessScreen; }
  HostWindowId OpenWindow(const WindowLook& /*look*/) override { return ++lastWindow; }
  void ShowWindow(HostWindowId /*window*/, bool /*shown*/) override {}
  void CloseWindow(HostWindowId /*window*/) override {}
  void ShowPointer(bool /*shown*/) override {}

  bool HasDisplay() override { return true; }
  bool TakeScreen(HostWindowId /*window*/) override { return true; }
  bool MakeScreenPicture(int /*width*/, int /*height*/) override { return true; }
  ScreenSize OutputSize() override { return HeadlessScreen; }
  int RefreshRate() override { return HeadlessRefreshRate; }
  void ShowPicture(const PixelGrid& /*picture*/, ScreenArea /*area*/) override {}
  bool PictureShown() override { return true; }
  void WaitUntilShown() override {}
  void GiveScreenBack() override {}

  bool NextEvent(HostEvent* /*event*/) override { return false; }
  bool WaitForEvent(HostEvent* /*event*/, int /*milliseconds*/) override { return false; }
  bool CanHaveInput() override { return false; }

  // The text has gone to standard error already; there is no one to close
  // a box.
  void MessageBox(HostWindowId /*owner*/, const std::string& /*text*/, const std::string& /*caption*/) override {}

  // The steady clock, as the shared core reads it when no back end has a
  // clock of its own, and the calendar.
  std::uint32_t Milliseconds() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  std::uint32_t WallSeconds() override { return CalendarSeconds(); }
  void Yield() override {}

 private:
  HostWindowId lastWindow = 0;
};

}  // namespace

HostDevice& HeadlessDevice() {
  static Headless device;
  return device;
}

}  // namespace platform::hosted
