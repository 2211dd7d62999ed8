// The desktop under the game's window. When its size changes while the game
// runs (the screen's resolution was changed), a full-screen window that
// covered the whole desktop is made to cover the new one, and the presenter
// then fits the picture to it. A window manager does that for the windows it
// manages; without one nobody else would. SDL itself keeps the desktop's
// size as it was at its start, so the X server's own word is taken: the root
// window's new size.
#include "platform/sdl/sdl_device.h"
// Last: the X headers define names that the platform's headers use.
#include <SDL_syswm.h>

namespace platform::sdl {

namespace {

struct Desktop {
  Display* display = nullptr;
  ::Window root = 0;
  int width = 0;
  int height = 0;
};

Desktop desktop;

bool X11WindowOf(SDL_Window* sdlWindow, SDL_SysWMinfo* info) {
  SDL_VERSION(&info->version);
  return SDL_GetWindowWMInfo(sdlWindow, info) == SDL_TRUE && info->subsystem == SDL_SYSWM_X11;
}

// Where the window lies on the desktop, border and all.
bool DesktopArea(Display* display, ::Window window, int* x, int* y, int* width, int* height) {
  ::Window root = 0;
  ::Window child = 0;
  int ownX = 0;
  int ownY = 0;
  unsigned int ownWidth = 0;
  unsigned int ownHeight = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (XGetGeometry(display, window, &root, &ownX, &ownY, &ownWidth, &ownHeight, &border, &depth) == 0) return false;
  if (XTranslateCoordinates(display, window, root, 0, 0, x, y, &child) == 0) return false;
  *width = static_cast<int>(ownWidth);
  *height = static_cast<int>(ownHeight);
  return true;
}

void DesktopResized(int width, int height) {
  if (width == desktop.width && height == desktop.height) return;
  for (SDL_Window* window : OpenedWindows()) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) continue;
    SDL_SysWMinfo info;
    if (!X11WindowOf(window, &info) || info.info.x11.display != desktop.display) continue;
    int x = 0;
    int y = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    if (!DesktopArea(desktop.display, info.info.x11.window, &x, &y, &windowWidth, &windowHeight)) continue;
    // A window on one screen of several is the window manager's to place.
    if (x != 0 || y != 0 || windowWidth != desktop.width || windowHeight != desktop.height) continue;
    XMoveResizeWindow(desktop.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
  }
  XFlush(desktop.display);
  desktop.width = width;
  desktop.height = height;
}

}  // namespace

void FollowTheDesktop(SDL_Window* sdlWindow) {
  SDL_SysWMinfo info;
  if (!X11WindowOf(sdlWindow, &info)) return;
  Display* display = info.info.x11.display;
  const ::Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, root, &attributes) == 0) return;
  if (desktop.display == nullptr) desktop = Desktop{display, root, attributes.width, attributes.height};
  // The root window tells its new size to whoever asks to hear of its
  // changes. SDL asks for what it needs of the root window anew with each
  // window it makes, in place of what was asked before; so this is asked
  // after each, with SDL's own wishes kept.
  XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
  XFlush(display);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void DesktopEvent(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || desktop.display == nullptr) return;
  const XEvent& event = message->msg.x11.event;
  if (event.type != ConfigureNotify || event.xconfigure.window != desktop.root) return;
  DesktopResized(event.xconfigure.width, event.xconfigure.height);
}

}  // namespace platform::sdl
