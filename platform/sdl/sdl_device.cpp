// The SDL2 host device: SDL's windows, its events turned into the host's
// input, the screen taken by one window and shown by the presenter's thread,
// SDL's message box, and Linux's clocks.
#include "platform/sdl/sdl_device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <new>

#include "platform/clock.h"
#include "platform/error_line.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/end_requests.h"
#include "platform/sdl/gamepads.h"
#include "platform/sdl/key_table.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/video.h"
#include "platform/sdl/x_errors.h"

namespace platform::sdl {

namespace {

hosted::HostEvent KeyEvent(const SDL_KeyboardEvent& key) {
  hosted::HostEvent event;
  event.kind = key.state == SDL_PRESSED ? hosted::HostEvent::Kind::KeyDown : hosted::HostEvent::Kind::KeyUp;
  event.window = key.windowID;
  event.virtualKey = VirtualKeyFor(key.keysym);
  event.repeat = key.repeat != 0;
  const SDL_Keymod modifiers = SDL_GetModState();
  event.alt = (key.keysym.mod & KMOD_ALT) != 0;
  event.shift = (modifiers & KMOD_SHIFT) != 0;
  event.capsLock = (modifiers & KMOD_CAPS) != 0;
  return event;
}

// The next of the pads' keys, with the keyboard's modifiers as they are now,
// as a key of the keyboard has them.
bool PadKeyEvent(Gamepads& pads, hosted::HostEvent* event) {
  if (!pads.NextKey(event)) return false;
  const SDL_Keymod modifiers = SDL_GetModState();
  event->shift = (modifiers & KMOD_SHIFT) != 0;
  event->capsLock = (modifiers & KMOD_CAPS) != 0;
  return true;
}

hosted::HostEvent PointerEvent(Uint32 window) {
  hosted::HostEvent event;
  event.kind = hosted::HostEvent::Kind::PointerMoved;
  event.window = window;
  SDL_GetMouseState(&event.x, &event.y);
  return event;
}

hosted::HostEvent WindowEvent(hosted::HostEvent::Kind kind, Uint32 window) {
  hosted::HostEvent event;
  event.kind = kind;
  event.window = window;
  return event;
}

}  // namespace

bool TranslateEvent(const SDL_Event& event, hosted::HostEvent* translated) {
  using Kind = hosted::HostEvent::Kind;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      *translated = KeyEvent(event.key);
      return true;
    case SDL_MOUSEMOTION:
      *translated = PointerEvent(event.motion.windowID);
      return true;
    case SDL_QUIT:
      *translated = WindowEvent(Kind::SessionEnds, 0);
      return true;
    case SDL_SYSWMEVENT:
      // The device's own: the desktop's size, which the window follows.
      DesktopEvent(event.syswm.msg);
      return false;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          BackToFullScreen(SDL_GetWindowFromID(event.window.windowID));
          *translated = WindowEvent(Kind::FocusGained, event.window.windowID);
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          *translated = WindowEvent(Kind::FocusLost, event.window.windowID);
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          *translated = WindowEvent(Kind::CloseRequest, event.window.windowID);
          return true;
        case SDL_WINDOWEVENT_ENTER:
          *translated = PointerEvent(event.window.windowID);
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          *translated = WindowEvent(Kind::ScreenResized, event.window.windowID);
          translated->size = {event.window.data1, event.window.data2};
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

SdlDevice::SdlDevice() = default;
SdlDevice::~SdlDevice() = default;

hosted::ScreenSize SdlDevice::DesktopSize() {
  if (!EnsureSdlVideo()) return {};
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    WriteErrorLine("the desktop's size is unknown: %s", SDL_GetError());
    return {};
  }
  return {desktop.w, desktop.h};
}

hosted::HostWindowId SdlDevice::OpenWindow(const hosted::WindowLook& look) {
  if (!EnsureSdlVideo()) return 0;
  // The window manager's close is a message for the window, never an end of
  // the program behind its back.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A full-screen window that loses the activation steps aside: it is
  // minimised, so that the window the player went to shows and gets the
  // keys, and it comes back full screen when it is activated again. The
  // variable of the same name in the environment still decides, as SDL's
  // own.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (look.borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (look.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // Made for OpenGL from the start, which the display's renderer draws with
  // where it can: SDL would otherwise make the window anew for it, on the
  // display's own thread. Where OpenGL is missing, a plain window will do.
  // OpenGL's start asks the X server for a context, which it may refuse.
  XErrorsCaught xErrors;
  const char* title = look.title.c_str();
  SDL_Window* window = SDL_CreateWindow(title, look.x, look.y, look.width, look.height, flags | SDL_WINDOW_OPENGL);
  if (window == nullptr) window = SDL_CreateWindow(title, look.x, look.y, look.width, look.height, flags);
  xErrors.Watch(window);
  std::string xError;
  if (xErrors.Caught(&xError)) {
    if (window != nullptr) SDL_DestroyWindow(window);
    WriteErrorLine("the window could not be made: %s", xError.c_str());
    return 0;
  }
  if (window == nullptr) {
    WriteErrorLine("the window could not be made: %s", SDL_GetError());
    return 0;
  }
  if (look.iconPixels != nullptr) {
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(look.iconPixels), look.iconWidth, look.iconHeight,
                                           32, look.iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (picture != nullptr) {
      SDL_SetWindowIcon(window, picture);
      SDL_FreeSurface(picture);
    }
  }
  FollowTheDesktop(window);
  return SDL_GetWindowID(window);
}

void SdlDevice::ShowWindow(hosted::HostWindowId id, bool shown) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  if (window == nullptr) return;
  if (!shown) {
    SDL_HideWindow(window);
    return;
  }
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  // The window manager may not have made the window viewable yet (fluxbox
  // puts it in its frame a little later), and then refuses the focus: it
  // gives the new window the focus itself. A refusal is no failure; it is
  // caught here, so that no later set-up takes it for its own.
  XErrorsCaught refusal(window);
  SDL_SetWindowInputFocus(window);
  std::string refused;
  refusal.Caught(&refused);
}

void SdlDevice::CloseWindow(hosted::HostWindowId id) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  if (window == nullptr) return;
  StopFollowingTheDesktop(window);
  SDL_DestroyWindow(window);
}

void SdlDevice::ShowPointer(bool shown) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlDevice::HasDisplay() { return EnsureSdlVideo(); }

bool SdlDevice::TakeScreen(hosted::HostWindowId id) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  if (window == nullptr || presenter != nullptr) return false;
  // The renderer's context and the whole screen are the X server's to give.
  XErrorsCaught xErrors(window);
  const Uint32 before = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    WriteErrorLine("the window could not take the whole screen: %s", SDL_GetError());
    return false;
  }
  std::unique_ptr<Presenter> made;
  try {
    made = std::make_unique<Presenter>(window);
  } catch (const std::bad_alloc&) {
    SDL_SetWindowFullscreen(window, before);
    return false;
  }
  std::string xError;
  const bool refused = xErrors.Caught(&xError);
  if (!made->Ready() || refused) {
    WriteErrorLine("the screen could not be drawn on: %s", refused ? xError.c_str() : made->Problem().c_str());
    made.reset();
    SDL_SetWindowFullscreen(window, before);
    return false;
  }
  presenter = std::move(made);
  // A renderer that draws otherwise than the window was made for has had
  // SDL make the window anew.
  FollowTheDesktop(window);
  taken = window;
  fullscreenBefore = before;
  return true;
}

bool SdlDevice::MakeScreenPicture(int width, int height) {
  if (presenter == nullptr) return false;
  XErrorsCaught xErrors(taken);
  if (!presenter->MakeScreenPicture(width, height)) return false;
  std::string xError;
  if (xErrors.Caught(&xError)) {
    WriteErrorLine("the screen could not take the display mode: %s", xError.c_str());
    return false;
  }
  return true;
}

hosted::ScreenSize SdlDevice::OutputSize() {
  hosted::ScreenSize size;
  if (taken != nullptr) SDL_GetWindowSizeInPixels(taken, &size.width, &size.height);
  return size;
}

int SdlDevice::RefreshRate() {
  SDL_DisplayMode screen;
  const int display = taken != nullptr ? SDL_GetWindowDisplayIndex(taken) : -1;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &screen) == 0) return screen.refresh_rate;
  return 0;
}

void SdlDevice::ShowPicture(const PixelGrid& picture, hosted::ScreenArea area) {
  if (presenter != nullptr) presenter->Show(picture, area);
}

bool SdlDevice::PictureShown() { return presenter == nullptr || !presenter->Holding(); }

void SdlDevice::WaitUntilShown() {
  if (presenter != nullptr) presenter->WaitUntilShown();
}

void SdlDevice::WaitForScreen(std::uint64_t refresh) {
  // A refresh is due within a refresh's interval; the cap only keeps a
  // picture that the presenter cannot finish from holding the game up.
  constexpr std::uint64_t LongestWait = 20'000'000;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t from =
      static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
  const std::uint64_t until = std::min(std::max(refresh, from), from + LongestWait);
  if (presenter != nullptr && !presenter->WaitUntilShown(std::chrono::nanoseconds(from + LongestWait))) return;
  const timespec wake{static_cast<time_t>(until / 1'000'000'000u), static_cast<long>(until % 1'000'000'000u)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
  }
}

void SdlDevice::GiveScreenBack() {
  // The presenter shows what it holds and ends before the window changes.
  presenter.reset();
  if (taken != nullptr) SDL_SetWindowFullscreen(taken, fullscreenBefore);
  taken = nullptr;
}

bool NextInput(Gamepads& pads, hosted::HostEvent* event) {
  // The pads' turn first: the tests' pad script, the held d-pad's repeat. A
  // pad's event becomes the key events it stands for, which come next,
  // before SDL's events that came after it.
  pads.Pump();
  SDL_Event sdlEvent;
  while (!pads.HasKeys() && SDL_PollEvent(&sdlEvent) != 0) {
    if (pads.Take(sdlEvent)) continue;
    if (TranslateEvent(sdlEvent, event)) return true;
  }
  return PadKeyEvent(pads, event);
}

bool SdlDevice::NextEvent(hosted::HostEvent* event) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return NextInput(ProgramGamepads(), event);
}

bool SdlDevice::WaitForEvent(hosted::HostEvent* event, int milliseconds) {
  Gamepads& pads = ProgramGamepads();
  if (PadKeyEvent(pads, event)) return true;
  SDL_Event sdlEvent;
  if (SDL_WaitEventTimeout(&sdlEvent, milliseconds) == 0) return false;
  if (pads.Take(sdlEvent)) return PadKeyEvent(pads, event);
  return TranslateEvent(sdlEvent, event);
}

bool SdlDevice::CanHaveInput() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void SdlDevice::MessageBox(hosted::HostWindowId owner, const std::string& text, const std::string& caption) {
  SDL_Window* parent = owner != 0 ? SDL_GetWindowFromID(owner) : nullptr;
  // A full-screen, always-on-top window would hide the box: let it go to the
  // back while the player reads the message.
  if (parent != nullptr) SDL_SetWindowAlwaysOnTop(parent, SDL_FALSE);
  MessageBoxOpens();
  const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent);
  MessageBoxCloses();
  // A box closed by the end request reports a failure, but none happened; a
  // box whose X server went away is told as the server's end, once.
  if (shown != 0 && !hosted::EndIsRequested()) {
    CheckTheXServerIsThere(parent);
    WriteErrorLine("the message box could not be shown: %s", SDL_GetError());
  }
  if (parent != nullptr) SDL_SetWindowAlwaysOnTop(parent, SDL_TRUE);
}

// The steady clock since the system started, whose readings sleep once the
// step's wait has asked for the same millisecond a few times (clock.h).
std::uint32_t SdlDevice::Milliseconds() { return SleepingMilliseconds(); }

std::uint32_t SdlDevice::WallSeconds() { return CalendarSeconds(); }

SdlDevice& TheSdlDevice() {
  static SdlDevice device;
  return device;
}

}  // namespace platform::sdl

namespace platform::hosted {

HostDevice& DefaultHostDevice() { return sdl::TheSdlDevice(); }

}  // namespace platform::hosted
