#include "game/key_actions.h"

#include "game/game_objects.h"
#include "game/game_states.h"
#include "platform/virtual_keys.h"

namespace {

struct KeyBinding {
  std::uint32_t virtualKey;
  KeyAction action;
};

constexpr KeyBinding KeyBindings[] = {
    {platform::VK_LEFT, KeyAction::TurnLeft},
    {platform::VK_UP, KeyAction::TurnUp},
    {platform::VK_RIGHT, KeyAction::TurnRight},
    {platform::VK_DOWN, KeyAction::TurnDown},
    {platform::VirtualKeyForLetter('P'), KeyAction::TogglePause},
    {platform::VK_ESCAPE, KeyAction::Close},
    {platform::VK_F12, KeyAction::Close},
};

// P resumes a paused game and pauses anything else, the lead-in included.
void TogglePause() { GameState = GameState == StatePause ? StateRunning : StatePause; }

struct ActionWork {
  KeyAction action;
  void (*work)();
};

constexpr ActionWork ActionWorks[] = {
    {KeyAction::TurnLeft, [] { TheSnake.TurnLeft(); }},
    {KeyAction::TurnUp, [] { TheSnake.TurnUp(); }},
    {KeyAction::TurnRight, [] { TheSnake.TurnRight(); }},
    {KeyAction::TurnDown, [] { TheSnake.TurnDown(); }},
    {KeyAction::TogglePause, TogglePause},
};

}  // namespace

KeyAction KeyActionFor(std::uint32_t virtualKey) {
  for (const KeyBinding& binding : KeyBindings)
    if (binding.virtualKey == virtualKey) return binding.action;
  return KeyAction::None;
}

void PerformKeyAction(KeyAction action) {
  for (const ActionWork& row : ActionWorks)
    if (row.action == action) row.work();
}
