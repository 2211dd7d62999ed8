// Putting one frame on the screen.
#pragma once

#include "platform/canvas.h"

// One frame's drawing on the field canvas and the status canvas: the game's
// UpdateFrame, or a test's own.
using FrameUpdate = void (*)(platform::HDC fieldCanvas, platform::HDC statusCanvas);

// Opens the canvases, runs the frame update on them, closes them, copies
// field and status bar into the back buffer and flips it. The message loop
// hands in the game's update.
void RunFrame(FrameUpdate update);
