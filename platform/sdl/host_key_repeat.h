// The host keyboard's repeat, which a held d-pad follows: on X11 the
// server's delay and rate (as `xset r rate` sets them), asked for at each
// press; with another video driver, or when the server cannot be asked, the
// usual ones.
#pragma once

#include "platform/pads/pad_keys.h"

namespace platform::sdl {

KeyRepeat HostKeyRepeat();

}  // namespace platform::sdl
