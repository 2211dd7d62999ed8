// A display object with no screen behind it: every surface, the flip chain's
// too, is a picture in memory with one exact colour per pixel, as the
// canvases keep it. The cooperative level and the display mode are only
// noted, a flip trades the chain's two pictures, and nothing reaches a
// screen or asks the system for one.
//
// For a recorded game checked where no display is: a back end whose own
// display is the system's puts this one in its place (ReplaceDirectDrawCreate),
// so that the check shows nothing, takes no screen and changes no mode, while
// the pictures that the game draws and reads are made as on the screen.
// Locked memory shows a surface as RGB565, the game's display mode.
#pragma once

#include "platform/direct_draw.h"

namespace platform {

// DirectDrawCreate's maker for the display in memory: only the default
// driver, with no outer object.
HRESULT CreateMemoryDirectDraw(GUID* driver, IDirectDraw** displayObject, void* outer);

}  // namespace platform
