// The SDL2 host device for Linux. Its pieces have their own headers: SDL's
// video (video.h), the key table (key_table.h), the desktop (desktop.h), the
// X server's errors (x_errors.h), the end requests (end_requests.h), the
// presenter that shows the pictures on a thread of its own (presenter.h) and
// the gamepads (gamepads.h).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/hosted/host_device.h"

namespace platform::sdl {

class Gamepads;
class Presenter;

class SdlDevice final : public hosted::HostDevice {
 public:
  SdlDevice();
  ~SdlDevice() override;

  hosted::ScreenSize DesktopSize() override;
  hosted::HostWindowId OpenWindow(const hosted::WindowLook& look) override;
  void ShowWindow(hosted::HostWindowId window, bool shown) override;
  void CloseWindow(hosted::HostWindowId window) override;
  void ShowPointer(bool shown) override;

  bool HasDisplay() override;
  bool TakeScreen(hosted::HostWindowId window) override;
  bool MakeScreenPicture(int width, int height) override;
  hosted::ScreenSize OutputSize() override;
  int RefreshRate() override;
  void ShowPicture(const PixelGrid& picture, hosted::ScreenArea area) override;
  bool PictureShown() override;
  void WaitUntilShown() override;
  void WaitForScreen(std::uint64_t refresh) override;
  void GiveScreenBack() override;

  bool NextEvent(hosted::HostEvent* event) override;
  bool WaitForEvent(hosted::HostEvent* event, int milliseconds) override;
  bool CanHaveInput() override;

  void MessageBox(hosted::HostWindowId owner, const std::string& text, const std::string& caption) override;
  std::uint32_t Milliseconds() override;
  std::uint32_t WallSeconds() override;
  void Yield() override {}

  // The presenter of the taken screen; null while none is taken.
  Presenter* ThePresenter() { return presenter.get(); }

 private:
  SDL_Window* taken = nullptr;
  Uint32 fullscreenBefore = 0;
  std::unique_ptr<Presenter> presenter;
};

// The SDL device that the program runs on.
SdlDevice& TheSdlDevice();

// SDL's event as a piece of the host's input; false for an event that is
// none (one that the game does not hear of).
bool TranslateEvent(const SDL_Event& event, hosted::HostEvent* translated);

// The next piece of input, without waiting: the pads' keys in their true
// order among SDL's events, each pad's right after the pad's event that
// brought it. Called by the device's NextEvent with the program's pads.
bool NextInput(Gamepads& pads, hosted::HostEvent* event);

}  // namespace platform::sdl
