// A window whose procedure writes down every message it is given before
// handing it on to DefWindowProcA: the hosted platform's tests, on the
// scripted device and on SDL's, see by it what reached the window and in
// which order.
#pragma once

#include <vector>

#include "platform/hosted/window_object.h"
#include "tests/support/test_window.h"

namespace hosted_testing {

struct Received {
  platform::HWND window;
  platform::UINT message;
  platform::WPARAM wParam;
  // Whether the device's window still stood when the message came.
  bool hostWindowAlive;
};

// What the recording windows were given, oldest first; a test clears it.
inline std::vector<Received>& Recorded() {
  static std::vector<Received> received;
  return received;
}

inline platform::LRESULT RecordingProcedure(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam) {
  Recorded().push_back({window, message, wParam, window->hostWindow != 0});
  return platform::DefWindowProcA(window, message, wParam, lParam);
}

// The messages alone, in the order they came.
inline std::vector<platform::UINT> RecordedMessages() {
  std::vector<platform::UINT> messages;
  for (const Received& received : Recorded()) messages.push_back(received.message);
  return messages;
}

// A window titled "test" that records its messages.
inline platform::HWND MakeRecordingWindow(platform::DWORD extendedStyle = platform::WS_EX_TOPMOST) {
  return testing_support::MakeTestWindow("Recorder", RecordingProcedure, "test", extendedStyle);
}

}  // namespace hosted_testing
