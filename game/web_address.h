// The product's web address, written at the right of the status bar. The
// status-bar picture leaves room for it from x = 375 on.
#pragma once

#include "game/field.h"
#include "platform/font.h"

inline constexpr int WebAddressLeft = 375;
inline constexpr int WebAddressTop = 12;

// Held in 32 bytes with its terminating zero, so at most 31 characters.
inline constexpr char WebAddress[32] = "www.glimworm.example";

// Even the longest address ends inside the bar.
static_assert(WebAddressLeft + 31 * platform::FontCellWidth <= StatusBarWidth);
