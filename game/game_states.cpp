// The frame update: one frame of the current game state's work.
#include "game/game_states.h"

#include "game/game_objects.h"
#include "game/palette.h"

StateNumber GameState = StateSplash;

namespace {

constexpr int PauseLeft = 293;
constexpr int PauseTop = 235;

}  // namespace

void UpdateFrame(platform::HDC fieldCanvas, platform::HDC statusCanvas) {
  // The state is read once: one that the work sets takes effect in the next
  // frame.
  switch (GameState) {
    case StateSplash:
      TheSplashScreen.Draw(fieldCanvas, GameState);
      return;
    case StateIntro:
      TheIntroScreen.Draw(fieldCanvas);
      GameState = StateMenu;
      return;
    case StateMenu:
      // Cleared first, so that the walls stay.
      TheMenuScreen.Draw(fieldCanvas);
      TheBoard.LoadLevel(fieldCanvas);
      GameState = StateRunning;
      return;
    case StateRunning:
      // The pellet first, so that the snake's tests see its current pixels.
      TheBoard.AnimatePellet(fieldCanvas);
      TheSnake.Step(fieldCanvas, TheBoard, statusCanvas);
      return;
    case StatePause:
      platform::SetBkColor(fieldCanvas, Black);
      platform::SetTextColor(fieldCanvas, PauseText);
      platform::TextOutA(fieldCanvas, PauseLeft, PauseTop, "Pause", 5);
      return;
    case StateExit:
    case StateRuntimeProcess:
      // No work, as for any number without a state.
      return;
  }
}
