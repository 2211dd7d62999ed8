// The message queue of the program's one thread. It holds the messages posted
// to it and the ones that SDL's events turn into (window_events.cpp), in the
// order they came; looking into it first brings SDL's waiting events in. As
// on Windows, a moving pointer never fills it: at most one pointer move
// waits, and newer motion merges into it, while every key report keeps its
// own place.
#include <deque>

#include "platform/clock.h"
#include "platform/sdl/window_object.h"
#include "platform/virtual_keys.h"

namespace platform {

namespace {

struct Waiting {
  MSG message;
  bool pointerMove = false;
};

std::deque<Waiting>& Queue() {
  static std::deque<Waiting> queue;
  return queue;
}

// Whether a pointer move is among the waiting messages.
bool pointerMoveWaits = false;

MSG TakeFirst() {
  const Waiting first = Queue().front();
  Queue().pop_front();
  if (first.pointerMove) pointerMoveWaits = false;
  return first.message;
}

// How long a wait for an event may last before the end requests are looked
// at again: a signal does not wake SDL.
constexpr Sint32 EndRequestLookMilliseconds = 100;

}  // namespace

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG made;
  made.hwnd = window;
  made.message = message;
  made.wParam = wParam;
  made.lParam = lParam;
  made.time = timeGetTime();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    made.pt.x = x;
    made.pt.y = y;
  }
  return made;
}

void QueueMessage(const MSG& message) { Queue().push_back({message, false}); }

void QueuePointerMove(const MSG& message) {
  if (pointerMoveWaits) {
    for (auto waiting = Queue().rbegin(); waiting != Queue().rend(); ++waiting) {
      if (!waiting->pointerMove) continue;
      // The waiting move keeps its place and becomes the newer one.
      waiting->message = message;
      return;
    }
  }
  Queue().push_back({message, true});
  pointerMoveWaits = true;
}

BOOL PeekMessageA(MSG* message, HWND /*window*/, UINT /*first*/, UINT /*last*/, UINT removal) {
  QueueSdlEvents();
  if (Queue().empty()) return 0;
  if (message != nullptr) *message = Queue().front().message;
  if ((removal & PM_REMOVE) != 0) TakeFirst();
  return 1;
}

BOOL GetMessageA(MSG* message, HWND /*window*/, UINT /*first*/, UINT /*last*/) {
  // A message that already waits is taken as it is: SDL's events were
  // brought in when it was looked at, and later ones queue behind it anyway.
  if (Queue().empty()) QueueSdlEvents();
  while (Queue().empty()) {
    // Nothing waits: sleep in SDL until an event comes. Without a display no
    // event can come, and waiting would never end.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      QueueMessage(MakeMessage(nullptr, WM_QUIT, 0, 0));
      break;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, EndRequestLookMilliseconds) != 0) QueueMessagesForEvent(event);
    QueueSdlEvents();
  }
  const MSG taken = TakeFirst();
  if (message != nullptr) *message = taken;
  return taken.message == WM_QUIT ? 0 : 1;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN) return 0;
  const UINT virtualKey = static_cast<UINT>(message->wParam);
  const SDL_Keymod modifiers = SDL_GetModState();
  const char character = CharacterForKey(virtualKey, (modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CAPS) != 0);
  if (character == 0) return 0;
  MSG typed =
      MakeMessage(message->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), message->lParam);
  QueueMessage(typed);
  return 1;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr || !IsLive(message->hwnd) || message->hwnd->procedure == nullptr) return 0;
  return message->hwnd->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window) || window->procedure == nullptr) return 0;
  return window->procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (!IsLive(window)) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4, the system's close key combination, asks the window to close.
      if (wParam == VK_F4) SendMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETCURSOR:
      SetCursor(window->classCursor);
      return 1;
    default:
      return 0;
  }
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window)) return 0;
  QueueMessage(MakeMessage(window, message, wParam, lParam));
  return 1;
}

void PostQuitMessage(int exitCode) { QueueMessage(MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0)); }

}  // namespace platform
