// The page's events (platform/web/browser.h) as the hosted platform's.
#pragma once

#include "platform/hosted/host_device.h"
#include "platform/web/browser.h"

namespace platform::web {

// Fills `event` with what the page heard, for `window`; false for an event
// that means nothing to the game (a key the platform has no code for). A
// request to end (the page being left) is passed on to the hosted platform
// as the system's end request, and is no event either. Called by the
// device's NextEvent for each event it takes.
bool HostEventFor(const BrowserEvent& heard, hosted::HostWindowId window, hosted::HostEvent* event);

}  // namespace platform::web
