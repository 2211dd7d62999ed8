// The host's input as the window's messages: key-down reports with
// virtual-key codes (an auto-repeat marked as one, for the queue to count
// it), the activation sent when the program gains or loses the focus, a
// close request on the window manager's close, and a cursor message
// whenever the pointer moves over the window (one waits at most: newer
// motion merges into it).
#include "platform/hosted/window_events.h"

#include "platform/hosted/direct_draw.h"
#include "platform/hosted/message_queue.h"
#include "platform/hosted/window_object.h"
#include "platform/virtual_keys.h"

namespace platform::hosted {

namespace {

bool programActive = false;

// A key report's lParam: repeat count 1, and bit 30 set when the key was
// already down (an auto-repeat); a key-up has bits 30 and 31 set. The scan
// code's bits stay 0: the game reads the key by its virtual-key code alone,
// and no host but Windows knows Windows' scan codes.
LPARAM KeyReportParameter(const HostEvent& key) {
  std::uintptr_t parameter = 1;
  if (key.repeat) parameter |= std::uintptr_t{1} << 30;
  if (key.kind == HostEvent::Kind::KeyUp) parameter |= (std::uintptr_t{1} << 30) | (std::uintptr_t{1} << 31);
  return static_cast<LPARAM>(parameter);
}

// The window an event is for; a key while no window has the keyboard focus
// goes to the program's window all the same: there is only one.
HWND TargetWindow(HostWindowId hostWindow) {
  if (HWND window = WindowForHost(hostWindow); window != nullptr) return window;
  const std::vector<HWND> windows = LiveWindows();
  return windows.empty() ? nullptr : windows.front();
}

void QueueKeyReport(const HostEvent& key) {
  CurrentInput().shift = key.shift;
  CurrentInput().capsLock = key.capsLock;
  HWND window = TargetWindow(key.window);
  if (window == nullptr || key.virtualKey == 0) return;
  // With Alt held (and for F10, the menu key) the report is the system's.
  const bool system = key.alt || key.virtualKey == VK_F10;
  const bool down = key.kind == HostEvent::Kind::KeyDown;
  const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  QueueMessage(MakeMessage(window, message, key.virtualKey, KeyReportParameter(key)));
}

void QueueCursorMessage(const HostEvent& motion) {
  HWND window = WindowForHost(motion.window);
  if (window == nullptr) return;
  CurrentInput().pointerX = motion.x;
  CurrentInput().pointerY = motion.y;
  const LPARAM where = static_cast<LPARAM>(HTCLIENT | (std::uintptr_t{WM_MOUSEMOVE} << 16));
  QueuePointerMove(MakeMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), where));
}

void QueueCloseRequest(HWND window) {
  if (window != nullptr) QueueMessage(MakeMessage(window, WM_CLOSE, 0, 0));
}

}  // namespace

void SetProgramActive(bool active, bool sendNow) {
  if (active == programActive) return;
  programActive = active;
  for (HWND window : LiveWindows()) {
    if (sendNow) {
      SendMessageA(window, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    } else {
      SendFromOutside(MakeMessage(window, WM_ACTIVATEAPP, active ? 1 : 0, 0));
    }
  }
}

bool ProgramActive() { return programActive; }

void QueueMessagesForEvent(const HostEvent& event) {
  switch (event.kind) {
    case HostEvent::Kind::KeyDown:
    case HostEvent::Kind::KeyUp:
      QueueKeyReport(event);
      break;
    case HostEvent::Kind::PointerMoved:
      QueueCursorMessage(event);
      break;
    case HostEvent::Kind::FocusGained:
      SetProgramActive(true, false);
      break;
    case HostEvent::Kind::FocusLost:
      SetProgramActive(false, false);
      break;
    case HostEvent::Kind::CloseRequest:
      QueueCloseRequest(WindowForHost(event.window));
      break;
    case HostEvent::Kind::SessionEnds:
      // The session ends or the program was asked to stop: every window is
      // asked to close, as the window manager's close would.
      for (HWND window : LiveWindows()) QueueCloseRequest(window);
      break;
    case HostEvent::Kind::ScreenResized:
      ScreenResized();
      break;
  }
}

void QueueHostEvents() {
  HostEvent event;
  while (Device().NextEvent(&event)) QueueMessagesForEvent(event);
}

}  // namespace platform::hosted
