// All five in one file, because only within one file is the order of their
// construction the order of their definitions.
#include "game/game_objects.h"

SplashScreen TheSplashScreen;
IntroScreen TheIntroScreen;
MenuScreen TheMenuScreen;
Snake TheSnake;
Board TheBoard;
