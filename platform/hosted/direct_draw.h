// Inside the hosted platform: what the window's side asks of the display
// object (direct_draw.cpp).
#pragma once

namespace platform::hosted {

// The screen changed size: the display puts its picture in its new place.
// Called for the host's ScreenResized event, in play and in a playback.
void ScreenResized();

}  // namespace platform::hosted
