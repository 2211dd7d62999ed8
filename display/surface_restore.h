// Giving lost surfaces their memory back.
#pragma once

#include "platform/direct_draw.h"

// Restores the primary, the field and the status surface, in that order,
// stopping at the first that fails; returns the last result. The game
// paints nothing again itself: each surface keeps its picture in exact
// colours apart from the memory that was lost, and the back end puts it
// into the restored memory before the surface is next copied, flipped or
// locked, so the walls, the status bar and its counters come back as they
// were.
platform::HRESULT RestoreSurfaces();
