// The X server's errors, told as the game's own. Xlib's own handling writes
// its report without the game's name and ends the program at once, with
// exit code 1. Here:
// - an error while the window or the display is being set up is kept for
//   that set-up, which then fails as it does for any other reason; only a
//   request made during the set-up fails it, not the late answer to one
//   made before;
// - an error later is told in one line, and the game takes its orderly end,
//   as on an end request, with exit code 1: a failure cut it off;
// - the X server gone (its connection broken) is told in one line, and the
//   game ends there, with exit code 1. Its orderly end cannot follow: a
//   thread that waits for the server's answer inside Xlib, the presenter's
//   in the renderer's present for one, is never woken, and nothing is left
//   to give back on a server that is gone. The game writes nothing that an
//   end at once could leave half done; a game being recorded has its
//   recording kept as far as it goes first (the answer tap's EndsAtOnce),
//   from whichever thread the end came to. Should two threads find the
//   connection broken, the first tells it and ends the process; the other
//   waits for that end.
// A process that SDL forks (the message box's) has Xlib's handlers too, on a
// connection of its own: it tells nothing, so that the game's one line is
// the only one, and its end shows the game that the box failed.
#include "platform/sdl/x_errors.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/answer_tap.h"
#include "platform/error_line.h"
#include "platform/exit_code.h"
// Last: the X headers define names that the platform's headers use.
#include <SDL_syswm.h>

namespace platform::sdl {

namespace {

std::mutex caughtLock;
// How many set-ups are catching errors now, and the first error caught.
int catching = 0;
std::string caught;
// The first request that the set-ups catch the errors of, by its serial
// number on the connection (0 when the connection was not known yet: all).
unsigned long catchingFrom = 0;

std::atomic<bool> endTold{false};

// The game's own process, not one that SDL forked from it.
pid_t gameProcess = 0;

bool InAForkedProcess() { return getpid() != gameProcess; }

std::string DisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr ? name : "";
}

// Asks for the orderly end as SIGTERM does: the thread that waits for end
// requests takes it, whichever thread Xlib called from.
void AskForTheEnd() { kill(getpid(), SIGTERM); }

std::string Described(Display* display, const XErrorEvent& error) {
  char text[256] = "";
  XGetErrorText(display, error.error_code, text, sizeof text);
  char request[64] = "";
  const std::string number = std::to_string(error.request_code);
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request, sizeof request);
  return "the X server refused request " + std::string(request) + "." + std::to_string(error.minor_code) + ": " + text;
}

int OnXError(Display* display, XErrorEvent* error) {
  if (InAForkedProcess()) return 0;
  const std::string what = Described(display, *error);
  {
    std::lock_guard lock(caughtLock);
    if (catching > 0 && error->serial >= catchingFrom) {
      if (caught.empty()) caught = what;
      return 0;
    }
  }
  if (!endTold.exchange(true)) {
    TellTheEndIsAFailure();
    WriteErrorLine("the game cannot go on at DISPLAY %s: %s", DisplayName().c_str(), what.c_str());
    AskForTheEnd();
  }
  return 0;
}

std::atomic<bool> connectionBroken{false};

[[noreturn]] int OnXConnectionBroken(Display* /*display*/) {
  if (InAForkedProcess()) _exit(1);
  if (connectionBroken.exchange(true)) {
    // Another thread tells it and ends the process; a while at most, for
    // a recording being written.
    std::this_thread::sleep_for(std::chrono::seconds(30));
    _exit(1);
  }
  WriteErrorLine("the connection to the X server at DISPLAY %s broke", DisplayName().c_str());
  if (AnswerTap* tap = CurrentAnswerTap()) tap->EndsAtOnce();
  _exit(1);
}

Display* X11DisplayOf(SDL_Window* sdlWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdlWindow == nullptr || SDL_GetWindowWMInfo(sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

}  // namespace

void TellXErrorsAsTheGames() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcasecmp(driver, "x11") != 0) return;
  gameProcess = getpid();
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionBroken);
}

void CheckTheXServerIsThere(SDL_Window* window) {
  // A broken connection calls OnXConnectionBroken, which does not return.
  if (Display* display = X11DisplayOf(window)) XSync(display, False);
}

XErrorsCaught::XErrorsCaught(SDL_Window* sdlWindow) : window(sdlWindow) {
  Display* display = X11DisplayOf(window);
  const unsigned long first = display != nullptr ? XNextRequest(display) : 0;
  std::lock_guard lock(caughtLock);
  if (catching++ == 0) {
    caught.clear();
    catchingFrom = first;
  }
}

XErrorsCaught::~XErrorsCaught() {
  std::lock_guard lock(caughtLock);
  --catching;
}

bool XErrorsCaught::Caught(std::string* what) {
  // The server's answers to what was asked so far are all in.
  if (Display* display = X11DisplayOf(window)) XSync(display, False);
  std::lock_guard lock(caughtLock);
  if (caught.empty()) return false;
  *what = caught;
  return true;
}

}  // namespace platform::sdl
