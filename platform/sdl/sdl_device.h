// The SDL2 host device for Linux, and the pieces of it that its files share:
// SDL's video, the key table, the end requests and the presenter that shows
// the pictures on a thread of its own.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/hosted/host_device.h"

struct SDL_SysWMmsg;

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

// Starts SDL's video the first time it is asked for and reports whether it
// runs; the display and the window both need it, whichever comes first.
bool EnsureSdlVideo();

// The virtual-key code of a key, 0 for a key the platform does not name.
// Letters follow the keyboard layout; every other key its place, and the
// keypad's digits NumLock's state.
UINT VirtualKeyFor(const SDL_Keysym& key);

// SDL's event as a piece of the host's input; false for an event that is
// none (one that the game does not hear of).
bool TranslateEvent(const SDL_Event& event, hosted::HostEvent* translated);

// The next piece of input, without waiting: the pads' keys in their true
// order among SDL's events, each pad's right after the pad's event that
// brought it. Called by the device's NextEvent with the program's pads.
bool NextInput(Gamepads& pads, hosted::HostEvent* event);

// Makes the program's full-screen windows follow the desktop's size from
// now on (desktop.cpp); asked for whenever SDL has made a window, the
// window's own or one made anew for its renderer. The window follows until
// StopFollowingTheDesktop, which the device asks for before it ends it.
void FollowTheDesktop(SDL_Window* window);
void StopFollowingTheDesktop(SDL_Window* window);

// A raw event of the window system, looked at for a change of the desktop's
// size.
void DesktopEvent(const SDL_SysWMmsg* message);

// The window is activated again: if it is one of the program's full-screen
// windows and the window manager no longer keeps it full screen, it is asked
// to again (desktop.cpp).
void BackToFullScreen(SDL_Window* window);

// From SDL's start on X: the X server's errors and a broken connection are
// told in the game's words and end the game (x_errors.cpp), but for errors
// caught by a set-up.
void TellXErrorsAsTheGames();

// Asks the X server of the window's connection whether it is still there;
// if it is gone, the broken connection is told and the game ends here. For
// a failure that may have been the server's end, before it is told as
// something else.
void CheckTheXServerIsThere(SDL_Window* window);

// While it lives, the X server's errors are kept for the set-up that made
// it (the window's, the screen's), which then fails, and are not told.
class XErrorsCaught {
 public:
  explicit XErrorsCaught(SDL_Window* window = nullptr);
  ~XErrorsCaught();
  XErrorsCaught(const XErrorsCaught&) = delete;
  XErrorsCaught& operator=(const XErrorsCaught&) = delete;

  // The window whose connection is asked for the errors still on their way.
  void Watch(SDL_Window* sdlWindow) { window = sdlWindow; }
  // Whether an error came since the start; `what` then describes the first.
  bool Caught(std::string* what);

 private:
  SDL_Window* window;
};

// From the process's start on, SIGTERM and SIGINT reach the hosted platform
// as end requests and close SDL's message box while it is up; a write to a
// pipe that nobody reads fails instead of ending the program.
void ListenForEndRequests();

// The message box's start and end: an end request in between closes it.
void MessageBoxOpens();
void MessageBoxCloses();

}  // namespace platform::sdl
