// Gamepads as the keys they stand for: the d-pad is the arrow keys, Start
// (the "menu" button) is P, Back (Select, "view") is Escape, and the left
// stick is the arrows once per push. A press is a key going down and its
// release the key going up; a held d-pad repeats as a held key does on the
// host. The host's pad code feeds the pads' changes in and reports the keys
// that come out exactly as it reports the keyboard's, so the game hears a
// pad as keys and nothing else.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/pads/stick_arrows.h"
#include "platform/virtual_keys.h"

namespace platform {

// The buttons of a pad that stand for keys, whatever the host calls them.
enum class PadButton { DpadUp, DpadDown, DpadLeft, DpadRight, Start, Back };

struct PadKey {
  PadButton button;
  std::uint32_t virtualKey;
  // Held down, it repeats as a held key does.
  bool repeats;
};

inline constexpr PadKey PadKeys[] = {
    {PadButton::DpadUp, VK_UP, true},
    {PadButton::DpadDown, VK_DOWN, true},
    {PadButton::DpadLeft, VK_LEFT, true},
    {PadButton::DpadRight, VK_RIGHT, true},
    {PadButton::Start, VirtualKeyForLetter('P'), false},
    {PadButton::Back, VK_ESCAPE, false},
};

// The arrow key of a stick's arrow, 0 for none.
std::uint32_t ArrowKeyFor(StickArrow arrow);

// The host keyboard's auto-repeat: the first repeat comes `delayMilliseconds`
// after the press, the next ones `intervalMilliseconds` apart.
struct KeyRepeat {
  bool on = true;
  std::uint32_t delayMilliseconds = 660;
  std::uint32_t intervalMilliseconds = 40;
};

// An X server's own, for a host that cannot say: 660 ms, then 25 a second.
inline constexpr KeyRepeat UsualKeyRepeat{};

// A key going down or up.
struct PadKeyReport {
  std::uint32_t virtualKey;
  bool down;
  // The key was down already: a repeat, or a second press of a key that
  // another pad (or the stick) holds.
  bool wasDown;

  bool operator==(const PadKeyReport&) const = default;
};

// A pad, as the host numbers the pads that are plugged in.
using PadId = std::int32_t;

// The keys that all pads together hold. A key goes down with its first
// holder and up with its last, so that two pads playing at once never leave
// a key down nor let one go that the other still holds. Times are the
// millisecond clock's readings, which may wrap.
class PadKeyboard {
 public:
  using Reports = std::vector<PadKeyReport>;

  // Called by the host when it learns its keyboard's repeat, before or
  // between the presses.
  void SetRepeat(KeyRepeat repeat) { keyRepeat = repeat; }

  // A pad's button went down or came up. A button pressed again without a
  // release in between, or released while up, changes nothing.
  Reports Press(PadId pad, PadButton button, std::uint32_t now);
  Reports Release(PadId pad, PadButton button);

  // A pad's left stick moved to (x, y), each from -1 to 1, y downward.
  Reports MoveStick(PadId pad, double x, double y);

  // A pad is gone: whatever it held is let go.
  Reports Vanish(PadId pad);

  // Called by the host on each look at its events: the repeat of the held
  // d-pad, once it is due. A repeat that came due twice since the last look
  // comes once, as a keyboard whose repeats queue up merges them.
  Reports Repeat(std::uint32_t now);

  // Whether a key repeats now: the host then looks at the time.
  bool Repeating() const { return repeating; }

 private:
  // Who holds a key: a button of a pad, or its stick.
  static constexpr int StickSource = -1;
  struct Holder {
    PadId pad;
    int source;
    std::uint32_t virtualKey;
    bool repeats;
  };

  Reports Hold(const Holder& holder, std::uint32_t now);
  Reports LetGo(PadId pad, int source);
  bool IsHeld(std::uint32_t virtualKey) const;

  KeyRepeat keyRepeat;
  std::vector<Holder> holders;
  std::map<PadId, StickArrows> sticks;
  // The one key that repeats: the last one pressed, as on a keyboard.
  bool repeating = false;
  std::uint32_t repeatingKey = 0;
  std::uint32_t nextRepeat = 0;
};

}  // namespace platform
