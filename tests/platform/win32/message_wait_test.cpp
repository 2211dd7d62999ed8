// An empty look into the message queue while none of the program's windows
// is active waits a while for a message before it answers that nothing
// waits, so that the inactive game's loop sleeps; while the program is
// active, the look answers at once.
#include <gtest/gtest.h>

#include "platform/win32/performance_counter.h"
#include "platform/win32/windows_bridge.h"

namespace {

double Now() { return platform::win32::PerformanceCounterMilliseconds(); }

// Looks, each message taken as the game takes it, until `milliseconds` have
// passed; how many looks there were.
int Looks(double milliseconds) {
  int looks = 0;
  const double start = Now();
  while (Now() - start < milliseconds) {
    platform::MSG message;
    if (platform::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) platform::DispatchMessageA(&message);
    ++looks;
  }
  return looks;
}

TEST(MessageWait, AnEmptyLookWaitsWhileTheProgramIsInactiveOnly) {
  // No window of the program's yet: none of them is active.
  platform::MSG message;
  double start = Now();
  EXPECT_EQ(platform::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_GE(Now() - start, 20.0) << "the look did not wait";

  ::WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ::DefWindowProcA;
  windowClass.lpszClassName = "MessageWaitTest";
  ASSERT_NE(::RegisterClassA(&windowClass), 0);
  ::HWND window = ::CreateWindowExA(WS_EX_TOPMOST, "MessageWaitTest", "message wait", WS_POPUP, 0, 0, 640, 480, nullptr,
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // A message that is there already is answered at once, waiting or not.
  ASSERT_NE(::PostMessageA(window, WM_USER, 7, 0), 0);
  ASSERT_NE(platform::PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE), 0);
  EXPECT_EQ(message.wParam, 7u);

  // Shown, the window becomes the active one; from then on the looks never
  // wait: a second holds far more of them than the 20 that looks that wait
  // make (each look is a few calls to Wine's server, slower on a loaded
  // machine, so the bound leaves room).
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  const double deadline = Now() + 20000;
  while (::GetForegroundWindow() != window && Now() < deadline) Looks(10);
  ASSERT_EQ(::GetForegroundWindow(), window) << "the window never became the active one";
  EXPECT_GT(Looks(1000), 60);
  ::DestroyWindow(window);
}

}  // namespace
