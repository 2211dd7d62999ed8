// A host device whose input, screen and answers the test writes: the hosted
// platform's rules run on it without a display.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/hosted/host_device.h"

namespace hosted_testing {

using platform::hosted::HostEvent;
using platform::hosted::HostWindowId;
using platform::hosted::ScreenArea;
using platform::hosted::ScreenSize;

class ScriptedDevice final : public platform::hosted::HostDevice {
 public:
  ScreenSize DesktopSize() override { return desktop; }
  HostWindowId OpenWindow(const platform::hosted::WindowLook& look) override {
    titles.push_back(look.title);
    return ++lastWindow;
  }
  void ShowWindow(HostWindowId, bool shown) override { windowShown = shown; }
  void CloseWindow(HostWindowId window) override { closed.push_back(window); }
  void ShowPointer(bool shown) override { pointerShown = shown; }

  bool HasDisplay() override { return true; }
  bool TakeScreen(HostWindowId window) override {
    screenTaken = window;
    return true;
  }
  bool MakeScreenPicture(int width, int height) override {
    picture = {width, height};
    return true;
  }
  ScreenSize OutputSize() override { return output; }
  int RefreshRate() override { return refreshRate; }
  void ShowPicture(const platform::PixelGrid& shownPicture, ScreenArea area) override {
    shownPictures.push_back(&shownPicture);
    shownAreas.push_back(area);
    holding = holdEachPicture;
  }
  bool PictureShown() override { return !holding; }
  void WaitUntilShown() override { holding = false; }
  void GiveScreenBack() override { screenTaken = 0; }

  bool NextEvent(HostEvent* event) override {
    if (events.empty()) return false;
    *event = events.front();
    events.pop_front();
    return true;
  }
  // A wait hands over what waits, or else the input that comes during it.
  bool WaitForEvent(HostEvent* event, int milliseconds) override {
    waits.push_back(milliseconds);
    if (NextEvent(event)) return true;
    if (comingDuringWait.empty()) return false;
    *event = comingDuringWait.front();
    comingDuringWait.pop_front();
    return true;
  }
  bool CanHaveInput() override { return true; }

  void MessageBox(HostWindowId, const std::string& text, const std::string& caption) override {
    boxes.push_back(caption + "|" + text);
  }
  std::uint32_t Milliseconds() override { return milliseconds; }
  std::uint32_t WallSeconds() override { return 0; }
  void Yield() override { ++yields; }

  // What the test sets.
  ScreenSize desktop{640, 480};
  ScreenSize output{640, 480};
  int refreshRate = 60;
  bool holdEachPicture = false;  // a picture stays held until WaitUntilShown
  std::deque<HostEvent> events;
  std::deque<HostEvent> comingDuringWait;  // input that comes while a wait waits
  std::uint32_t milliseconds = 0;

  // What the test reads.
  HostWindowId lastWindow = 0;
  std::vector<std::string> titles;
  std::vector<HostWindowId> closed;
  bool windowShown = false;
  bool pointerShown = true;
  HostWindowId screenTaken = 0;
  ScreenSize picture;
  std::vector<const platform::PixelGrid*> shownPictures;
  std::vector<ScreenArea> shownAreas;
  bool holding = false;
  std::vector<std::string> boxes;
  int yields = 0;
  std::vector<int> waits;  // each wait for input, how long it was to last
};

// The device the tests' hosted platform runs on.
ScriptedDevice& Device();

// A key going down or up, a repeat, a pointer move: events as a device hands
// them over.
HostEvent Key(HostEvent::Kind kind, platform::UINT virtualKey, HostWindowId window, bool repeat = false);
HostEvent Pointer(HostWindowId window);

}  // namespace hosted_testing
