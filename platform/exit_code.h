// How the game's end is told to whoever started it (a shell, a launcher, a
// package's test): exit code 0 when the player ended the game (Escape, F12,
// the window closed) or the system asked it to end, 1 when it could not be
// played or was cut off by a failure. The game's own code returns 0 on every
// end; the failures are seen here, in the platform, where they happen: the
// window that could not be made, the message box that tells the player why
// the game cannot go on, the display server gone or refusing a request.
#pragma once

namespace platform {

// Called by the platform's parts where they see the game fail, from any
// thread; what the game does next is unchanged.
void TellTheEndIsAFailure();

// Whether a failure has been told since the process started.
bool TheEndIsAFailure();

}  // namespace platform
