// The browser's host device: the hosted platform's pictures go to the page's
// canvas at the next animation frame, the page's events become the host's
// events through the key table, the message box is the page's dialog, the
// clocks are the browser's, and the clock's sleeps and the yields give the
// browser its turn, so that the game's loop, which never waits, leaves the
// page responsive and asleep while it has nothing to do.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/error_line.h"
#include "platform/hosted/host_device.h"
#include "platform/hosted/pad_events.h"
#include "platform/pads/polled_pads.h"
#include "platform/web/browser.h"
#include "platform/web/browser_events.h"
#include "platform/window.h"

namespace platform::web {

namespace {

using hosted::HostEvent;
using hosted::HostWindowId;
using hosted::ScreenArea;
using hosted::ScreenSize;

// The page has one canvas, and the program one window on it.
constexpr HostWindowId PageWindow = 1;

class WebDevice final : public hosted::HostDevice {
 public:
  WebDevice() {
    if (glimworm_web_open() == 0) {
      // The page was opened without the focus: the game learns it at once.
      startsWithoutFocus = true;
    }
  }

  ScreenSize DesktopSize() override { return {glimworm_web_page_width(), glimworm_web_page_height()}; }

  HostWindowId OpenWindow(const hosted::WindowLook& /*look*/) override { return PageWindow; }
  void ShowWindow(HostWindowId /*window*/, bool /*shown*/) override {}
  void CloseWindow(HostWindowId /*window*/) override {}
  // The page hides the pointer over the canvas for good: the game hides it
  // as soon as it is over the window.
  void ShowPointer(bool /*shown*/) override {}

  bool HasDisplay() override { return true; }
  bool TakeScreen(HostWindowId /*window*/) override { return true; }
  bool MakeScreenPicture(int width, int height) override {
    if (width == PictureWidth && height == PictureHeight) return true;
    WriteErrorLine("the page's canvas shows %d x %d pixels, not %d x %d", PictureWidth, PictureHeight, width, height);
    return false;
  }
  // The canvas is the picture's size; the page scales it to fit.
  ScreenSize OutputSize() override { return {PictureWidth, PictureHeight}; }
  // The rate of the browser's animation frames, at which the canvas takes
  // its pictures.
  int RefreshRate() override { return glimworm_web_frame_rate(); }

  void ShowPicture(const PixelGrid& picture, ScreenArea /*area*/) override {
    if (picture.width != PictureWidth || picture.height != PictureHeight) return;
    glimworm_web_show_picture(picture.pixels.data());
    // The first picture with something on it: a cleared screen is no
    // picture of the game.
    if (!firstPictureHanded) {
      firstPictureHanded = std::any_of(picture.pixels.begin(), picture.pixels.end(),
                                       [&picture](COLORREF pixel) { return pixel != picture.pixels.front(); });
    }
  }
  // The canvas takes the picture at the browser's next animation frame:
  // asked while it waits, the answer waits for that frame (or the next
  // event, or the refresh's time, after which the picture goes to the
  // canvas at once), so that the frame's repeated flips sleep meanwhile.
  bool PictureShown() override {
    if (glimworm_web_picture_shown() != 0) return true;
    glimworm_web_wait_for_picture();
    lastTurn = emscripten_get_now();
    return glimworm_web_picture_shown() != 0;
  }
  // The picture is read when it is drawn: one that waits for its animation
  // frame goes to the canvas now, before the surfaces it was made from end
  // or change.
  void WaitUntilShown() override { glimworm_web_draw_now(); }
  void GiveScreenBack() override {}

  bool NextEvent(HostEvent* event) override {
    // A page opened without the focus shows the game's first picture before
    // the game hears that it has none and stands still: not a black page,
    // and the page's note over it says to click.
    if (startsWithoutFocus && firstPictureHanded) {
      startsWithoutFocus = false;
      *event = HostEvent{};
      event->kind = HostEvent::Kind::FocusLost;
      return true;
    }
    if (padKeys.Next(event)) return true;
    BrowserEvent heard;
    while (glimworm_web_next_event(&heard, BrowserKeyCodeSize) != 0) {
      // The page's own word on the focus is newer than the one at the start.
      if (heard.kind == BrowserEventKind::FocusGained || heard.kind == BrowserEventKind::FocusLost) {
        startsWithoutFocus = false;
      }
      if (HostEventFor(heard, PageWindow, event)) return true;
    }
    return false;
  }

  bool WaitForEvent(HostEvent* event, int milliseconds) override {
    if (NextEvent(event)) return true;
    glimworm_web_wait_for_event(milliseconds);
    return NextEvent(event);
  }

  bool CanHaveInput() override { return true; }

  void MessageBox(HostWindowId /*owner*/, const std::string& text, const std::string& caption) override {
    if (hosted::EndIsRequested()) return;
    glimworm_web_message_box(text.c_str(), caption.c_str());
  }

  // The game's step waits its 40 ms by reading this clock again and again.
  // A reading that would give the same millisecond as many readings just
  // before it sleeps first until the next millisecond has begun, so that
  // the page sleeps through the step's wait instead of keeping a core busy,
  // and the wait still ends within about a millisecond of its 40 ms (a
  // browser's timeout wakes a few tenths of a millisecond late). The first
  // readings of a millisecond come at once: the next step's start, read
  // just after the last step's end, keeps its millisecond, and the steps
  // their 40 ms.
  std::uint32_t Milliseconds() override {
    auto millisecond = static_cast<std::uint64_t>(emscripten_get_now());
    if (millisecond == lastMillisecond && readingsOfIt >= ReadingsBeforeASleep) {
      glimworm_web_sleep(1);
      lastTurn = emscripten_get_now();
      millisecond = static_cast<std::uint64_t>(lastTurn);
    } else {
      GiveTheBrowserItsTurn();
    }
    if (millisecond == lastMillisecond) {
      ++readingsOfIt;
    } else {
      lastMillisecond = millisecond;
      readingsOfIt = 1;
    }
    return static_cast<std::uint32_t>(millisecond);
  }
  std::uint32_t WallSeconds() override { return CalendarSeconds(); }

  // Once a pass of the game's loop, and at each "still drawing": the
  // browser's turn, and the gamepads read, whose keys the next NextEvent
  // hands over. Outside the running step the game's frames ask again at
  // once while the canvas has not taken their picture yet, or while the
  // screen's next refresh has not come: many yields in one millisecond
  // sleep until the next millisecond has begun, so that the page sleeps
  // through those waits too, and a key still comes within about a
  // millisecond.
  void Yield() override {
    const auto millisecond = static_cast<std::uint64_t>(emscripten_get_now());
    if (millisecond != lastYieldMillisecond) {
      lastYieldMillisecond = millisecond;
      yieldsOfIt = 0;
    }
    if (++yieldsOfIt > YieldsBeforeASleep) {
      glimworm_web_sleep(1);
      lastTurn = emscripten_get_now();
    } else {
      GiveTheBrowserItsTurn();
    }
    ReadPads();
  }

 private:
  // The gamepads as the keys they stand for. The browser does not tell the
  // keyboard's repeat: a held d-pad repeats at the usual delay and rate.
  void ReadPads() {
    BrowserPad read[MostBrowserPads];
    const int count = glimworm_web_read_pads(read, MostBrowserPads);
    std::vector<PadReading> readings;
    for (int i = 0; i < count && i < MostBrowserPads; ++i) {
      readings.push_back({read[i].index, static_cast<std::uint32_t>(read[i].buttons), read[i].x, read[i].y});
    }
    const auto now = static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
    padKeys.Add(pads.Read(readings, now), PageWindow);
  }

  PolledPads pads;
  hosted::PadEvents padKeys;

  static constexpr int PictureWidth = 640;
  static constexpr int PictureHeight = 480;

  // The browser's turn: a message to the page itself, which comes back
  // within microseconds once the tasks that wait have run, where a nested
  // timeout would take 4 ms. The clock's sleeps and the screen's waits give
  // the browser its turns; a yield gives one only when none came for a
  // while, for a turn just after a step's end (an animation frame drawn
  // then) would make the step that follows start late.
  void GiveTheBrowserItsTurn() {
    if (emscripten_get_now() - lastTurn < TurnEveryMilliseconds) return;
    glimworm_web_yield();
    lastTurn = emscripten_get_now();
  }

  static constexpr double TurnEveryMilliseconds = 10.0;
  // A spin reads the clock thousands of times a millisecond, one pass of the
  // game's loop (a message's time, a step's start) a few times.
  static constexpr int ReadingsBeforeASleep = 16;
  std::uint64_t lastMillisecond = 0;
  int readingsOfIt = 0;
  // A pass of the game's loop yields once or twice.
  static constexpr int YieldsBeforeASleep = 8;
  std::uint64_t lastYieldMillisecond = 0;
  int yieldsOfIt = 0;
  double lastTurn = 0;
  bool startsWithoutFocus = false;
  bool firstPictureHanded = false;
};

}  // namespace

}  // namespace platform::web

namespace platform {

namespace hosted {

HostDevice& DefaultHostDevice() {
  static web::WebDevice device;
  return device;
}

}  // namespace hosted

}  // namespace platform
