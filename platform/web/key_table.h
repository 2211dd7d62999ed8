// Keys as the browser names them (KeyboardEvent.code, the key's place on the
// keyboard) turned into the platform's virtual-key codes.
#pragma once

#include <string_view>

#include "platform/windows_types.h"

namespace platform::web {

// The virtual-key code of the key at `code`, 0 for a key the game's platform
// does not name. `numLock` is NumLock's state: without it the keypad's digits
// are the arrows and the keys above them, as their keycaps show. Called by
// the device for every key report the page hears.
UINT VirtualKeyForCode(std::string_view code, bool numLock);

}  // namespace platform::web
