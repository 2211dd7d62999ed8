// The desktop under the game's window. When its size changes while the game
// runs (the screen's resolution was changed), a full-screen window that
// covered the whole desktop is made to cover the new one, and the presenter
// then fits the picture to it. A window manager does that for the windows it
// manages; without one nobody else would. SDL itself keeps the desktop's
// size as it was at its start, so the X server's own word is taken: the root
// window's new size.
//
// A full-screen window that loses the activation is taken out of full screen
// to be minimised (SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS); where the window
// manager minimises it, its return puts it back full screen. A window manager
// that cannot minimise (i3, which only hides the windows of the workspace
// left) leaves it as it was made before full screen: when it is activated
// again it is asked for full screen once more.
#include "platform/sdl/desktop.h"

#include <algorithm>
#include <vector>
// Last: the X headers define names that the platform's headers use.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace platform::sdl {

namespace {

struct Desktop {
  Display* display = nullptr;
  ::Window root = 0;
  int width = 0;
  int height = 0;
};

Desktop desktop;

// The program's windows that follow the desktop, from FollowTheDesktop to
// StopFollowingTheDesktop.
std::vector<SDL_Window*> followers;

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
  for (SDL_Window* window : followers) {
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

// Whether the window's list of atoms `property` holds `wanted`.
bool ListHolds(Display* display, ::Window window, Atom property, Atom wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) !=
          Success ||
      data == nullptr) {
    return false;
  }
  bool holds = false;
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !holds; ++i) holds = atoms[i] == wanted;
  }
  XFree(data);
  return holds;
}

}  // namespace

void BackToFullScreen(SDL_Window* sdlWindow) {
  if (sdlWindow == nullptr || (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN) == 0) return;
  SDL_SysWMinfo info;
  if (!X11WindowOf(sdlWindow, &info)) return;
  Display* display = info.info.x11.display;
  const ::Window window = info.info.x11.window;
  const ::Window root = DefaultRootWindow(display);
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  // Without a window manager that keeps windows full screen, the window is
  // as SDL made it, and nobody else changes it.
  if (!ListHolds(display, root, XInternAtom(display, "_NET_SUPPORTED", False), fullScreen)) return;
  if (ListHolds(display, window, state, fullScreen)) return;
  // The window manager's own request for a change of state, from the
  // window's program: add full screen.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = state;
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;
  request.xclient.data.l[1] = static_cast<long>(fullScreen);
  request.xclient.data.l[3] = 1;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
}

void FollowTheDesktop(SDL_Window* sdlWindow) {
  if (std::find(followers.begin(), followers.end(), sdlWindow) == followers.end()) followers.push_back(sdlWindow);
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

void StopFollowingTheDesktop(SDL_Window* window) { std::erase(followers, window); }

void DesktopEvent(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || desktop.display == nullptr) return;
  const XEvent& event = message->msg.x11.event;
  if (event.type != ConfigureNotify || event.xconfigure.window != desktop.root) return;
  DesktopResized(event.xconfigure.width, event.xconfigure.height);
}

}  // namespace platform::sdl
