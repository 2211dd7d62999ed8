// Inside the SDL device: SDL's video, started once for the display and the
// window (video.cpp).
#pragma once

namespace platform::sdl {

// Starts SDL's video the first time it is asked for and reports whether it
// runs; the display and the window both need it, whichever comes first.
bool EnsureSdlVideo();

}  // namespace platform::sdl
