// The three screens of the lead-in, before the running game: the version
// banner, an intro that shows nothing, and the menu state, which shows no
// menu but clears the field for the level.
#pragma once

#include <cstdint>

#include "game/game_states.h"
#include "platform/canvas.h"

class SplashScreen {
 public:
  SplashScreen() : shown(0) {}

  // Writes the banner in its first frame and ends itself, setting the game
  // state to the intro, in its second.
  void Draw(platform::HDC field, StateNumber& gameState);

  std::uint32_t shown;
};

class IntroScreen {
 public:
  void Draw(platform::HDC field);
};

class MenuScreen {
 public:
  // Blackens the whole field.
  void Draw(platform::HDC field);
};

inline constexpr char VersionBanner[] = "Glimworm 0.04 by Tovenbarr";
