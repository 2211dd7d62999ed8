#include "platform/sdl/host_key_repeat.h"

#include <SDL.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace platform::sdl {

KeyRepeat HostKeyRepeat() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcasecmp(driver, "x11") != 0) return UsualKeyRepeat;
  // A connection of the pads' own, kept for the run: SDL's is used by the
  // presenter's thread, and Xlib wants no second thread on a connection.
  static Display* display = nullptr;
  if (display == nullptr) display = XOpenDisplay(nullptr);
  if (display == nullptr) return UsualKeyRepeat;
  unsigned int delay = 0;
  unsigned int interval = 0;
  if (XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) == 0) return UsualKeyRepeat;
  XKeyboardState keyboard;
  XGetKeyboardControl(display, &keyboard);
  return {keyboard.global_auto_repeat == AutoRepeatModeOn, delay, interval};
}

}  // namespace platform::sdl
