// The debugger's output: one line of text for whoever watches the program.
// The display set-up writes one when a bitmap copy gets no memory context.
#pragma once

#include "platform/windows_types.h"

namespace platform {

// Called by the display set-up; a null text writes nothing.
void OutputDebugStringA(LPCSTR text);

}  // namespace platform
