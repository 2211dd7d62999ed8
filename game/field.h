// The sizes of what the game draws on: the screen of the display mode, the
// play field at its top with the status bar under it, and the grid of cells
// 5 pixels apart on which the pellet, the walls and the snake lie.
#pragma once

#include <cstdint>

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

inline constexpr int FieldWidth = 640;
inline constexpr int FieldHeight = 441;

// The part of the status-bar picture that the screen shows under the field.
inline constexpr int StatusBarWidth = 640;
inline constexpr int StatusBarHeight = 39;

// Cell (cx, cy) has its reference pixel at (CellPitch * cx, CellPitch * cy).
inline constexpr int CellPitch = 5;

// The pellet's cells: 127 columns by 87 rows of the grid.
inline constexpr std::int32_t PelletColumns = 127;
inline constexpr std::int32_t PelletRows = 87;
