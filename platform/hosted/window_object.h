// Inside the hosted platform: the window object as it holds it, and the
// pieces of the window, its messages and its end requests that its files
// share. The window on the screen is the host device's; this one carries
// what Windows keeps of a window.
#pragma once

#include <vector>

#include "platform/hosted/host_device.h"
#include "platform/window.h"

namespace platform {

struct Window {
  hosted::HostWindowId hostWindow = 0;
  WNDPROC procedure = nullptr;
  // The class's cursor, shown by the default handling of WM_SETCURSOR.
  HCURSOR classCursor = nullptr;
  // Shown (and not hidden since), and shown and not painted since:
  // UpdateWindow sends WM_PAINT.
  bool shown = false;
  bool needsPaint = false;
  // Set by DestroyWindow: the object stays valid (a late message for it is
  // dropped), but it no longer has a window on the host.
  bool destroyed = false;
  // Between DestroyWindow's start and WM_DESTROY's end: a second call from
  // the procedure does nothing.
  bool destroying = false;
};

namespace hosted {

// A window that has been made and not yet ended.
inline bool IsLive(HWND window) { return window != nullptr && !window->destroyed; }

// The windows that have not ended, and the one behind a host window.
std::vector<HWND> LiveWindows();
HWND WindowForHost(HostWindowId hostWindow);

// The program becomes active or inactive: the windows' procedures hear of it
// through WM_ACTIVATEAPP, once for each change. `sendNow` sends it straight
// to the procedures (as while a window is shown); otherwise it is sent from
// outside, and delivered at the end of the look into the queue that heard it.
void SetProgramActive(bool active, bool sendNow);
// Whether one of the program's windows is active, as the procedures heard.
bool ProgramActive();

// Turns one piece of the host's input into the messages it means and
// queues them.
void QueueMessagesForEvent(const HostEvent& event);

// Moves every piece of input that waits at the host into the message queue.
void QueueHostEvents();

// Sends WM_CLOSE to every window if the end of the program was asked for
// since the last look, as a message sent from outside the thread: the
// message queue delivers it each time it is looked into, before anything
// that waits. A request that comes before any window waits for one.
void DeliverEndRequests();

// A message stamped with the time and the pointer's place, as queued ones are.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues the input message that an event makes, at the end of the input;
// an auto-repeat's key-down is counted in the same key's waiting key-down
// instead, if that is the last key report waiting.
void QueueMessage(const MSG& message);

// A message sent to the program from outside its thread, as the system sends
// the activation: DeliverSentMessages hands it to the window's procedure
// during the look into the queue, before any posted message or input.
void SendFromOutside(const MSG& message);
void DeliverSentMessages();

// Queues the cursor message of a pointer move, or merges it into the pointer
// move that already waits, which keeps its place and becomes the newer one.
void QueuePointerMove(const MSG& message);

// The pointer's last place and the modifiers of the last key, as the host
// reported them: for the messages' stamps and for TranslateMessage.
struct InputState {
  int pointerX = 0;
  int pointerY = 0;
  bool shift = false;
  bool capsLock = false;
};
InputState& CurrentInput();

}  // namespace hosted
}  // namespace platform
