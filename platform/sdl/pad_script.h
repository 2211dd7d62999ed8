// For the tests only: pads that SDL itself provides (its virtual joysticks),
// played from a script of timed lines, so that a test can plug a pad in,
// press its buttons, move its stick and pull it out while the real game
// runs. The game plays one when GLIMWORM_TEST_PAD_SCRIPT names the script's
// file (see the README); without it nothing here runs.
//
// One change a line, words apart; blank lines and lines that start with #
// are skipped:
//
//   WAIT attach PAD controller|joystick
//   WAIT press PAD BUTTON          (also: release PAD BUTTON)
//   WAIT axis PAD AXIS VALUE       (VALUE from -32768 to 32767)
//   WAIT hat PAD DIRECTION         (a joystick's hat: centred, up, right,
//                                   down, left, upright, downright,
//                                   downleft, upleft)
//   WAIT detach PAD
//
// WAIT is the milliseconds from the line before (0 to 600000), counted
// from when this line was read if that came later: a test may write the
// file as it goes. PAD is a name of the script's own. A controller is SDL's
// virtual game controller; its buttons and axes go by SDL's names (dpup,
// dpdown, dpleft, dpright, start, back, a, ..., leftx, lefty, ...). A
// joystick is a device that SDL knows only as a joystick, with two axes,
// four buttons and one hat; its buttons and axes go by number from 0.
//
// A line that cannot be played is told on standard error, with its number,
// and skipped; a script that cannot be read is told once, and nothing is
// played. One line is played per look at the pads, so that each change is
// seen as a pad's own would be.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

namespace platform::sdl {

class PadScript {
 public:
  // Opens the script, which must be a regular file; it is read as it grows.
  explicit PadScript(std::string path);
  ~PadScript();
  PadScript(const PadScript&) = delete;
  PadScript& operator=(const PadScript&) = delete;

  // Called on each look at the pads, before SDL's events are taken: plays
  // the next line once its time has come.
  void Play(std::uint32_t now);

 private:
  struct Pad {
    SDL_Joystick* joystick = nullptr;
    bool controller = false;
  };

  bool ReadLine(std::uint32_t now);
  void Perform(const std::string& line);
  void Attach(const std::string& name, const std::string& kind);
  void Detach(const std::string& name);
  [[gnu::format(printf, 2, 3)]] void Complain(const char* format, ...);

  std::string path;
  int file = -1;
  // Bytes read and not yet taken as a line; a line longer than the longest
  // is thrown away up to its end.
  std::string unread;
  bool skippingLongLine = false;
  // The line that waits for its time, and its number in the file.
  bool lineWaits = false;
  std::string waitingLine;
  int lineNumber = 0;
  std::uint32_t lineDue = 0;
  std::map<std::string, Pad> pads;
};

}  // namespace platform::sdl
