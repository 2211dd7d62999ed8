// The display object that a recording session puts in front of the real
// one: every call of the display and of its surfaces passes through the
// session (noted while recording, answered while playing), each canvas the
// game has finished with is digested, and each flip that shows a frame
// ends the frame.
#pragma once

#include "platform/direct_draw.h"

namespace platform::replay {

class SessionTap;

// The object in front of `real`, which it owns from then on.
IDirectDraw* WrapDisplay(SessionTap& session, IDirectDraw* real);

}  // namespace platform::replay
