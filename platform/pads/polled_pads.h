// Pads that a host reads whole on each pass of the game's loop, as the
// browser's Gamepad API gives them, rather than hearing of each change: each
// reading is compared with the one before, and what changed becomes the keys
// the pads stand for (platform/pads/pad_keys.h).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/pads/pad_keys.h"

namespace platform {

// The bit of a button in a reading's `buttons`.
constexpr std::uint32_t PadButtonBit(PadButton button) { return std::uint32_t{1} << static_cast<int>(button); }

// One pad as the host reads it now.
struct PadReading {
  PadId pad = 0;
  std::uint32_t buttons = 0;  // PadButtonBit of each button held down
  double x = 0;               // the left stick, -1 to 1, y downward
  double y = 0;
};

class PolledPads {
 public:
  void SetRepeat(KeyRepeat repeat) { keys.SetRepeat(repeat); }

  // Called by the host on each pass with every pad it has now: a pad that is
  // no longer there lets go of what it held; then each pad's buttons let go
  // and pressed since the last reading, its stick, and the held d-pad's
  // repeat once it is due.
  PadKeyboard::Reports Read(const std::vector<PadReading>& pads, std::uint32_t now);

 private:
  PadKeyboard keys;
  std::map<PadId, PadReading> last;
};

}  // namespace platform
