// The five game objects, one of each, built at program start in this order
// (the board's construction already seeds the generator and places the first
// pellet) and kept for the whole run: the game itself never resets them.
#pragma once

#include "game/board.h"
#include "game/screens.h"
#include "game/snake.h"

extern SplashScreen TheSplashScreen;
extern IntroScreen TheIntroScreen;
extern MenuScreen TheMenuScreen;
extern Snake TheSnake;
extern Board TheBoard;
