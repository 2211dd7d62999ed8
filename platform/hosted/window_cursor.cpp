// The mouse pointer over the program's window. The game has no use for the
// mouse and hides the pointer whenever the window asks which cursor to show.
#include "platform/hosted/window_class.h"
#include "platform/hosted/window_object.h"

namespace platform {

// The host shows one pointer for the whole program, so a null cursor hides
// it and the arrow shows it.
HCURSOR SetCursor(HCURSOR cursor) {
  static HCURSOR current = ArrowCursor();
  HCURSOR previous = current;
  current = cursor;
  hosted::Device().ShowPointer(cursor != nullptr);
  return previous;
}

}  // namespace platform
