// The message queue of the program's one thread, kept as Windows keeps it.
// Looking into it first delivers the end requests sent to the program from
// outside, then brings the host's waiting input in (window_events.cpp) and
// delivers what that sent (the activation changes): each reaches the
// window's procedure during the look, ahead of everything that waits, as a
// message sent from another thread does. What it hands out comes in
// Windows' order: the messages posted to it (PostMessageA,
// TranslateMessage's WM_CHAR), then the quit message once PostQuitMessage
// has asked for it, then the input that the events made, each kind in the
// order it came.
//
// As on Windows, input never fills the queue: at most one pointer move
// waits, and newer motion merges into it; an auto-repeat of a key merges
// into the key-down of that key that still waits, whose repeat count grows.
// A first press, a key-up and another key's report each keep a place of
// their own.
//
// While a recording is made, each look's answer and each message sent from
// outside is noted (platform/answer_tap.h); while one plays back, the looks
// are answered from it, and the host's input only steers the playback.
#include "platform/hosted/message_queue.h"

#include <deque>

#include "platform/answer_tap.h"
#include "platform/clock.h"
#include "platform/hosted/direct_draw.h"
#include "platform/hosted/end_requests.h"
#include "platform/hosted/window_events.h"
#include "platform/hosted/window_object.h"
#include "platform/virtual_keys.h"

namespace platform {

using namespace hosted;

namespace {

struct Waiting {
  MSG message;
  bool pointerMove = false;
};

std::deque<MSG> posted;
// Sent to the program while its input came in, not yet delivered.
std::deque<MSG> sent;
std::deque<Waiting> input;
// Whether a pointer move is among the waiting input.
bool pointerMoveWaits = false;
// PostQuitMessage's request, taken once no posted message waits.
bool quitPosted = false;
int quitCode = 0;

// A key report's lParam: the repeat count in bits 0 to 15, bit 30 set when
// the key was already down.
constexpr std::uintptr_t RepeatCountMask = 0xFFFF;
constexpr std::uintptr_t AlreadyDownBit = std::uintptr_t{1} << 30;

bool IsKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

// Counts an auto-repeat in the key-down of the same key that waits last
// among the input, pointer moves aside; false when there is none to count
// it in (another report came after it, or its count is full).
bool MergeRepeat(const MSG& repeat) {
  for (auto waiting = input.rbegin(); waiting != input.rend(); ++waiting) {
    if (waiting->pointerMove) continue;
    MSG& last = waiting->message;
    const auto parameter = static_cast<std::uintptr_t>(last.lParam);
    if (last.hwnd != repeat.hwnd || last.message != repeat.message || last.wParam != repeat.wParam ||
        (parameter & RepeatCountMask) == RepeatCountMask) {
      return false;
    }
    last.lParam = static_cast<LPARAM>(parameter + 1);
    return true;
  }
  return false;
}

MSG QuitMessage() {
  MSG quit = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
  return quit;
}

bool AnyWaits() { return !posted.empty() || quitPosted || !input.empty(); }

// The next message in Windows' order, taken or left in place.
MSG Next(bool take) {
  if (!posted.empty()) {
    const MSG first = posted.front();
    if (take) posted.pop_front();
    return first;
  }
  if (quitPosted) {
    if (take) quitPosted = false;
    return QuitMessage();
  }
  const Waiting first = input.front();
  if (take) {
    input.pop_front();
    if (first.pointerMove) pointerMoveWaits = false;
  }
  return first.message;
}

// The character that a key types with the given Shift and Caps Lock state,
// 0 for a key that types none.
char CharacterForKey(UINT virtualKey, bool shift, bool capsLock) {
  if (virtualKey >= VirtualKeyForLetter('A') && virtualKey <= VirtualKeyForLetter('Z')) {
    const bool capital = shift != capsLock;
    return static_cast<char>(capital ? virtualKey : virtualKey - 'A' + 'a');
  }
  if (virtualKey >= VirtualKeyForDigit(0) && virtualKey <= VirtualKeyForDigit(9) && !shift)
    return static_cast<char>(virtualKey);
  switch (virtualKey) {
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return '\x1b';
    case VK_SPACE:
      return ' ';
    default:
      return 0;
  }
}

// How long a wait for input may last before the end requests are looked at
// again: a signal does not wake the host.
constexpr int EndRequestLookMilliseconds = 100;

HWND ProgramWindow() {
  const std::vector<HWND> windows = LiveWindows();
  return windows.empty() ? nullptr : windows.front();
}

// What the host's input means while a recording plays back: its keys steer
// the playback (a close request or the end of the session ends it, as
// Escape does), a new screen size moves the picture, and nothing reaches
// the game.
void SteerPlayback(AnswerTap& tap, const HostEvent& event) {
  switch (event.kind) {
    case HostEvent::Kind::KeyDown:
      if (!event.repeat) tap.PlaybackKey(event.virtualKey);
      break;
    case HostEvent::Kind::CloseRequest:
    case HostEvent::Kind::SessionEnds:
      tap.PlaybackKey(VK_ESCAPE);
      break;
    case HostEvent::Kind::ScreenResized:
      ScreenResized();
      break;
    case HostEvent::Kind::KeyUp:
    case HostEvent::Kind::PointerMoved:
    case HostEvent::Kind::FocusGained:
    case HostEvent::Kind::FocusLost:
      break;
  }
}

// A look into the queue while a recording plays back: the host gets its
// turn and steers the playback, waits while it is paused, and the
// recording answers.
BOOL PlayedLook(AnswerTap& tap, QueueLook look, MSG* message) {
  HostEvent event;
  while (Device().NextEvent(&event)) SteerPlayback(tap, event);
  if (EndIsRequested()) tap.PlaybackKey(VK_ESCAPE);
  while (tap.PlaybackPaused() && Device().CanHaveInput()) {
    if (Device().WaitForEvent(&event, EndRequestLookMilliseconds)) SteerPlayback(tap, event);
    Device().Yield();
    while (Device().NextEvent(&event)) SteerPlayback(tap, event);
    if (EndIsRequested()) tap.PlaybackKey(VK_ESCAPE);
  }
  MSG given;
  const bool found = tap.GiveQueueLook(look, ProgramWindow(), &given);
  if (found && message != nullptr) *message = given;
  return found ? 1 : 0;
}

// How long an empty look into the queue waits for input while none of the
// program's windows is active: the game then looks again at once, and with
// nothing of its own to do it would keep a core busy doing so. Input that
// comes meanwhile, the activation among it, ends the wait at once; an end
// request is seen by the next look.
constexpr int InactiveWaitMilliseconds = 50;

// Brings in what came from outside and from the host since the last look.
void LookAtTheHost() {
  DeliverEndRequests();
  QueueHostEvents();
  DeliverSentMessages();
}

}  // namespace

namespace hosted {

InputState& CurrentInput() {
  static InputState state;
  return state;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG made;
  made.hwnd = window;
  made.message = message;
  made.wParam = wParam;
  made.lParam = lParam;
  made.time = PlatformMilliseconds();
  made.pt.x = CurrentInput().pointerX;
  made.pt.y = CurrentInput().pointerY;
  return made;
}

void QueueMessage(const MSG& message) {
  const bool repeat = IsKeyDown(message.message) && (static_cast<std::uintptr_t>(message.lParam) & AlreadyDownBit) != 0;
  if (repeat && MergeRepeat(message)) return;
  input.push_back({message, false});
}

void SendFromOutside(const MSG& message) { sent.push_back(message); }

void DeliverSentMessages() {
  // A procedure may look into the queue itself; each message is taken before
  // it is delivered, so none comes twice.
  while (!sent.empty()) {
    const MSG message = sent.front();
    sent.pop_front();
    if (AnswerTap* tap = CurrentAnswerTap())
      tap->MessageSent(message.hwnd, message.message, message.wParam, message.lParam);
    SendMessageA(message.hwnd, message.message, message.wParam, message.lParam);
  }
}

void QueuePointerMove(const MSG& message) {
  if (pointerMoveWaits) {
    for (auto waiting = input.rbegin(); waiting != input.rend(); ++waiting) {
      if (!waiting->pointerMove) continue;
      // The waiting move keeps its place and becomes the newer one.
      waiting->message = message;
      return;
    }
  }
  input.push_back({message, true});
  pointerMoveWaits = true;
}

}  // namespace hosted

BOOL PeekMessageA(MSG* message, HWND /*window*/, UINT /*first*/, UINT /*last*/, UINT removal) {
  // Once a pass of the game's loop: the host gets its turn.
  Device().Yield();
  AnswerTap* tap = CurrentAnswerTap();
  if (tap != nullptr && tap->GivesAnswers()) return PlayedLook(*tap, QueueLook::Peek, message);
  LookAtTheHost();
  if (!AnyWaits() && !ProgramActive() && Device().CanHaveInput()) {
    HostEvent event;
    if (Device().WaitForEvent(&event, InactiveWaitMilliseconds)) QueueMessagesForEvent(event);
    LookAtTheHost();
  }
  if (!AnyWaits()) {
    if (tap != nullptr) tap->QueueLooked(QueueLook::Peek, nullptr);
    return 0;
  }
  const MSG next = Next((removal & PM_REMOVE) != 0);
  if (tap != nullptr) tap->QueueLooked(QueueLook::Peek, &next);
  if (message != nullptr) *message = next;
  return 1;
}

BOOL GetMessageA(MSG* message, HWND /*window*/, UINT /*first*/, UINT /*last*/) {
  AnswerTap* tap = CurrentAnswerTap();
  if (tap != nullptr && tap->GivesAnswers()) {
    MSG given = MakeMessage(nullptr, WM_QUIT, 0, 0);
    // A recording always has the message that GetMessageA took; should it
    // not, the playback has ended and the quit message ends the loop.
    PlayedLook(*tap, QueueLook::Get, &given);
    if (message != nullptr) *message = given;
    return given.message == WM_QUIT ? 0 : 1;
  }
  DeliverEndRequests();
  // A message that already waits is taken as it is: the host's input was
  // brought in when it was looked at, and later input queues behind it anyway.
  if (!AnyWaits()) QueueHostEvents();
  DeliverSentMessages();
  while (!AnyWaits()) {
    // Nothing waits: wait at the host until input comes. Without a display no
    // input can come, and waiting would never end.
    if (!Device().CanHaveInput()) {
      PostQuitMessage(0);
      break;
    }
    HostEvent event;
    if (Device().WaitForEvent(&event, EndRequestLookMilliseconds)) QueueMessagesForEvent(event);
    Device().Yield();
    DeliverEndRequests();
    QueueHostEvents();
    DeliverSentMessages();
  }
  const MSG taken = Next(true);
  if (tap != nullptr) tap->QueueLooked(QueueLook::Get, &taken);
  if (message != nullptr) *message = taken;
  return taken.message == WM_QUIT ? 0 : 1;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN) return 0;
  const UINT virtualKey = static_cast<UINT>(message->wParam);
  const char character = CharacterForKey(virtualKey, CurrentInput().shift, CurrentInput().capsLock);
  if (character == 0) return 0;
  posted.push_back(
      MakeMessage(message->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), message->lParam));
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
  posted.push_back(MakeMessage(window, message, wParam, lParam));
  return 1;
}

void PostQuitMessage(int exitCode) {
  quitPosted = true;
  quitCode = exitCode;
}

}  // namespace platform
