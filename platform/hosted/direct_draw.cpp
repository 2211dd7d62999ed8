// The display on a host device: the display's surfaces held in memory
// (platform/shared/memory_display.h) with the host's screen behind the
// primary surface. The host device shows each picture as it likes.
//
// The flip chain behaves as a real one: a flip hands the front's picture to
// the host and returns at once, and until that picture has reached the
// screen (the first refresh after the flip at the soonest: screen_pace.h)
// the two surfaces of the chain answer "still drawing", so that the frame
// loop tries again.
#include "platform/direct_draw.h"

#include <memory>
#include <new>

#include "platform/hosted/direct_draw.h"
#include "platform/hosted/screen_pace.h"
#include "platform/hosted/window_object.h"
#include "platform/shared/memory_display.h"

namespace platform {

using hosted::ScreenPace;

namespace {

class HostScreen;

// The screen that is taken, for its changes of size: one display object
// holds it at a time.
HostScreen* screenHolder = nullptr;

class HostScreen final : public DisplayScreen {
 public:
  // Leaving exclusive mode gives the screen back as it was, once the host
  // has shown what it holds: the surfaces it reads end after this.
  ~HostScreen() override {
    if (screenTaken) {
      pace.WaitUntilShown();
      hosted::Device().GiveScreenBack();
    }
    if (screenHolder == this) screenHolder = nullptr;
  }

  HRESULT Take(HWND window) override {
    if (!hosted::IsLive(window) || window->hostWindow == 0) return DDERR_INVALIDPARAMS;
    if (screenTaken) return window->hostWindow == hostWindow ? DD_OK : DDERR_INVALIDPARAMS;
    if (screenHolder != nullptr) return DDERR_INVALIDPARAMS;
    if (!hosted::Device().TakeScreen(window->hostWindow)) return DDERR_GENERIC;
    screenTaken = true;
    screenHolder = this;
    hostWindow = window->hostWindow;
    return DD_OK;
  }
  bool StartMode(int width, int height) override {
    if (!hosted::Device().MakeScreenPicture(width, height)) return false;
    pace.Start(width, height);
    return true;
  }
  bool StillDrawing() override { return pace.StillDrawing(); }
  void Flipped(const PixelGrid& front) override { pace.Flipped(front); }
  // Drawing on the primary surface is drawing on the screen.
  void Show(const PixelGrid& picture) override {
    if (screenTaken) pace.Show(picture);
  }
  void WaitUntilShown() override {
    if (screenTaken) pace.WaitUntilShown();
  }
  // The screen changed size: the picture takes its new place.
  void Resized() {
    if (screenTaken) pace.Resized();
  }

 private:
  hosted::HostWindowId hostWindow = 0;
  bool screenTaken = false;
  ScreenPace pace;
};

}  // namespace

HRESULT BackEndDirectDrawCreate(GUID* driver, IDirectDraw** displayObject, void* outer) {
  if (displayObject == nullptr) return DDERR_INVALIDPARAMS;
  *displayObject = nullptr;
  // Only the default display driver exists here.
  if (driver != nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  if (!hosted::Device().HasDisplay()) return DDERR_GENERIC;
  std::unique_ptr<HostScreen> screen(new (std::nothrow) HostScreen());
  if (screen == nullptr) return DDERR_OUTOFMEMORY;
  return CreateDisplayOnScreen(std::move(screen), displayObject);
}

namespace hosted {

void ScreenResized() {
  if (screenHolder != nullptr) screenHolder->Resized();
}

}  // namespace hosted

}  // namespace platform
