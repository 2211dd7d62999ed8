// The message box: the one way the game tells the player why it cannot go on.
// It is modal and sits above the full-screen window; the same text goes to
// standard error so that a run without a screen still explains itself. The
// system's request to end the program closes the box as OK would. A game that
// has had to show it was not played: its end is a failure's.
#include "platform/error_line.h"
#include "platform/exit_code.h"
#include "platform/hosted/window_object.h"

namespace platform {

namespace {

MessageBoxHandler replacementHandler = nullptr;

}  // namespace

int MessageBoxA(HWND window, const char* text, const char* caption, UINT type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  TellTheEndIsAFailure();
  WriteErrorLine("%s: %s", caption, text);
  if (replacementHandler != nullptr) return replacementHandler(window, text, caption, type);
  // Once the program is to end, no box waits for the player.
  if (hosted::EndIsRequested()) return 1;
  hosted::Device().MessageBox(hosted::IsLive(window) ? window->hostWindow : 0, text, caption);
  return 1;  // IDOK: the box has one button only
}

void ReplaceMessageBox(MessageBoxHandler handler) { replacementHandler = handler; }

}  // namespace platform
