// A window of a class of the test's own, on every back end: the class is
// registered with the test's window procedure the first time it is named.
#pragma once

#include "platform/window.h"

namespace testing_support {

// A hidden WS_POPUP window titled `title` at the top left, whose class
// `className` has `procedure` and the arrow cursor; null when it cannot be
// made. A class keeps the procedure it was first registered with.
platform::HWND MakeTestWindow(const char* className, platform::WNDPROC procedure, const char* title,
                              platform::DWORD extendedStyle = 0, int width = 64, int height = 48);

}  // namespace testing_support
