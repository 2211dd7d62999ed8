// Inside the hosted platform: the host's requests to end the program, as
// the windows' close requests (end_requests.cpp).
#pragma once

namespace platform::hosted {

// Sends WM_CLOSE to every window if the end of the program was asked for
// since the last look, as a message sent from outside the thread: the
// message queue delivers it each time it is looked into, before anything
// that waits. A request that comes before any window waits for one.
void DeliverEndRequests();

}  // namespace platform::hosted
