// glimworm-x11-probe: what the end-to-end tests need of the X server beyond
// xdotool and ImageMagick.
//
//   close WINDOW          asks the window to close, as a window manager does
//                         (WM_PROTOCOLS / WM_DELETE_WINDOW)
//   blur                  takes the keyboard focus away from every window
//   focus WINDOW          gives the window the keyboard focus
//   cursor                prints the pointer's picture: "WIDTH HEIGHT VISIBLE"
//                         (VISIBLE counts its pixels that are not transparent)
//   numlock               prints "on" or "off": whether NumLock is on
//   keys COUNT            presses and releases COUNT keys through XTest, one
//                         after another, going round the letters but P and the
//                         digits, so that no two neighbours are the same key;
//                         returns once the server has taken them all
//   wait-colour X Y W H RRGGBB TOLERANCE MILLISECONDS [PID]
//                         waits until a pixel of that colour (each channel
//                         within TOLERANCE) shows in the rectangle of the
//                         screen; stops process PID (SIGSTOP) the moment it
//                         does, so that the picture stays for a screenshot
//   watch-end WINDOW      watches the window for its end: prints "ready" once
//                         it watches, then "ended SECONDS" the moment the
//                         window is destroyed, on the clock of CLOCK_MONOTONIC
//                         (Python's time.monotonic()), and returns
//   window NAME W H       shows a window of that name and size, all magenta,
//                         as another program on the desktop; prints "shown"
//                         once it is on the screen, then the name of each key
//                         pressed in it, a line each, until it is ended
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: glimworm-x11-probe close WINDOW | blur | focus WINDOW | cursor | numlock | keys COUNT |\n"
               "       wait-colour X Y W H RRGGBB TOLERANCE MILLISECONDS [PID] | window NAME W H |\n"
               "       watch-end WINDOW\n");
  return 2;
}

Window WindowArgument(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

int AskToClose(Display* display, Window window) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  request.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display, window, False, NoEventMask, &request) == 0) return 1;
  XSync(display, False);
  return 0;
}

int Focus(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  return 0;
}

int PrintCursor(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "glimworm-x11-probe: the server has no XFIXES\n");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return 1;
  int visible = 0;
  for (int i = 0; i < image->width * image->height; ++i) {
    if ((image->pixels[i] >> 24) != 0) ++visible;
  }
  std::printf("%d %d %d\n", image->width, image->height, visible);
  XFree(image);
  return 0;
}

// A pixel's channel under its mask, scaled to 0..255: the screen may have
// 8 bits a channel or fewer (5 and 6 at 16 bits a pixel).
int Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long largest = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / largest);
}

// NumLock is on while the modifier that holds the Num_Lock key is locked.
int PrintNumLock(Display* display) {
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* modifiers = XGetModifierMapping(display);
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier) {
    for (int k = 0; k < modifiers->max_keypermod; ++k) {
      if (numLock != 0 && modifiers->modifiermap[modifier * modifiers->max_keypermod + k] == numLock) {
        mask |= 1u << modifier;
      }
    }
  }
  XFreeModifiermap(modifiers);
  if (mask == 0) {
    std::fprintf(stderr, "glimworm-x11-probe: no modifier holds Num_Lock\n");
    return 1;
  }
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned int state = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &state);
  std::printf("%s\n", (state & mask) != 0 ? "on" : "off");
  return 0;
}

int PressKeys(Display* display, long count) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "glimworm-x11-probe: the server has no XTEST\n");
    return 1;
  }
  const char* names = "abcdefghijklmnoqrstuvwxyz0123456789";
  KeyCode codes[64];
  int known = 0;
  for (const char* name = names; *name != '\0'; ++name) {
    const char text[2] = {*name, '\0'};
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(text));
    if (code != 0) codes[known++] = code;
  }
  if (known < 2) {
    std::fprintf(stderr, "glimworm-x11-probe: the keyboard has too few letter keys\n");
    return 1;
  }
  for (long i = 0; i < count; ++i) {
    XTestFakeKeyEvent(display, codes[i % known], True, CurrentTime);
    XTestFakeKeyEvent(display, codes[i % known], False, CurrentTime);
    if (i % 256 == 255) XFlush(display);
  }
  XSync(display, False);
  return 0;
}

int WaitColour(Display* display, char** argv, int argc) {
  const int x = std::atoi(argv[0]);
  const int y = std::atoi(argv[1]);
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
  const int tolerance = std::atoi(argv[5]);
  const int milliseconds = std::atoi(argv[6]);
  const pid_t stop = argc > 7 ? static_cast<pid_t>(std::atol(argv[7])) : 0;
  const int wanted[3] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                         static_cast<int>(colour & 0xFF)};
  const Window root = DefaultRootWindow(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    XImage* image =
        XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    bool found = false;
    if (image != nullptr) {
      for (int py = 0; py < height && !found; ++py) {
        for (int px = 0; px < width && !found; ++px) {
          const unsigned long pixel = XGetPixel(image, px, py);
          const int channels[3] = {Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                   Channel(pixel, image->blue_mask)};
          found = std::abs(channels[0] - wanted[0]) <= tolerance && std::abs(channels[1] - wanted[1]) <= tolerance &&
                  std::abs(channels[2] - wanted[2]) <= tolerance;
        }
      }
      XDestroyImage(image);
    }
    if (found) {
      if (stop > 0) kill(stop, SIGSTOP);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 1;
}

bool windowMissing = false;

int NoteMissingWindow(Display* /*display*/, XErrorEvent* error) {
  if (error->error_code == BadWindow) windowMissing = true;
  return 0;
}

int WatchEnd(Display* display, Window window) {
  XSetErrorHandler(NoteMissingWindow);
  XSelectInput(display, window, StructureNotifyMask);
  XSync(display, False);
  if (windowMissing) {
    std::fprintf(stderr, "glimworm-x11-probe: no window 0x%lx to watch\n", window);
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::printf("ended %ld.%09ld\n", static_cast<long>(now.tv_sec), static_cast<long>(now.tv_nsec));
      return 0;
    }
  }
}

// Another program's window: it takes the keys when it has the focus, and
// says which it got, so that a test can tell where typing goes.
int ShowWindow(Display* display, const char* name, int width, int height) {
  const int screen = DefaultScreen(display);
  XColor magenta{};
  magenta.red = 0xFFFF;
  magenta.blue = 0xFFFF;
  magenta.flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(display, DefaultColormap(display, screen), &magenta) == 0)
    magenta.pixel = WhitePixel(display, screen);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, magenta.pixel);
  XStoreName(display, window, name);
  XSelectInput(display, window, KeyPressMask | ExposureMask);
  XMapWindow(display, window);
  XFlush(display);
  bool told = false;
  for (;;) {
    // A window manager that is still starting may lose the request to show
    // the window: it is asked again until the window shows.
    if (!told && XPending(display) == 0) {
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      if (poll(&connection, 1, 500) == 0) {
        XMapWindow(display, window);
        XFlush(display);
        continue;
      }
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && !told) {
      std::printf("shown\n");
      told = true;
    } else if (event.type == KeyPress) {
      const KeySym key = XLookupKeysym(&event.xkey, 0);
      const char* keyName = XKeysymToString(key);
      std::printf("%s\n", keyName != nullptr ? keyName : "?");
    }
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "glimworm-x11-probe: cannot open the display\n");
    return 1;
  }
  const std::string command = argv[1];
  int result = 2;
  if (command == "close" && argc == 3) {
    result = AskToClose(display, WindowArgument(argv[2]));
  } else if (command == "blur" && argc == 2) {
    result = Focus(display, None);
  } else if (command == "focus" && argc == 3) {
    result = Focus(display, WindowArgument(argv[2]));
  } else if (command == "cursor" && argc == 2) {
    result = PrintCursor(display);
  } else if (command == "numlock" && argc == 2) {
    result = PrintNumLock(display);
  } else if (command == "keys" && argc == 3) {
    result = PressKeys(display, std::atol(argv[2]));
  } else if (command == "watch-end" && argc == 3) {
    result = WatchEnd(display, WindowArgument(argv[2]));
  } else if (command == "window" && argc == 5) {
    result = ShowWindow(display, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  } else if (command == "wait-colour" && (argc == 9 || argc == 10)) {
    result = WaitColour(display, argv + 2, argc - 2);
  } else {
    result = Usage();
  }
  XCloseDisplay(display);
  return result;
}
