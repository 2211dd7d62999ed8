// Inside the window stand-in: the window classes as registered, for the
// window's creation to find.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/window.h"

namespace platform {

struct RegisteredClass {
  std::string name;
  WNDPROC procedure = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
};

struct Cursor {
  SDL_SystemCursor shape;
};

// The system's arrow, the one cursor there is.
HCURSOR ArrowCursor();

// The class registered under `name` (letter case aside), or null.
const RegisteredClass* FindWindowClass(LPCSTR name);

}  // namespace platform
