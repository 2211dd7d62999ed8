// The message queue of the game's thread: the system's, its messages handed
// to the game with the game's window handle.
//
// While a recording is made, each look's answer is noted
// (platform/answer_tap.h); while one plays back, the looks are answered
// from it, and the system's queue only steers the playback: its keys pause
// and end it, and the system's own messages get their default handling.
#include "platform/answer_tap.h"
#include "platform/win32/performance_counter.h"
#include "platform/win32/window_object.h"

namespace platform {

namespace {

// The last message taken from the queue, as the system gave it: a message of
// a window that is not the game's (one of the system's own) goes back to the
// system with its own window.
::MSG lastTaken{};

void TellGame(const ::MSG& system, platform::MSG* message) {
  lastTaken = system;
  message->hwnd = win32::WindowOf(system.hwnd);
  message->message = system.message;
  message->wParam = system.wParam;
  message->lParam = system.lParam;
  message->time = system.time;
  message->pt.x = system.pt.x;
  message->pt.y = system.pt.y;
}

::MSG SystemMessage(const platform::MSG& message) {
  if (message.hwnd == win32::WindowOf(lastTaken.hwnd) && message.message == lastTaken.message &&
      message.wParam == lastTaken.wParam && message.lParam == lastTaken.lParam) {
    return lastTaken;
  }
  ::MSG system{};
  system.hwnd = win32::SystemWindow(message.hwnd);
  system.message = message.message;
  system.wParam = message.wParam;
  system.lParam = message.lParam;
  system.time = message.time;
  system.pt.x = message.pt.x;
  system.pt.y = message.pt.y;
  return system;
}

// Whether the window that the user works in is one of the program's.
bool ProgramActive() {
  ::HWND foreground = ::GetForegroundWindow();
  if (foreground == nullptr) return false;
  ::DWORD process = 0;
  ::GetWindowThreadProcessId(foreground, &process);
  return process == ::GetCurrentProcessId();
}

// How long an empty look into the queue waits while the program is not
// active: the game then looks again at once, and with nothing of its own to
// do it would take a whole core doing so. A message that comes meanwhile,
// the activation among them, ends the wait at once.
constexpr ::DWORD InactiveWait = 50;

// The system's queue while a recording plays back: a key pressed steers
// the playback, a request to close ends it as Escape does, and what the
// system has for its windows gets the default handling. Nothing of it
// reaches the game, and nothing that the game posted (its close request,
// its characters, its quit message) goes back to the system: the recording
// has those.
//
// A check's window is never shown and hears no keys (KeepWindowsUnseen):
// the system's queue holds only what the game posted and the system's own,
// and a look into it at each of the game's looks, each a call into the
// system, took most of a check's time (under Wine, 0.9 s of the 1.1 s that
// a ten-minute game took). It is looked into once in CheckSteerInterval.
constexpr double CheckSteerInterval = 10.0;  // milliseconds

void SteerPlayback(AnswerTap& tap) {
  if (win32::ConsoleAskedToEnd()) tap.PlaybackKey(VK_ESCAPE);
  if (win32::WindowsUnseen()) {
    static double lastSteered = 0.0;
    const double now = win32::PerformanceCounterMilliseconds();
    if (now - lastSteered < CheckSteerInterval) return;
    lastSteered = now;
  }
  ::MSG system{};
  while (::PeekMessageA(&system, nullptr, 0, 0, PM_REMOVE) != 0) {
    switch (system.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Bit 30: the key was down already, a repeat.
        if ((system.lParam & (1L << 30)) == 0) tap.PlaybackKey(static_cast<UINT>(system.wParam));
        break;
      case WM_CLOSE:
        if (system.hwnd == nullptr || win32::WindowOf(system.hwnd) == nullptr) ::DispatchMessageA(&system);
        break;
      case WM_QUIT:
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
        break;
      default:
        ::DispatchMessageA(&system);
        break;
    }
  }
}

// How long a paused playback waits for the system's next message.
constexpr ::DWORD PausedWait = 100;

// A look into the queue while a recording plays back: the system's queue
// steers the playback, which waits while it is paused, and the recording
// answers.
BOOL PlayedLook(AnswerTap& tap, QueueLook look, platform::MSG* message) {
  SteerPlayback(tap);
  while (tap.PlaybackPaused()) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, PausedWait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    SteerPlayback(tap);
  }
  platform::MSG given{};
  const bool found = tap.GiveQueueLook(look, win32::WindowOf(win32::LiveWindow()), &given);
  if (found) *message = given;
  return found ? 1 : 0;
}

}  // namespace

BOOL PeekMessageA(platform::MSG* message, platform::HWND window, UINT first, UINT last, UINT removal) {
  if (message == nullptr) return 0;
  AnswerTap* tap = CurrentAnswerTap();
  if (tap != nullptr && tap->GivesAnswers()) return PlayedLook(*tap, QueueLook::Peek, message);
  ::MSG system{};
  ::HWND handle = win32::SystemWindow(window);
  BOOL waiting = ::PeekMessageA(&system, handle, first, last, removal);
  if (waiting == 0 && !ProgramActive()) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, InactiveWait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    waiting = ::PeekMessageA(&system, handle, first, last, removal);
  }
  if (waiting != 0) TellGame(system, message);
  if (tap != nullptr) tap->QueueLooked(QueueLook::Peek, waiting != 0 ? message : nullptr);
  return waiting;
}

BOOL GetMessageA(platform::MSG* message, platform::HWND window, UINT first, UINT last) {
  if (message == nullptr) return -1;
  AnswerTap* tap = CurrentAnswerTap();
  if (tap != nullptr && tap->GivesAnswers()) {
    // A recording always has the message that GetMessageA took; should it
    // not, the playback has ended and the quit message ends the loop.
    platform::MSG given{};
    given.message = WM_QUIT;
    PlayedLook(*tap, QueueLook::Get, &given);
    *message = given;
    return given.message == WM_QUIT ? 0 : 1;
  }
  ::MSG system{};
  const BOOL result = ::GetMessageA(&system, win32::SystemWindow(window), first, last);
  TellGame(system, message);
  if (tap != nullptr && result != -1) tap->QueueLooked(QueueLook::Get, message);
  return result;
}

BOOL TranslateMessage(const platform::MSG* message) {
  if (message == nullptr) return 0;
  const ::MSG system = SystemMessage(*message);
  return ::TranslateMessage(&system);
}

LRESULT DispatchMessageA(const platform::MSG* message) {
  if (message == nullptr) return 0;
  const ::MSG system = SystemMessage(*message);
  const win32::GameCall call;
  return ::DispatchMessageA(&system);
}

LRESULT SendMessageA(platform::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const win32::GameCall call;
  return ::SendMessageA(win32::SystemWindow(window), message, wParam, lParam);
}

LRESULT DefWindowProcA(platform::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const win32::GameCall call;
  return ::DefWindowProcA(win32::SystemWindow(window), message, wParam, lParam);
}

BOOL PostMessageA(platform::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ::HWND handle = win32::SystemWindow(window);
  return handle != nullptr ? ::PostMessageA(handle, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

}  // namespace platform
