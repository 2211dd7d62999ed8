// SDL's video, started once for the display and the window. Only a driver
// that shows a picture will do, unless SDL_VIDEODRIVER (or a hint of the same
// name) chooses one: SDL would otherwise fall back to one that draws
// offscreen, and the game would run where nobody sees it.
#include "platform/sdl/video.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/error_line.h"
#include "platform/sdl/x_errors.h"
// Last: the X headers define names that the platform's headers use.
#include <X11/Xlib.h>

namespace platform::sdl {

namespace {

// An X server under load now and then drops a client that is still
// connecting ("connection reset by peer"); a few more tries, a little apart,
// tell that from a display that is not there, well within a second.
constexpr int StartAttempts = 4;
constexpr Uint32 PauseBetweenAttemptsMilliseconds = 50;

// SDL's drivers that show no picture.
constexpr const char* UnseenDrivers[] = {"offscreen", "dummy", "evdev"};

bool Unseen(const char* driver) {
  for (const char* unseen : UnseenDrivers) {
    if (SDL_strcasecmp(driver, unseen) == 0) return true;
  }
  return false;
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The drivers to try, in SDL's order. Wayland's is tried only where a
// compositor is named: without one its library only writes a complaint of
// its own on standard error.
std::string DriversThatShowAPicture() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || Unseen(driver)) continue;
    if (SDL_strcasecmp(driver, "wayland") == 0 && !IsSet("WAYLAND_DISPLAY") && !IsSet("WAYLAND_SOCKET")) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

// Whether SDL's reason only says that no driver started, which is all it
// says when a driver cannot reach its display server.
bool NoDriverStarted(const std::string& reason) {
  const std::string ending = " not available";
  return reason == "No available video device" ||
         (reason.size() > ending.size() && reason.compare(reason.size() - ending.size(), ending.size(), ending) == 0);
}

// Why the X server named by DISPLAY cannot be reached, by trying it: the
// system's reason when it has one that says more than that nobody answers
// (too many open files, for one), or none when the server answers.
bool XServerAnswers(std::string* why) {
  errno = 0;
  Display* display = XOpenDisplay(nullptr);
  const int problem = errno;
  if (display != nullptr) {
    XCloseDisplay(display);
    return true;
  }
  if (problem != 0 && problem != ENOENT && problem != ECONNREFUSED) *why = std::strerror(problem);
  return false;
}

// How many more files the process may open, up to a few: SDL needs some
// for itself, two connections to the X server among them.
constexpr int DescriptorsSdlNeeds = 4;

int DescriptorsLeft() {
  int opened[DescriptorsSdlNeeds];
  int left = 0;
  while (left < DescriptorsSdlNeeds && (opened[left] = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++left;
  for (int i = 0; i < left; ++i) close(opened[i]);
  return left;
}

// Why no driver could show the game, in the player's words: SDL's own
// reason, and where that only says that no driver started, what kept it
// from the display server.
std::string WhereNoDisplayIs(const std::string& sdlReason) {
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) return "DISPLAY is not set";
  std::string where;
  if (IsSet("DISPLAY")) {
    const std::string display = std::getenv("DISPLAY");
    std::string why;
    rlimit limit{};
    if (!NoDriverStarted(sdlReason)) {
      where = "DISPLAY " + display + ": " + sdlReason;
    } else if (!XServerAnswers(&why)) {
      where = why.empty() ? "no X server answers at DISPLAY " + display
                          : "the X server at DISPLAY " + display + " cannot be reached: " + why;
    } else if (DescriptorsLeft() < DescriptorsSdlNeeds && getrlimit(RLIMIT_NOFILE, &limit) == 0) {
      where = "the X server at DISPLAY " + display +
              " answers, but too many files are open for SDL to start (ulimit -n " + std::to_string(limit.rlim_cur) +
              ")";
    } else {
      where = "the X server at DISPLAY " + display + " answers, but SDL says: " + sdlReason;
    }
  }
  if (IsSet("WAYLAND_DISPLAY")) {
    if (!where.empty()) where += ", ";
    where += std::string("no Wayland compositor answers at WAYLAND_DISPLAY ") + std::getenv("WAYLAND_DISPLAY");
  }
  return where;
}

}  // namespace

bool EnsureSdlVideo() {
  // A failure is told once: the window and the display both ask.
  static bool told = false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  // The program's end requests are its own (end_requests.cpp).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool driverChosen = chosen != nullptr && *chosen != '\0';
  if (!driverChosen) {
    const std::string drivers = DriversThatShowAPicture();
    if (drivers.empty()) {
      if (!told) WriteErrorLine("no display to show the game on (SDL has no driver that shows a picture)");
      told = true;
      return false;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  }
  // Tries again only where an X server is named and has not yet been found
  // wanting.
  const int attempts = !told && IsSet("DISPLAY") ? StartAttempts : 1;
  bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int attempt = 1; attempt < attempts && !started; ++attempt) {
    SDL_Delay(PauseBetweenAttemptsMilliseconds);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started) {
    if (told) return false;
    told = true;
    if (driverChosen) {
      WriteErrorLine("SDL video could not start: %s", SDL_GetError());
    } else {
      WriteErrorLine("no display to show the game on (%s)", WhereNoDisplayIs(SDL_GetError()).c_str());
    }
    return false;
  }
  TellXErrorsAsTheGames();
  return true;
}

}  // namespace platform::sdl
