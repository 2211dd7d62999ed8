// A host device with no screen and no input, for a recorded game checked
// where no display is: the hosted display keeps every picture in memory as
// it always does, the pictures go nowhere, and the flip chain is never
// still drawing for long, so that the game runs as fast as it can.
#pragma once

#include "platform/hosted/host_device.h"

namespace platform::hosted {

// The one headless device of the process.
HostDevice& HeadlessDevice();

}  // namespace platform::hosted
