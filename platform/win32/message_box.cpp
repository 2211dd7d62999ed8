// The message box: the one way the game tells the player why it cannot go
// on. The same text goes to standard error, so that a run without a screen
// still explains itself. A game that has had to show it was not played: its
// end is a failure's.
#include "platform/exit_code.h"
#include "platform/win32/window_object.h"

namespace platform {

namespace {

MessageBoxHandler replacementHandler = nullptr;

}  // namespace

int MessageBoxA(platform::HWND window, const char* text, const char* caption, UINT type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  TellTheEndIsAFailure();
  WriteErrorLine("%s: %s", caption, text);
  if (replacementHandler != nullptr) return replacementHandler(window, text, caption, type);
  return ::MessageBoxA(win32::SystemWindow(window), text, caption, type);
}

void ReplaceMessageBox(MessageBoxHandler handler) { replacementHandler = handler; }

}  // namespace platform
