// The system's requests to end the program. A request to close the window
// (the system's close key combination, a shutdown, a task manager's end)
// reaches the window procedure as WM_CLOSE without help; a console's
// Ctrl+C or Ctrl+Break, where the game was started from one, becomes the
// same close request, so that the game ends the way Escape ends it, and a
// playback ends as Escape ends it.
#include "platform/win32/end_requests.h"

#include <atomic>

#include "platform/win32/multimedia_timer.h"
#include "platform/win32/window_object.h"

namespace platform {

namespace {

std::atomic<bool> consoleAsked{false};

::BOOL WINAPI ConsoleAsksToEnd(::DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  ::HWND window = win32::LiveWindow();
  // Before there is a window, the system's own handling ends the process,
  // past the exit handlers: the timer period goes back here.
  if (window == nullptr) {
    win32::GiveBackFineTimerPeriod();
    return FALSE;
  }
  consoleAsked.store(true);
  ::PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

namespace win32 {

void ListenForEndRequests() { ::SetConsoleCtrlHandler(ConsoleAsksToEnd, TRUE); }

bool ConsoleAskedToEnd() { return consoleAsked.exchange(false); }

}  // namespace win32

}  // namespace platform
