#include "platform/hosted/pad_events.h"

namespace platform::hosted {

void PadEvents::Add(const PadKeyboard::Reports& reports, HostWindowId window) {
  for (const PadKeyReport& report : reports) {
    HostEvent event;
    event.kind = report.down ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
    event.window = window;
    event.virtualKey = report.virtualKey;
    // A key that was down already repeats, as a held key's auto-repeat.
    event.repeat = report.down && report.wasDown;
    events.push_back(event);
  }
}

bool PadEvents::Next(HostEvent* event) {
  if (events.empty()) return false;
  *event = events.front();
  events.pop_front();
  return true;
}

}  // namespace platform::hosted
