// Inside the Windows back end: the system's requests to end the program, as
// the game's own close request.
#pragma once

namespace platform::win32 {

// From now on a console's Ctrl+C, Ctrl+Break or close reaches the window as
// WM_CLOSE; StartProcess calls it first.
void ListenForEndRequests();

}  // namespace platform::win32
