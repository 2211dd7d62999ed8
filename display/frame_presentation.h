// Putting one frame on the screen.
#pragma once

// Opens the canvases, runs the frame update, copies field and status bar into
// the back buffer and flips it.
void RunFrame();
