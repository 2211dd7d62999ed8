// The frame update: one frame of the current game state's work.
#include "game/game_states.h"

#include "game/game_objects.h"
#include "game/palette.h"

std::int32_t GameState = StateSplash;

namespace {

constexpr int PauseLeft = 293;
constexpr int PauseTop = 235;

struct StateWork {
  std::int32_t state;
  void (*work)(platform::HDC field, platform::HDC status);
};

// Each state's work; a state it sets takes effect in the next frame. The
// exit and runtime-process states have no work, as any other number.
constexpr StateWork States[] = {
    {StateSplash, [](platform::HDC field, platform::HDC) { TheSplashScreen.Draw(field, GameState); }},
    {StateIntro,
     [](platform::HDC field, platform::HDC) {
       TheIntroScreen.Draw(field);
       GameState = StateMenu;
     }},
    {StateMenu,
     [](platform::HDC field, platform::HDC) {
       // Cleared first, so that the walls stay.
       TheMenuScreen.Draw(field);
       TheBoard.LoadLevel(field);
       GameState = StateRunning;
     }},
    {StateRunning,
     [](platform::HDC field, platform::HDC status) {
       // The pellet first, so that the snake's tests see its current pixels.
       TheBoard.AnimatePellet(field);
       TheSnake.Step(field, TheBoard, status);
     }},
    {StatePause,
     [](platform::HDC field, platform::HDC) {
       platform::SetBkColor(field, Black);
       platform::SetTextColor(field, PauseText);
       platform::TextOutA(field, PauseLeft, PauseTop, "Pause", 5);
     }},
};

}  // namespace

void UpdateFrame(platform::HDC fieldCanvas, platform::HDC statusCanvas) {
  const std::int32_t state = GameState;
  for (const StateWork& row : States) {
    if (row.state == state) {
      row.work(fieldCanvas, statusCanvas);
      return;
    }
  }
}
