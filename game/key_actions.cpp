/*
 * Maps virtual-key codes to actions through a table and applies them to the program-wide snake and
 * game state. The lookup changes nothing; only carrying an action out does. A turn goes to the
 * snake in every game state, so one pressed during a pause already changes the direction that the
 * next running step takes.
 */
#include "game/key_actions.h"

#include "game/game_objects.h"
#include "game/game_states.h"
#include "platform/virtual_keys.h"

namespace {

struct KeyBinding {
  std::uint32_t virtualKey;
  KeyAction action;
};

// The search stops at the first match, so a second row for the same key would have no effect.
constexpr KeyBinding KeyBindings[] = {
    {platform::VK_LEFT, KeyAction::TurnLeft},
    {platform::VK_UP, KeyAction::TurnUp},
    {platform::VK_RIGHT, KeyAction::TurnRight},
    {platform::VK_DOWN, KeyAction::TurnDown},
    {platform::VirtualKeyForLetter('P'), KeyAction::TogglePause},
    {platform::VK_ESCAPE, KeyAction::Close},
    {platform::VK_F12, KeyAction::Close},
};

}  // namespace

KeyAction KeyActionFor(std::uint32_t virtualKey) {
  for (const KeyBinding& binding : KeyBindings)
    if (binding.virtualKey == virtualKey) return binding.action;
  return KeyAction::None;
}

void PerformKeyAction(KeyAction action) {
  switch (action) {
    case KeyAction::TurnLeft:
      TheSnake.TurnLeft();
      return;
    case KeyAction::TurnUp:
      TheSnake.TurnUp();
      return;
    case KeyAction::TurnRight:
      TheSnake.TurnRight();
      return;
    case KeyAction::TurnDown:
      TheSnake.TurnDown();
      return;
    case KeyAction::TogglePause:
      // P resumes a paused game and pauses anything else, the lead-in included.
      GameState = GameState == StatePause ? StateRunning : StatePause;
      return;
    case KeyAction::Close:  // the window's business
    case KeyAction::None:
      return;
  }
}
