// The window procedure: the keys' actions, the hidden pointer, whether the
// program is active, and the display's release when the window ends.
#include "app/application.h"
#include "display/display_setup.h"
#include "game/key_actions.h"

using namespace platform;

namespace {

// Only the key's code counts: an auto-repeat acts as a new press, and Shift
// or Caps Lock change nothing. Escape and F12 ask the window to close, which
// ends the program on a later pass of the loop.
void KeyGoesDown(HWND window, WPARAM wParam) {
  const KeyAction action = KeyActionFor(static_cast<std::uint32_t>(wParam));
  if (action == KeyAction::Close) {
    PostMessageA(window, WM_CLOSE, 0, 0);
  } else {
    PerformKeyAction(action);
  }
}

}  // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message but the pointer's goes on to the default handling after
  // its action.
  switch (message) {
    case WM_DESTROY:
      // The window's end: the display goes, and with it every further frame;
      // the loop then takes the quit message.
      ReleaseDisplay();
      AppActive = 0;
      PostQuitMessage(0);
      break;
    case WM_ACTIVATEAPP:
      AppActive = static_cast<std::int32_t>(wParam);
      break;
    case WM_SETCURSOR:
      // The pointer is never shown over the game; the default handling would
      // show the class's arrow again.
      SetCursor(nullptr);
      return 1;
    case WM_KEYDOWN:
      KeyGoesDown(window, wParam);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
