// The window: made, shown and ended by the system; the game knows it by the
// back end's object, which lives from the window's first message to its
// last.
#include <atomic>
#include <memory>
#include <new>
#include <unordered_set>

#include "platform/answer_tap.h"
#include "platform/exit_code.h"
#include "platform/win32/window_object.h"

namespace platform {

namespace {

std::atomic<::HWND> liveWindow{nullptr};
// The game's windows that have not yet had their last message.
std::unordered_set<platform::HWND> liveWindows;

int gameCalls = 0;

bool windowsUnseen = false;

// Who answers a message that the system hands the window. While a recording
// is made the system's own messages are noted as they are handed on; while
// one plays back they are the recording's to give, and the system's go to
// the default handling only, but for a request to close, which ends the
// playback as Escape does and closes nothing.
enum class Hearer { Game, Default, Nobody };

Hearer WhoHears(platform::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  if (win32::GameCall::Inside()) return Hearer::Game;
  AnswerTap* tap = CurrentAnswerTap();
  if (tap == nullptr) return Hearer::Game;
  if (!tap->GivesAnswers()) {
    tap->MessageSent(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    return Hearer::Game;
  }
  if (message != WM_CLOSE) return Hearer::Default;
  tap->PlaybackKey(VK_ESCAPE);
  return Hearer::Nobody;
}

}  // namespace

namespace win32 {

void KeepWindowsUnseen() { windowsUnseen = true; }
bool WindowsUnseen() { return windowsUnseen; }

GameCall::GameCall() { ++gameCalls; }
GameCall::~GameCall() { --gameCalls; }
bool GameCall::Inside() { return gameCalls > 0; }

::HWND LiveWindow() { return liveWindow.load(); }

platform::HWND WindowOf(::HWND handle) {
  // Only a window of the game's classes carries the game's object; the
  // system's own windows keep their own data in the same place.
  if (handle == nullptr || ProcedureOf(handle) == nullptr) return nullptr;
  auto* window = reinterpret_cast<platform::Window*>(::GetWindowLongPtrA(handle, GWLP_USERDATA));
  if (window != nullptr) return window;
  window = new (std::nothrow) platform::Window{handle};
  if (window == nullptr) return nullptr;
  try {
    liveWindows.insert(window);
  } catch (const std::bad_alloc&) {
    delete window;
    return nullptr;
  }
  ::SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  return window;
}

::HWND SystemWindow(platform::HWND window) { return window != nullptr ? window->handle : nullptr; }

::LRESULT CALLBACK SystemWindowProc(::HWND handle, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  platform::HWND window = WindowOf(handle);
  const platform::WNDPROC procedure = ProcedureOf(handle);
  // The making of the window is the system's: the game's procedure, which
  // knows WM_CREATE as the first message, could end it before that by
  // answering the earlier WM_NCCREATE with 0.
  const Hearer hearer = window != nullptr && procedure != nullptr && message != WM_NCCREATE
                            ? WhoHears(window, message, wParam, lParam)
                            : Hearer::Default;
  ::LRESULT result = 0;
  switch (hearer) {
    case Hearer::Game:
      result = procedure(window, message, wParam, lParam);
      break;
    case Hearer::Default:
      result = ::DefWindowProcA(handle, message, wParam, lParam);
      break;
    case Hearer::Nobody:
      break;
  }
  // The window's last message: its object goes with it.
  if (message == WM_NCDESTROY && window != nullptr) {
    ::HWND expected = handle;
    liveWindow.compare_exchange_strong(expected, nullptr);
    ::SetWindowLongPtrA(handle, GWLP_USERDATA, 0);
    liveWindows.erase(window);
    delete window;
  }
  return result;
}

}  // namespace win32

int GetSystemMetrics(int index) {
  AnswerTap* tap = CurrentAnswerTap();
  // A playback's screen is the recorded one: the system is not asked.
  if (tap != nullptr && tap->GivesAnswers()) return tap->ScreenMetric(index, 0);
  const int value = ::GetSystemMetrics(index);
  return tap != nullptr ? tap->ScreenMetric(index, value) : value;
}

platform::HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                               int height, platform::HWND parent, platform::HMENU menu, platform::HINSTANCE instance,
                               LPVOID creationData) {
  // A window without a module is the program's own, as its classes are.
  ::HINSTANCE module = instance != nullptr ? win32::SystemModule(instance) : ::GetModuleHandleA(nullptr);
  ::HWND parentHandle = win32::SystemWindow(parent);
  if (windowsUnseen) {
    // A message-only window has its messages and no place on any screen.
    // (The system's HWND_MESSAGE, which names its handle type, the game's
    // in this namespace.)
    parentHandle = reinterpret_cast<::HWND>(static_cast<::LONG_PTR>(-3));
    style &= ~static_cast<DWORD>(WS_VISIBLE);
  }
  const win32::GameCall call;
  ::HWND handle = ::CreateWindowExA(exStyle, className, title, style, x, y, width, height, parentHandle,
                                    static_cast<::HMENU>(menu), module, creationData);
  if (handle == nullptr) {
    // Without its window the game cannot be played.
    TellTheEndIsAFailure();
    return nullptr;
  }
  liveWindow.store(handle);
  platform::HWND made = win32::WindowOf(handle);
  if (AnswerTap* tap = CurrentAnswerTap()) tap->WindowMade(made);
  return made;
}

BOOL ShowWindow(platform::HWND window, int showCommand) {
  ::HWND handle = win32::SystemWindow(window);
  if (handle == nullptr) return 0;
  // The activation that showing the window brings comes again by itself, as
  // it does on every host.
  const win32::GameCall call;
  if (windowsUnseen) {
    // Shown, the window would have been activated, which is what the game
    // waits for before its first frame: the program hears of it as it would
    // then, and the window stays where nothing shows it.
    if (showCommand != SW_HIDE) {
      ::SendMessageA(handle, WM_ACTIVATEAPP, TRUE, static_cast<::LPARAM>(::GetCurrentThreadId()));
    }
    return 0;
  }
  const BOOL wasVisible = ::ShowWindow(handle, showCommand);
  // A shown game window takes the keyboard: without a window manager to
  // give it, the keys would go nowhere.
  if (::IsWindowVisible(handle)) ::SetFocus(handle);
  return wasVisible;
}

BOOL IsWindow(platform::HWND window) { return liveWindows.count(window) != 0 ? 1 : 0; }

BOOL UpdateWindow(platform::HWND window) {
  const win32::GameCall call;
  return ::UpdateWindow(win32::SystemWindow(window));
}

BOOL DestroyWindow(platform::HWND window) {
  ::HWND handle = win32::SystemWindow(window);
  const win32::GameCall call;
  return handle != nullptr ? ::DestroyWindow(handle) : 0;
}

}  // namespace platform
