// The system's requests to end the program arrive as a close request sent
// to the window, as the session's end does on Windows: it reaches the
// window's procedure at the next look into the message queue, ahead of every
// message that waits there, however many keys do. The orderly end runs
// (WM_CLOSE, WM_DESTROY, the display's release, exit code 0), in every
// state. The host device hears the requests (a signal, a page closing) and
// hands them over from whatever thread it hears them on.
#include "platform/hosted/end_requests.h"

#include <atomic>

#include "platform/answer_tap.h"
#include "platform/hosted/window_object.h"

namespace platform::hosted {

namespace {

// A close request that no window has been sent yet.
std::atomic<bool> closePending{false};
std::atomic<bool> endRequested{false};

}  // namespace

void RequestEnd() {
  endRequested.store(true);
  closePending.store(true);
}

bool EndIsRequested() { return endRequested.load(); }

void DeliverEndRequests() {
  if (!closePending.load()) return;
  const std::vector<HWND> windows = LiveWindows();
  // A request that comes before the window is kept for it.
  if (windows.empty() || !closePending.exchange(false)) return;
  for (HWND window : windows) {
    if (AnswerTap* tap = CurrentAnswerTap()) tap->MessageSent(window, WM_CLOSE, 0, 0);
    SendMessageA(window, WM_CLOSE, 0, 0);
  }
}

}  // namespace platform::hosted
