// SDL's events as the window's messages: key-down reports with virtual-key
// codes (an auto-repeat marked as one, for the queue to count it), activation when the program gains
// or loses the focus, a close request on the window manager's close, and a
// cursor message whenever the pointer moves over the window (one waits at
// most: newer motion merges into it).
#include "platform/sdl/window_object.h"
#include "platform/virtual_keys.h"

namespace platform {

namespace {

bool programActive = false;

// A key report's lParam: repeat count 1, the scan code in bits 16 to 23, and
// bit 30 set when the key was already down (an auto-repeat).
LPARAM KeyReportParameter(const SDL_KeyboardEvent& key) {
  std::uintptr_t parameter = 1;
  parameter |= (static_cast<std::uintptr_t>(key.keysym.scancode) & 0xFF) << 16;
  if (key.repeat != 0) parameter |= std::uintptr_t{1} << 30;
  if (key.state == SDL_RELEASED) parameter |= (std::uintptr_t{1} << 30) | (std::uintptr_t{1} << 31);
  return static_cast<LPARAM>(parameter);
}

void QueueKeyReport(const SDL_KeyboardEvent& key) {
  HWND window = WindowForSdlId(key.windowID);
  if (window == nullptr) {
    // A key while no window has the keyboard focus goes to the program's
    // window all the same: there is only one.
    const std::vector<HWND> windows = LiveWindows();
    if (windows.empty()) return;
    window = windows.front();
  }
  const UINT virtualKey = VirtualKeyFor(key.keysym);
  if (virtualKey == 0) return;
  // With Alt held (and for F10, the menu key) the report is the system's.
  const bool system = (key.keysym.mod & KMOD_ALT) != 0 || virtualKey == VK_F10;
  const bool down = key.state == SDL_PRESSED;
  const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  QueueMessage(MakeMessage(window, message, virtualKey, KeyReportParameter(key)));
}

void QueueCursorMessage(Uint32 sdlWindowId) {
  HWND window = WindowForSdlId(sdlWindowId);
  if (window == nullptr) return;
  const LPARAM where = static_cast<LPARAM>(HTCLIENT | (std::uintptr_t{WM_MOUSEMOVE} << 16));
  QueuePointerMove(MakeMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), where));
}

void QueueCloseRequest(HWND window) {
  if (window != nullptr) QueueMessage(MakeMessage(window, WM_CLOSE, 0, 0));
}

void QueueWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetProgramActive(true, false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetProgramActive(false, false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      QueueCloseRequest(WindowForSdlId(event.windowID));
      break;
    case SDL_WINDOWEVENT_ENTER:
      QueueCursorMessage(event.windowID);
      break;
    default:
      break;
  }
}

}  // namespace

void SetProgramActive(bool active, bool sendNow) {
  if (active == programActive) return;
  programActive = active;
  for (HWND window : LiveWindows()) {
    if (sendNow) {
      SendMessageA(window, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    } else {
      QueueMessage(MakeMessage(window, WM_ACTIVATEAPP, active ? 1 : 0, 0));
    }
  }
}

void QueueMessagesForEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      QueueKeyReport(event.key);
      break;
    case SDL_WINDOWEVENT:
      QueueWindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      QueueCursorMessage(event.motion.windowID);
      break;
    case SDL_SYSWMEVENT:
      DesktopEvent(event.syswm.msg);
      break;
    case SDL_QUIT:
      // The session ends or the program was asked to stop: every window is
      // asked to close, as the window manager's close would.
      for (HWND window : LiveWindows()) QueueCloseRequest(window);
      break;
    default:
      break;
  }
}

void QueueSdlEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) QueueMessagesForEvent(event);
}

}  // namespace platform
