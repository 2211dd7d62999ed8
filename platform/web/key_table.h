// Keys as the browser names them turned into the platform's virtual-key
// codes: a letter by what the keyboard layout puts on the key
// (KeyboardEvent.key), every other key by its place (KeyboardEvent.code).
#pragma once

#include <string_view>

#include "platform/windows_types.h"

namespace platform::web {

// The virtual-key code of the key at `code`, 0 for a key the game's platform
// does not name. `numLock` is NumLock's state: without it the keypad's digits
// are the arrows and the keys above them, as their keycaps show.
UINT VirtualKeyForCode(std::string_view code, bool numLock);

// The virtual-key code of a key report with both names: a key that types one
// Latin letter is that letter, as on Windows, where P pauses wherever the
// layout has P; any other key (one that types another alphabet's letter
// among them) is the key at `code`. A key without a place, which some
// on-screen keyboards send, is known by `key` alone. Called by the device
// for every key report the page hears.
UINT VirtualKeyForKey(std::string_view code, std::string_view key, bool numLock);

}  // namespace platform::web
