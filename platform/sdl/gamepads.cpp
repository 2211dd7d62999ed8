#include "platform/sdl/gamepads.h"

#include <algorithm>
#include <cstdlib>

#include "platform/error_line.h"
#include "platform/sdl/host_key_repeat.h"

namespace platform::sdl {

namespace {

struct ControllerButton {
  SDL_GameControllerButton sdlButton;
  PadButton button;
};
// Start is the "menu" button of pads that call it so, Back their "view" or
// Select: SDL's mapping database gives each pad's by these names.
constexpr ControllerButton ControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
};

struct HatDirection {
  Uint8 bit;
  PadButton button;
};
// A joystick's hat is its d-pad; a diagonal holds two of its arrows.
constexpr HatDirection HatDirections[] = {
    {SDL_HAT_UP, PadButton::DpadUp},
    {SDL_HAT_DOWN, PadButton::DpadDown},
    {SDL_HAT_LEFT, PadButton::DpadLeft},
    {SDL_HAT_RIGHT, PadButton::DpadRight},
};

// The stick's axes as SDL gives them, from -32768 to 32767, as the part of
// the way to the edge: -1 to 1.
double AxisFraction(Sint16 value) { return std::max(-1.0, value / 32767.0); }

}  // namespace

Gamepads::Gamepads(const char* scriptPath, ClockReading clockReading) : clock(clockReading) {
  // SDL tells of the pads already plugged in as it does of those plugged in
  // later: with an event each, which Take opens them on.
  started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (scriptPath == nullptr || *scriptPath == '\0') return;
  // Without SDL's pads a script has nothing to play on, which a test must
  // hear of; a player without pads need not.
  if (!started) {
    WriteErrorLine("pad script %s: SDL's game controllers could not start: %s", scriptPath, SDL_GetError());
    return;
  }
  script = std::make_unique<PadScript>(scriptPath);
}

Gamepads::~Gamepads() {
  script.reset();
  for (auto& [id, pad] : pads) {
    if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
    if (pad.joystick != nullptr) SDL_JoystickClose(pad.joystick);
  }
  if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Pump() {
  if (!started || (script == nullptr && !keys.Repeating())) return;
  const std::uint32_t now = clock();
  if (script != nullptr) script->Play(now);
  Hand(keys.Repeat(now));
}

// The pads' keys go where the keyboard's would: to the window with the
// keyboard's focus, or (with none) to the program's window.
void Gamepads::Hand(const PadKeyboard::Reports& reports) {
  if (reports.empty()) return;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  keyEvents.Add(reports, focus != nullptr ? SDL_GetWindowID(focus) : 0);
}

void Gamepads::Plug(int device, bool asController) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  // A game controller is told of twice, as a joystick too; it is opened
  // once, as what it is.
  if (id < 0 || pads.count(id) != 0 || (SDL_IsGameController(device) == SDL_TRUE) != asController) return;
  Pad pad;
  if (asController) {
    pad.controller = SDL_GameControllerOpen(device);
    if (pad.controller == nullptr) return;
  } else {
    pad.joystick = SDL_JoystickOpen(device);
    if (pad.joystick == nullptr) return;
  }
  pads[id] = pad;
}

void Gamepads::Unplug(SDL_JoystickID id) {
  const auto found = pads.find(id);
  if (found == pads.end()) return;
  // What it held is let go, as a key is let go when the keyboard goes.
  Hand(keys.Vanish(id));
  if (found->second.controller != nullptr) SDL_GameControllerClose(found->second.controller);
  if (found->second.joystick != nullptr) SDL_JoystickClose(found->second.joystick);
  pads.erase(found);
}

void Gamepads::Press(SDL_JoystickID id, PadButton button, bool down) {
  if (down) {
    keys.SetRepeat(HostKeyRepeat());
    Hand(keys.Press(id, button, clock()));
  } else {
    Hand(keys.Release(id, button));
  }
}

void Gamepads::MoveStick(SDL_JoystickID id, Pad& pad, int axis, Sint16 value) {
  (axis == 0 ? pad.x : pad.y) = AxisFraction(value);
  Hand(keys.MoveStick(id, pad.x, pad.y));
}

bool Gamepads::Take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
      Plug(event.type == SDL_CONTROLLERDEVICEADDED ? event.cdevice.which : event.jdevice.which,
           event.type == SDL_CONTROLLERDEVICEADDED);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      Unplug(event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which : event.jdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto found = pads.find(event.cbutton.which);
      if (found == pads.end() || found->second.controller == nullptr) return true;
      for (const ControllerButton& known : ControllerButtons) {
        if (known.sdlButton == event.cbutton.button) {
          Press(event.cbutton.which, known.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto found = pads.find(event.caxis.which);
      if (found == pads.end() || found->second.controller == nullptr) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        MoveStick(event.caxis.which, found->second, event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1,
                  event.caxis.value);
      }
      return true;
    }
    case SDL_JOYAXISMOTION: {
      // A game controller's come as its controller events, by its mapping.
      const auto found = pads.find(event.jaxis.which);
      if (found == pads.end() || found->second.joystick == nullptr) return true;
      if (event.jaxis.axis < 2) MoveStick(event.jaxis.which, found->second, event.jaxis.axis, event.jaxis.value);
      return true;
    }
    case SDL_JOYHATMOTION: {
      const auto found = pads.find(event.jhat.which);
      if (found == pads.end() || found->second.joystick == nullptr || event.jhat.hat != 0) return true;
      const Uint8 before = found->second.hat;
      found->second.hat = event.jhat.value;
      // What the hat left first, then what it came to.
      for (const HatDirection& direction : HatDirections) {
        if ((before & direction.bit) != 0 && (event.jhat.value & direction.bit) == 0) {
          Press(event.jhat.which, direction.button, false);
        }
      }
      for (const HatDirection& direction : HatDirections) {
        if ((before & direction.bit) == 0 && (event.jhat.value & direction.bit) != 0) {
          Press(event.jhat.which, direction.button, true);
        }
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      // The pads go quiet while another program has the focus (SDL's own
      // rule): what they held is let go, as the keyboard's keys are, so
      // that no key stays down for a button let go of meanwhile. The event
      // is the window's too.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        for (const auto& [id, pad] : pads) Hand(keys.Vanish(id));
      }
      return false;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYBALLMOTION:
    case SDL_JOYBATTERYUPDATED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
      return true;
    default:
      return false;
  }
}

Gamepads& ProgramGamepads() {
  // Made once and kept to the end: SDL's own end closes what it opened.
  static Gamepads* const gamepads = new Gamepads(std::getenv(PadScriptVariable), timeGetTime);
  return *gamepads;
}

}  // namespace platform::sdl
