// Taking the screen at start-up and giving it back at the end.
#pragma once

#include "platform/window.h"

// Takes the screen on the window and makes the surfaces: 1 for success, 0
// after the failure has been shown and the window destroyed.
int SetUpDisplay(platform::HWND window);

// Gives back the display object and its surfaces; safe in every state.
void ReleaseDisplay();
