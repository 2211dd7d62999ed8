// Inside the hosted platform: the host's input as the windows' messages,
// and the program's activation (window_events.cpp).
#pragma once

#include "platform/hosted/host_device.h"

namespace platform::hosted {

// The program becomes active or inactive: the windows' procedures hear of it
// through WM_ACTIVATEAPP, once for each change. `sendNow` sends it straight
// to the procedures (as while a window is shown); otherwise it is sent from
// outside, and delivered at the end of the look into the queue that heard it.
void SetProgramActive(bool active, bool sendNow);
// Whether one of the program's windows is active, as the procedures heard.
bool ProgramActive();

// Turns one piece of the host's input into the messages it means and
// queues them.
void QueueMessagesForEvent(const HostEvent& event);

// Moves every piece of input that waits at the host into the message queue.
void QueueHostEvents();

}  // namespace platform::hosted
