// Inside the hosted platform: the window object as it holds it, and the
// windows that live (window_create.cpp). The window on the screen is the
// host device's; this one carries what Windows keeps of a window. The
// message queue's inner side is message_queue.h, the host's input as
// messages window_events.h, the end requests end_requests.h.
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

}  // namespace hosted
}  // namespace platform
