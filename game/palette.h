// Every colour the game draws. The field's colours are also its collision
// map: the snake reads back PelletCore, WallEdge and SnakeGreen exactly, and
// takes every other colour, Black included, for free ground.
#pragma once

#include "platform/canvas.h"

// clang-format off
//                                                   red green blue  drawn on  read back as
inline constexpr platform::COLORREF Black           = platform::RGB(0, 0, 0);       // both: text ground, erasing, clears
inline constexpr platform::COLORREF PelletCore      = platform::RGB(0, 0, 255);     // field: pellet centre and satellite  (pellet)
inline constexpr platform::COLORREF PelletArmBright = platform::RGB(0, 0, 221);     // field: arms left of and below the centre
inline constexpr platform::COLORREF PelletArmDim    = platform::RGB(0, 0, 187);     // field: arms right of and above the centre
inline constexpr platform::COLORREF WallEdge        = platform::RGB(128, 128, 128); // field: outline of a wall block  (wall)
inline constexpr platform::COLORREF WallFill        = platform::RGB(192, 192, 192); // field: inside of a wall block
inline constexpr platform::COLORREF SnakeGreen      = platform::RGB(0, 255, 0);     // field: the snake  (snake)
inline constexpr platform::COLORREF StatusText      = platform::RGB(255, 231, 52);  // status: score, lives, web address
inline constexpr platform::COLORREF PauseText       = platform::RGB(200, 200, 0);   // field: "Pause"
inline constexpr platform::COLORREF BannerText      = platform::RGB(255, 255, 50);  // field: the version banner
// clang-format on
