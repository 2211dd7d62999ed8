// Keys as the game hears them: the platform's virtual-key codes. A code names
// the key, not the character it types, so Shift and Caps Lock change nothing.
#include "platform/sdl/key_table.h"

#include <array>

#include "platform/virtual_keys.h"

namespace platform::sdl {

namespace {

struct KeyName {
  SDL_Scancode scancode;
  UINT virtualKey;
};

// Every key but the letters, by its place on the keyboard.
constexpr KeyName KeysByPlace[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_0, VirtualKeyForDigit(0)},
    {SDL_SCANCODE_1, VirtualKeyForDigit(1)},
    {SDL_SCANCODE_2, VirtualKeyForDigit(2)},
    {SDL_SCANCODE_3, VirtualKeyForDigit(3)},
    {SDL_SCANCODE_4, VirtualKeyForDigit(4)},
    {SDL_SCANCODE_5, VirtualKeyForDigit(5)},
    {SDL_SCANCODE_6, VirtualKeyForDigit(6)},
    {SDL_SCANCODE_7, VirtualKeyForDigit(7)},
    {SDL_SCANCODE_8, VirtualKeyForDigit(8)},
    {SDL_SCANCODE_9, VirtualKeyForDigit(9)},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},
    {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},
    {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},
    {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},
    {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},
    {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_F13, VK_F13},
    {SDL_SCANCODE_F14, VK_F14},
    {SDL_SCANCODE_F15, VK_F15},
    {SDL_SCANCODE_F16, VK_F16},
    {SDL_SCANCODE_F17, VK_F17},
    {SDL_SCANCODE_F18, VK_F18},
    {SDL_SCANCODE_F19, VK_F19},
    {SDL_SCANCODE_F20, VK_F20},
    {SDL_SCANCODE_F21, VK_F21},
    {SDL_SCANCODE_F22, VK_F22},
    {SDL_SCANCODE_F23, VK_F23},
    {SDL_SCANCODE_F24, VK_F24},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

// The keypad's keys with NumLock off: its digits are the arrows and the
// keys above them, as the keycaps show.
constexpr KeyName KeypadWithoutNumLock[] = {
    {SDL_SCANCODE_KP_0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_END},         {SDL_SCANCODE_KP_2, VK_DOWN},
    {SDL_SCANCODE_KP_3, VK_NEXT},   {SDL_SCANCODE_KP_4, VK_LEFT},        {SDL_SCANCODE_KP_5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_HOME},        {SDL_SCANCODE_KP_8, VK_UP},
    {SDL_SCANCODE_KP_9, VK_PRIOR},  {SDL_SCANCODE_KP_PERIOD, VK_DELETE},
};

UINT KeypadKeyWithoutNumLock(SDL_Scancode scancode) {
  for (const KeyName& key : KeypadWithoutNumLock) {
    if (key.scancode == scancode) return key.virtualKey;
  }
  return 0;
}

// The same table, indexed by scan code, made once.
const std::array<UINT, SDL_NUM_SCANCODES>& VirtualKeysByScancode() {
  static const std::array<UINT, SDL_NUM_SCANCODES> table = [] {
    std::array<UINT, SDL_NUM_SCANCODES> codes{};
    for (const KeyName& key : KeysByPlace) codes[key.scancode] = key.virtualKey;
    return codes;
  }();
  return table;
}

// The letter keys, by their place, for layouts whose letter keys type
// something other than a Latin letter.
UINT LetterByPlace(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return VirtualKeyForLetter('A') + static_cast<UINT>(scancode - SDL_SCANCODE_A);
  }
  return 0;
}

}  // namespace

UINT VirtualKeyFor(const SDL_Keysym& key) {
  // A letter is named by what the layout puts on the key, as the player reads
  // it: P pauses wherever P lies.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return VirtualKeyForLetter('A') + static_cast<UINT>(key.sym - SDLK_a);
  if (key.scancode < 0 || key.scancode >= SDL_NUM_SCANCODES) return 0;
  if ((key.mod & KMOD_NUM) == 0) {
    if (UINT code = KeypadKeyWithoutNumLock(key.scancode); code != 0) return code;
  }
  if (UINT code = VirtualKeysByScancode()[key.scancode]; code != 0) return code;
  return LetterByPlace(key.scancode);
}

}  // namespace platform::sdl
