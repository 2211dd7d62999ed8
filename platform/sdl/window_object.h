// Inside the platform: the window object as the SDL back end holds it, and
// the pieces of the window stand-in that its files share. The display takes
// its picture to this window's SDL window.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/window.h"

namespace platform {

struct Window {
  SDL_Window* sdlWindow = nullptr;
  WNDPROC procedure = nullptr;
  // The class's cursor, shown by the default handling of WM_SETCURSOR.
  HCURSOR classCursor = nullptr;
  // Shown and not painted since: UpdateWindow sends WM_PAINT.
  bool needsPaint = false;
  // Set by DestroyWindow: the object stays valid (a late message for it is
  // dropped), but it no longer has an SDL window.
  bool destroyed = false;
  // Between DestroyWindow's start and WM_DESTROY's end: a second call from
  // the procedure does nothing.
  bool destroying = false;
};

// A window that has been made and not yet ended.
inline bool IsLive(HWND window) { return window != nullptr && !window->destroyed; }

// Starts SDL's video the first time it is asked for and reports whether it
// runs; the display and the window both need it, whichever comes first.
bool EnsureSdlVideo();

// The windows that have not ended, and the one behind an SDL window id.
std::vector<HWND> LiveWindows();
HWND WindowForSdlId(Uint32 sdlWindowId);

// Makes the program's full-screen windows follow the desktop's size from
// now on (window_desktop.cpp); asked for whenever SDL has made a window,
// the window's own or one made anew for its renderer.
void FollowTheDesktop(SDL_Window* sdlWindow);

// A raw event of the window system, looked at for a change of the desktop's
// size.
void DesktopEvent(const SDL_SysWMmsg* message);

// The program becomes active or inactive: the windows' procedures hear of it
// through WM_ACTIVATEAPP, once for each change. `sendNow` sends it straight
// to the procedures (as while a window is shown); otherwise it is queued.
void SetProgramActive(bool active, bool sendNow);

// The virtual-key code of a key, 0 for a key the platform does not name.
// Letters follow the keyboard layout; every other key its place, and the
// keypad's digits NumLock's state.
UINT VirtualKeyFor(const SDL_Keysym& key);

// The character that a key types with the given Shift and Caps Lock state,
// 0 for a key that types none.
char CharacterForKey(UINT virtualKey, bool shift, bool capsLock);

// Moves every waiting SDL event into the message queue as a window message.
void QueueSdlEvents();

// Sends WM_CLOSE to every window if the end of the program was asked for
// since the last look, as a message sent from outside the thread: the
// message queue delivers it each time it is looked into, before anything
// that waits. A request that comes before any window waits for one.
void DeliverEndRequests();

// Whether the end of the program has been asked for, ever: a message box is
// then no longer shown, and one that is up has been closed.
bool EndIsRequested();

// The message box's start and end: an end request in between closes it.
void MessageBoxOpens();
void MessageBoxCloses();

// Turns one SDL event into the messages it means and queues them.
void QueueMessagesForEvent(const SDL_Event& event);

// A message stamped with the time and the pointer's place, as queued ones are.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues the input message that an event makes, at the end of the input;
// an auto-repeat's key-down is counted in the same key's waiting key-down
// instead, if that is the last key report waiting.
void QueueMessage(const MSG& message);

// Queues the cursor message of a pointer move, or merges it into the pointer
// move that already waits, which keeps its place and becomes the newer one.
void QueuePointerMove(const MSG& message);

}  // namespace platform
