// The window procedure: the keys' actions, the hidden pointer, whether the
// program is active, and the display's release when the window ends.
#include "app/application.h"
#include "display/display_setup.h"
#include "game/key_actions.h"

using namespace platform;

namespace {

// The window's end: the display goes, and with it every further frame; the
// loop then takes the quit message.
void WindowEnds(HWND, WPARAM, LPARAM) {
  ReleaseDisplay();
  AppActive = 0;
  PostQuitMessage(0);
}

void ActivationChanges(HWND, WPARAM wParam, LPARAM) { AppActive = static_cast<std::int32_t>(wParam); }

// The pointer is never shown over the game.
void PointerAsksForCursor(HWND, WPARAM, LPARAM) { SetCursor(nullptr); }

// Only the key's code counts: an auto-repeat acts as a new press, and Shift
// or Caps Lock change nothing. Escape and F12 ask the window to close, which
// ends the program on a later pass of the loop.
void KeyGoesDown(HWND window, WPARAM wParam, LPARAM) {
  const KeyAction action = KeyActionFor(static_cast<std::uint32_t>(wParam));
  if (action == KeyAction::Close) {
    PostMessageA(window, WM_CLOSE, 0, 0);
  } else {
    PerformKeyAction(action);
  }
}

struct MessageHandling {
  UINT message;
  void (*action)(HWND window, WPARAM wParam, LPARAM lParam);
  bool defaultHandling;  // false: the message's result is 1, without it
};

constexpr MessageHandling MessageHandlings[] = {
    {WM_DESTROY, WindowEnds, true},
    {WM_ACTIVATEAPP, ActivationChanges, true},
    {WM_SETCURSOR, PointerAsksForCursor, false},
    {WM_KEYDOWN, KeyGoesDown, true},
};

}  // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (const MessageHandling& handling : MessageHandlings) {
    if (handling.message != message) continue;
    handling.action(window, wParam, lParam);
    if (!handling.defaultHandling) return 1;
    break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
