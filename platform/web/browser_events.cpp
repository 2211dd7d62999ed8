#include "platform/web/browser_events.h"

#include <cstring>
#include <string_view>

#include "platform/web/key_table.h"

namespace platform::web {

using hosted::HostEvent;

bool HostEventFor(const BrowserEvent& heard, hosted::HostWindowId window, HostEvent* event) {
  *event = HostEvent{};
  event->window = window;
  switch (heard.kind) {
    case BrowserEventKind::KeyDown:
    case BrowserEventKind::KeyUp: {
      const std::string_view code(heard.code, ::strnlen(heard.code, BrowserKeyCodeSize));
      const std::string_view key(heard.key, ::strnlen(heard.key, BrowserKeyCodeSize));
      event->kind = heard.kind == BrowserEventKind::KeyDown ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
      event->virtualKey = VirtualKeyForKey(code, key, (heard.flags & KeyNumLock) != 0);
      event->repeat = (heard.flags & KeyRepeats) != 0;
      event->alt = (heard.flags & KeyAlt) != 0;
      event->shift = (heard.flags & KeyShift) != 0;
      event->capsLock = (heard.flags & KeyCapsLock) != 0;
      return event->virtualKey != 0;
    }
    case BrowserEventKind::PointerMove:
      event->kind = HostEvent::Kind::PointerMoved;
      event->x = heard.x;
      event->y = heard.y;
      return true;
    case BrowserEventKind::FocusGained:
      event->kind = HostEvent::Kind::FocusGained;
      return true;
    case BrowserEventKind::FocusLost:
      event->kind = HostEvent::Kind::FocusLost;
      return true;
    case BrowserEventKind::CloseRequest:
      hosted::RequestEnd();
      return false;
    case BrowserEventKind::None:
      break;
  }
  return false;
}

}  // namespace platform::web
