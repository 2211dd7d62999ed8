// The surface descriptions that the display hands to a back end's display
// object and surfaces, as every back end checks them before it reads one.
#pragma once

#include "platform/direct_draw.h"

namespace platform {

// Whether a surface description given to the display can be read: its
// dwSize is the structure's.
inline bool ValidDescription(const DDSURFACEDESC* description) {
  return description != nullptr && description->dwSize == sizeof(DDSURFACEDESC);
}

}  // namespace platform
