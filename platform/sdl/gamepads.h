// Gamepads on SDL, as the keys they stand for (platform/pads/pad_keys.h): SDL's
// game controllers, named by the mapping database that comes with SDL, and
// the devices that SDL knows only as joysticks, by their first hat and
// their first two axes. Their keys are the host's key events
// (platform/hosted/pad_events.h), which the SDL device hands out right
// after the pad's event that brought them, as the keyboard's. Pads come and
// go while the game runs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/clock.h"
#include "platform/hosted/pad_events.h"
#include "platform/pads/pad_keys.h"
#include "platform/sdl/pad_script.h"

namespace platform::sdl {

// The test-only variable that names a pad script to play (pad_script.h).
inline constexpr const char* PadScriptVariable = "GLIMWORM_TEST_PAD_SCRIPT";

class Gamepads {
 public:
  // Starts SDL's game controller support; plays the pad script at
  // `scriptPath` unless it is null or empty. The clock is read only while
  // the pads need the time: for a script, a press, a repeat.
  Gamepads(const char* scriptPath, ClockReading clock);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Called on each look at SDL's events, before they are taken: the
  // script's next change, and the held d-pad's repeat when it is due.
  void Pump();

  // Called with each event taken from SDL: a pad's is turned into keys.
  // Returns whether it was a pad's.
  bool Take(const SDL_Event& event);

  // The keys that the pads' changes brought, oldest first, for the SDL
  // device to hand out before the next of SDL's events.
  bool NextKey(hosted::HostEvent* event) { return keyEvents.Next(event); }
  bool HasKeys() const { return keyEvents.Waiting(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    double x = 0;
    double y = 0;
    Uint8 hat = SDL_HAT_CENTERED;
  };

  void Plug(int device, bool asController);
  void Unplug(SDL_JoystickID id);
  void Press(SDL_JoystickID id, PadButton button, bool down);
  void MoveStick(SDL_JoystickID id, Pad& pad, int axis, Sint16 value);
  void Hand(const PadKeyboard::Reports& reports);

  ClockReading clock;
  bool started = false;
  std::map<SDL_JoystickID, Pad> pads;
  PadKeyboard keys;
  hosted::PadEvents keyEvents;
  std::unique_ptr<PadScript> script;
};

// The program's pads, made on the first look at SDL's events; the pad
// script is the one that GLIMWORM_TEST_PAD_SCRIPT names, if any.
Gamepads& ProgramGamepads();

}  // namespace platform::sdl
