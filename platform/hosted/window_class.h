// Inside the hosted platform: the window classes as registered, for the
// window's creation to find.
#pragma once

#include <string>

#include "platform/window.h"

namespace platform {

struct RegisteredClass {
  std::string name;
  WNDPROC procedure = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
};

// The host shows one pointer shape of its own, the arrow.
struct Cursor {};

// The system's arrow, the one cursor there is.
HCURSOR ArrowCursor();

// The class registered under `name` (letter case aside), or null.
const RegisteredClass* FindWindowClass(LPCSTR name);

}  // namespace platform
