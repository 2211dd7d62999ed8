// The message box: the one way the game tells the player why it cannot go on.
// It is modal and sits above the full-screen window; the same text goes to
// standard error so that a run without a screen still explains itself. The
// system's request to end the program closes the box as OK would.
#include <SDL.h>

#include "platform/error_line.h"
#include "platform/sdl/window_object.h"

namespace platform {

namespace {

MessageBoxHandler replacementHandler = nullptr;

int ShowSdlMessageBox(HWND window, const char* text, const char* caption, UINT /*type*/) {
  SDL_Window* parent = window != nullptr ? window->sdlWindow : nullptr;
  // A full-screen, always-on-top window would hide the box: let it go to the
  // back while the player reads the message.
  if (parent != nullptr) SDL_SetWindowAlwaysOnTop(parent, SDL_FALSE);
  MessageBoxOpens();
  const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, parent);
  MessageBoxCloses();
  // A box closed by the end request reports a failure, but none happened.
  if (shown != 0 && !EndIsRequested()) WriteErrorLine("the message box could not be shown: %s", SDL_GetError());
  if (parent != nullptr) SDL_SetWindowAlwaysOnTop(parent, SDL_TRUE);
  return 1;  // IDOK: the box has one button only
}

}  // namespace

int MessageBoxA(HWND window, const char* text, const char* caption, UINT type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  WriteErrorLine("%s: %s", caption, text);
  if (replacementHandler != nullptr) return replacementHandler(window, text, caption, type);
  // Once the program is to end, no box waits for the player.
  if (EndIsRequested()) return 1;
  return ShowSdlMessageBox(window, text, caption, type);
}

void ReplaceMessageBox(MessageBoxHandler handler) { replacementHandler = handler; }

}  // namespace platform
