// The pads' key reports (platform/pads/pad_keys.h) as the host's key events. A
// device's pad code hands each change's reports in, and its NextEvent hands
// the events out before anything that the host brought after the change,
// so that the pads' keys come in their true order among the keyboard's and
// take the keyboard's road from the device on. Every device with pads
// keeps one.
#pragma once

#include <deque>

#include "platform/hosted/host_device.h"
#include "platform/pads/pad_keys.h"

namespace platform::hosted {

class PadEvents {
 public:
  // Called by the device's pad code with what a change of the pads brought,
  // for the window that has the keyboard's focus (0 when none has it: the
  // keys go to the program's window all the same).
  void Add(const PadKeyboard::Reports& reports, HostWindowId window);

  // Called by the device's NextEvent: the oldest event that waits, a key
  // going down, repeating or going up, with no modifier held; false when
  // none waits.
  bool Next(HostEvent* event);

  bool Waiting() const { return !events.empty(); }

 private:
  std::deque<HostEvent> events;
};

}  // namespace platform::hosted
