// Giving lost surfaces their memory back.
#pragma once

#include "platform/direct_draw.h"

// Restores the primary, the field and the status surface, in that order,
// stopping at the first that fails; returns the last result. Nothing is
// redrawn: the game goes on drawing onto whatever the surfaces hold.
platform::HRESULT RestoreSurfaces();
