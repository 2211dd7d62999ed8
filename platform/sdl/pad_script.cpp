#include "platform/sdl/pad_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/error_line.h"

namespace platform::sdl {

namespace {

// No line of a script is longer; a longer one is no script's.
constexpr std::size_t LongestLine = 200;
// How much of the file one look reads at most, so that a file of junk
// holds the game up for no longer than a look at a small one.
constexpr std::size_t MostReadAtOnce = 64 * 1024;
// In milliseconds. It must stay far below half the range of 32 bits, or Reached would take a
// distant due time for one already past.
constexpr std::uint32_t LongestWait = 600000;
constexpr std::size_t MostPads = 8;
constexpr std::size_t LongestPadName = 32;

// The virtual devices: a game controller with every button and axis that
// SDL names, and a bare joystick.
constexpr int JoystickAxes = 2;
constexpr int JoystickButtons = 4;
constexpr int JoystickHats = 1;

struct HatDirection {
  const char* name;
  Uint8 value;
};
// Each name is a single word, since Words splits at blanks and Perform compares one word.
constexpr HatDirection HatDirections[] = {
    {"centred", SDL_HAT_CENTERED},    {"up", SDL_HAT_UP},
    {"right", SDL_HAT_RIGHT},         {"down", SDL_HAT_DOWN},
    {"left", SDL_HAT_LEFT},           {"upright", SDL_HAT_RIGHTUP},
    {"downright", SDL_HAT_RIGHTDOWN}, {"downleft", SDL_HAT_LEFTDOWN},
    {"upleft", SDL_HAT_LEFTUP},
};

// Compares by signed difference, so the clock may wrap: with `when` at 4294967291 and `now` at 5
// the difference is 10, and the time has come.
bool Reached(std::uint32_t now, std::uint32_t when) { return static_cast<std::int32_t>(now - when) >= 0; }

// Carriage return counts as a blank, so a file with CRLF line ends reads the same. No word is ever
// empty, which ReadLine relies on when it looks at the first character.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string::npos) break;
    const std::size_t end = line.find_first_of(" \t\r", at);
    words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end;
  }
  return words;
}

// A whole word as a number from `least` to `most`.
bool NumberIn(const std::string& word, long least, long most, long& number) {
  // The stop check refuses "12x". A number out of range is still written to `number` although the
  // result is false, so callers must not use it then.
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, number);
  return error == std::errc() && stop == end && number >= least && number <= most;
}

}  // namespace

PadScript::PadScript(std::string scriptPath) : path(std::move(scriptPath)) {
  // Opened without waiting (a named pipe would hold the game up until
  // someone writes to it), and read only if it is a regular file.
  file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    Complain("cannot be opened: %s", std::strerror(errno));
    return;
  }
  struct stat status;
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    Complain("is not a regular file");
    close(file);
    file = -1;
  }
}

// Each Detach erases its pad, which ends the loop. SDL's joystick support must still be running
// here.
PadScript::~PadScript() {
  if (file >= 0) close(file);
  while (!pads.empty()) Detach(pads.begin()->first);
}

void PadScript::Complain(const char* format, ...) {
  // A longer message is cut to 299 characters; the path is added afterwards and is not cut here.
  char text[300];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  WriteErrorLine("pad script %s: %s", path.c_str(), text);
}

// Returns true once a line with a valid wait is held in waitingLine. End of file is not an end:
// the descriptor stays open and later looks read what was added. A last line without its newline
// waits in `unread`.
bool PadScript::ReadLine(std::uint32_t now) {
  std::size_t read = 0;
  while (file >= 0) {
    const std::size_t end = unread.find('\n');
    if (end == std::string::npos) {
      // Drops the start of an overlong line at once, so `unread` stays small. The flag outlives
      // the call, because the tail may arrive many looks later.
      if (unread.size() > LongestLine) {
        skippingLongLine = true;
        unread.clear();
      }
      if (read >= MostReadAtOnce) return false;
      char buffer[4096];
      const ssize_t got = ::read(file, buffer, sizeof buffer);
      if (got < 0 && errno != EAGAIN && errno != EINTR) {
        Complain("cannot be read: %s", std::strerror(errno));
        close(file);
        file = -1;
      }
      // Nothing more yet: the test may still be writing it.
      if (got <= 0) return false;
      unread.append(buffer, static_cast<std::size_t>(got));
      read += static_cast<std::size_t>(got);
      continue;
    }
    std::string line = unread.substr(0, end);
    unread.erase(0, end + 1);
    // Counts skipped lines too, and an overlong one once, so the number matches the file.
    ++lineNumber;
    // The tail alone may be short: of 250 characters, 201 may be gone already and the other 49
    // would pass for a line.
    if (skippingLongLine || line.size() > LongestLine) {
      skippingLongLine = false;
      Complain("line %d is longer than %zu characters", lineNumber, LongestLine);
      continue;
    }
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words.front().front() == '#') continue;
    long wait = 0;
    if (!NumberIn(words.front(), 0, LongestWait, wait)) {
      Complain("line %d does not start with a wait of 0 to %u milliseconds", lineNumber, LongestWait);
      continue;
    }
    waitingLine = line;
    // The wait counts from the look that reads the line. Read at 1000 with a wait of 50, it is due
    // at 1050.
    lineDue = now + static_cast<std::uint32_t>(wait);
    lineWaits = true;
    return true;
  }
  return false;
}

// A wait of 0 is read and played in the same call. No further line is read while one waits, so
// lineNumber still names the line being performed.
void PadScript::Play(std::uint32_t now) {
  if (!lineWaits && !ReadLine(now)) return;
  if (!Reached(now, lineDue)) return;
  // Cleared first, so a line that fails is not tried again.
  lineWaits = false;
  Perform(waitingLine);
}

void PadScript::Attach(const std::string& name, const std::string& kind) {
  if (pads.count(name) != 0) return Complain("line %d: %s is plugged in already", lineNumber, name.c_str());
  if (pads.size() >= MostPads) return Complain("line %d: more than %zu pads", lineNumber, MostPads);
  if (name.size() > LongestPadName) {
    return Complain("line %d: a pad's name is at most %zu characters", lineNumber, LongestPadName);
  }
  Pad pad;
  int device = -1;
  if (kind == "controller") {
    pad.controller = true;
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
  } else if (kind == "joystick") {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, JoystickAxes, JoystickButtons, JoystickHats);
  } else {
    return Complain("line %d: a pad is a controller or a joystick, not %s", lineNumber, kind.c_str());
  }
  if (device < 0) return Complain("line %d: SDL cannot plug in a pad: %s", lineNumber, SDL_GetError());
  // The pad is kept open because SDL sets virtual buttons, axes and hats through an open joystick.
  pad.joystick = SDL_JoystickOpen(device);
  if (pad.joystick == nullptr) {
    Complain("line %d: SDL cannot open its pad: %s", lineNumber, SDL_GetError());
    // Without this a device would remain that no entry in `pads` could ever detach.
    SDL_JoystickDetachVirtual(device);
    return;
  }
  pads[name] = pad;
}

void PadScript::Detach(const std::string& name) {
  const auto found = pads.find(name);
  if (found == pads.end()) return;
  // Taken before the close, after which the joystick pointer is no longer valid.
  const SDL_JoystickID id = SDL_JoystickInstanceID(found->second.joystick);
  SDL_JoystickClose(found->second.joystick);
  // `name` may be the key of this very entry, as in the destructor, so it must not be used after
  // the erase.
  pads.erase(found);
  // Device indexes shift as devices come and go, so the pad is found again by its instance id.
  for (int device = 0; device < SDL_NumJoysticks(); ++device) {
    if (SDL_JoystickGetDeviceInstanceID(device) == id) {
      SDL_JoystickDetachVirtual(device);
      return;
    }
  }
}

void PadScript::Perform(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  struct Verb {
    const char* name;
    // Counts the wait and the verb as well: "50 press p a" is 4. The check against it makes the
    // later indexing of `words` valid.
    std::size_t words;
    const char* usage;
  };
  static constexpr Verb Verbs[] = {
      {"attach", 4, "attach PAD controller|joystick"},
      {"press", 4, "press PAD BUTTON"},
      {"release", 4, "release PAD BUTTON"},
      {"axis", 5, "axis PAD AXIS VALUE"},
      {"hat", 4, "hat PAD DIRECTION"},
      {"detach", 3, "detach PAD"},
  };
  const Verb* verb = nullptr;
  for (const Verb& known : Verbs) {
    if (words.size() >= 2 && words[1] == known.name) verb = &known;
  }
  if (verb == nullptr) {
    return Complain("line %d: a wait is followed by attach, press, release, axis, hat or detach", lineNumber);
  }
  if (words.size() != verb->words) return Complain("line %d: the line reads WAIT %s", lineNumber, verb->usage);
  const std::string& name = words[2];
  if (words[1] == "attach") return Attach(name, words[3]);
  const auto found = pads.find(name);
  if (found == pads.end()) return Complain("line %d: no pad %s is plugged in", lineNumber, name.c_str());
  const Pad& pad = found->second;
  if (words[1] == "detach") return Detach(name);

  long index = -1;
  if (words[1] == "press" || words[1] == "release") {
    if (pad.controller) {
      // SDL's number for the button serves as the joystick's own, as Attach made the device with
      // SDL_CONTROLLER_BUTTON_MAX buttons. An unknown name gives -1.
      index = SDL_GameControllerGetButtonFromString(words[3].c_str());
    } else if (!NumberIn(words[3], 0, JoystickButtons - 1, index)) {
      // Needed because NumberIn may have left a refused number, such as 9, in `index`.
      index = -1;
    }
    if (index < 0) return Complain("line %d: %s has no button %s", lineNumber, name.c_str(), words[3].c_str());
    SDL_JoystickSetVirtualButton(pad.joystick, static_cast<int>(index), words[1] == "press" ? 1 : 0);
  } else if (words[1] == "axis") {
    if (pad.controller) {
      index = SDL_GameControllerGetAxisFromString(words[3].c_str());
    } else if (!NumberIn(words[3], 0, JoystickAxes - 1, index)) {
      index = -1;
    }
    if (index < 0) return Complain("line %d: %s has no axis %s", lineNumber, name.c_str(), words[3].c_str());
    long value = 0;
    // The range is that of Sint16, so the cast below loses nothing.
    if (!NumberIn(words[4], -32768, 32767, value)) {
      return Complain("line %d: an axis goes from -32768 to 32767, not %s", lineNumber, words[4].c_str());
    }
    SDL_JoystickSetVirtualAxis(pad.joystick, static_cast<int>(index), static_cast<Sint16>(value));
  } else {
    // Only "hat" gets here; a verb added to the table needs a branch of its own above.
    if (pad.controller) return Complain("line %d: %s is a controller, which has no hat", lineNumber, name.c_str());
    for (const HatDirection& direction : HatDirections) {
      if (words[3] == direction.name) {
        SDL_JoystickSetVirtualHat(pad.joystick, 0, direction.value);
        return;
      }
    }
    Complain("line %d: a hat points centred, up, right, down, left, upright, downright, downleft or upleft",
             lineNumber);
  }
}

}  // namespace platform::sdl
