// Windows sends the activation's change: when another program's window
// takes over, the game's window procedure hears WM_ACTIVATEAPP at the
// game's next look into its queue, ahead of the keys and the posted
// messages that wait there, and not after them in a pass of its own. The
// hosted platform delivers it the same way (platform/hosted/window_events.cpp
// sends it); here the real system's order is the reference.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/win32/performance_counter.h"
#include "platform/win32/windows_bridge.h"

namespace {

double Now() { return platform::win32::PerformanceCounterMilliseconds(); }

// What the game's window procedure heard, in order: the activation, the
// keys and the posted message.
struct Heard {
  ::UINT message;
  ::WPARAM wParam;
};
std::vector<Heard> heard;

::LRESULT CALLBACK Record(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  if (message == WM_ACTIVATEAPP || message == WM_KEYDOWN || message == WM_USER) heard.push_back({message, wParam});
  return ::DefWindowProcA(window, message, wParam, lParam);
}

// Another program's window, on a thread of its own (the system tells the
// activation's change to every thread that loses or gains it): shown and
// brought to the front, then it keeps its queue going until it is told to
// end.
struct Other {
  ::HANDLE inFront = nullptr;
  ::HWND window = nullptr;
};

::DWORD WINAPI RunOther(::LPVOID argument) {
  Other* other = static_cast<Other*>(argument);
  other->window = ::CreateWindowExA(0, "ActivationOrderOther", "another program", WS_POPUP, 0, 0, 200, 200, nullptr,
                                    nullptr, nullptr, nullptr);
  if (other->window != nullptr) {
    ::ShowWindow(other->window, SW_SHOW);
    ::SetForegroundWindow(other->window);
  }
  ::SetEvent(other->inFront);
  ::MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
  if (other->window != nullptr) ::DestroyWindow(other->window);
  return 0;
}

void Press(::WORD key) {
  ::INPUT input[2] = {};
  input[0].type = INPUT_KEYBOARD;
  input[0].ki.wVk = key;
  input[1] = input[0];
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(::SendInput(2, input, sizeof(::INPUT)), 2u);
}

// Takes each message as the game's loop does, until `done` or the deadline.
template <typename Done>
bool LookUntil(Done done, double milliseconds) {
  const double deadline = Now() + milliseconds;
  while (!done()) {
    if (Now() > deadline) return false;
    platform::MSG message;
    if (platform::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != 0 &&
        platform::GetMessageA(&message, nullptr, 0, 0) > 0) {
      platform::TranslateMessage(&message);
      platform::DispatchMessageA(&message);
    }
  }
  return true;
}

// Takes each message as the game's loop does, for a while.
void LookFor(double milliseconds) {
  LookUntil([] { return false; }, milliseconds);
}

TEST(ActivationOrder, TheFocusLossComesAheadOfTheKeysThatWait) {
  ::WNDCLASSA gameClass{};
  gameClass.lpfnWndProc = Record;
  gameClass.lpszClassName = "ActivationOrderGame";
  ASSERT_NE(::RegisterClassA(&gameClass), 0);
  ::WNDCLASSA otherClass{};
  otherClass.lpfnWndProc = ::DefWindowProcA;
  otherClass.lpszClassName = "ActivationOrderOther";
  ASSERT_NE(::RegisterClassA(&otherClass), 0);

  ::HWND game = ::CreateWindowExA(WS_EX_TOPMOST, "ActivationOrderGame", "game", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
  ASSERT_NE(game, nullptr);
  ::ShowWindow(game, SW_SHOW);
  ::SetForegroundWindow(game);
  ASSERT_TRUE(LookUntil([&] { return ::GetForegroundWindow() == game && ::GetFocus() == game; }, 20000))
      << "the game's window never became the active one";
  LookFor(100);  // what the activation brought is taken
  heard.clear();

  // Right and Up wait in the queue, with a posted message, while the game
  // is inside a frame and does not look.
  Press(VK_RIGHT);
  Press(VK_UP);
  ASSERT_NE(::PostMessageA(game, WM_USER, 7, 0), 0);
  const double keysBy = Now() + 20000;
  while ((HIWORD(::GetQueueStatus(QS_KEY)) & QS_KEY) == 0) {
    ASSERT_LT(Now(), keysBy) << "the keys never reached the game's queue";
    ::Sleep(1);
  }

  // Another program's window comes to the front meanwhile.
  Other other;
  other.inFront = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(other.inFront, nullptr);
  ::DWORD otherThread = 0;
  ::HANDLE thread = ::CreateThread(nullptr, 0, RunOther, &other, 0, &otherThread);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(::WaitForSingleObject(other.inFront, 20000), WAIT_OBJECT_0) << "the other window never came up";
  EXPECT_NE(other.window, nullptr);
  EXPECT_EQ(::GetForegroundWindow(), other.window) << "the other window did not come to the front";
  ASSERT_TRUE(heard.empty()) << "the game heard something before it looked";

  // The game's next look: the activation's change reaches the procedure
  // inside it, before the look answers with the first message that waits.
  platform::MSG first;
  const BOOL waiting = platform::PeekMessageA(&first, nullptr, 0, 0, PM_NOREMOVE);
  ASSERT_FALSE(heard.empty()) << "the focus loss did not come with the first look";
  EXPECT_EQ(heard[0].message, static_cast<::UINT>(WM_ACTIVATEAPP));
  EXPECT_EQ(heard[0].wParam, 0u);
  for (const Heard& each : heard) EXPECT_NE(each.message, static_cast<::UINT>(WM_KEYDOWN)) << "a key came first";

  // What became of the messages that waited: the posted one stays; the
  // keys, which the system had given the game's window before the change,
  // are told.
  LookFor(300);
  int keys = 0;
  bool posted = false;
  for (const Heard& each : heard) {
    if (each.message == WM_KEYDOWN) ++keys;
    if (each.message == WM_USER) posted = true;
  }
  EXPECT_TRUE(posted) << "the posted message was lost";
  std::printf(
      "first look: %s the first message waiting; after the focus loss the game's window got %d of the 2 "
      "keys\n",
      waiting != 0 ? "with" : "without", keys);

  ::PostThreadMessageA(otherThread, WM_QUIT, 0, 0);
  ::WaitForSingleObject(thread, 20000);
  ::CloseHandle(thread);
  ::CloseHandle(other.inFront);
  ::DestroyWindow(game);
}

}  // namespace
