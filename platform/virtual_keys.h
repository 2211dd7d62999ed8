// The virtual-key codes that key-down reports carry in wParam: the platform's
// own numbering, the same whatever the keyboard layout and whether Shift or
// Caps Lock is down. The back end turns keys into these codes and the game's
// key actions look them up, both by these names.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t VK_BACK = 0x08;  // Backspace
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_CLEAR = 0x0C;    // the keypad's 5 with NumLock off
inline constexpr std::uint32_t VK_RETURN = 0x0D;   // Enter, on the main keys and on the keypad
inline constexpr std::uint32_t VK_SHIFT = 0x10;    // either Shift
inline constexpr std::uint32_t VK_CONTROL = 0x11;  // either Ctrl
inline constexpr std::uint32_t VK_MENU = 0x12;     // either Alt
inline constexpr std::uint32_t VK_PAUSE = 0x13;
inline constexpr std::uint32_t VK_CAPITAL = 0x14;  // Caps Lock
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;  // Page Up
inline constexpr std::uint32_t VK_NEXT = 0x22;   // Page Down
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_SNAPSHOT = 0x2C;  // Print Screen
inline constexpr std::uint32_t VK_INSERT = 0x2D;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
inline constexpr std::uint32_t VK_LWIN = 0x5B;
inline constexpr std::uint32_t VK_RWIN = 0x5C;
inline constexpr std::uint32_t VK_APPS = 0x5D;  // the menu key
inline constexpr std::uint32_t VK_NUMPAD0 = 0x60;
inline constexpr std::uint32_t VK_NUMPAD1 = 0x61;
inline constexpr std::uint32_t VK_NUMPAD2 = 0x62;
inline constexpr std::uint32_t VK_NUMPAD3 = 0x63;
inline constexpr std::uint32_t VK_NUMPAD4 = 0x64;
inline constexpr std::uint32_t VK_NUMPAD5 = 0x65;
inline constexpr std::uint32_t VK_NUMPAD6 = 0x66;
inline constexpr std::uint32_t VK_NUMPAD7 = 0x67;
inline constexpr std::uint32_t VK_NUMPAD8 = 0x68;
inline constexpr std::uint32_t VK_NUMPAD9 = 0x69;
inline constexpr std::uint32_t VK_MULTIPLY = 0x6A;  // keypad *
inline constexpr std::uint32_t VK_ADD = 0x6B;       // keypad +
inline constexpr std::uint32_t VK_SUBTRACT = 0x6D;  // keypad -
inline constexpr std::uint32_t VK_DECIMAL = 0x6E;   // keypad .
inline constexpr std::uint32_t VK_DIVIDE = 0x6F;    // keypad /
inline constexpr std::uint32_t VK_F1 = 0x70;
inline constexpr std::uint32_t VK_F2 = 0x71;
inline constexpr std::uint32_t VK_F3 = 0x72;
inline constexpr std::uint32_t VK_F4 = 0x73;
inline constexpr std::uint32_t VK_F5 = 0x74;
inline constexpr std::uint32_t VK_F6 = 0x75;
inline constexpr std::uint32_t VK_F7 = 0x76;
inline constexpr std::uint32_t VK_F8 = 0x77;
inline constexpr std::uint32_t VK_F9 = 0x78;
inline constexpr std::uint32_t VK_F10 = 0x79;
inline constexpr std::uint32_t VK_F11 = 0x7A;
inline constexpr std::uint32_t VK_F12 = 0x7B;
inline constexpr std::uint32_t VK_F13 = 0x7C;
inline constexpr std::uint32_t VK_F14 = 0x7D;
inline constexpr std::uint32_t VK_F15 = 0x7E;
inline constexpr std::uint32_t VK_F16 = 0x7F;
inline constexpr std::uint32_t VK_F17 = 0x80;
inline constexpr std::uint32_t VK_F18 = 0x81;
inline constexpr std::uint32_t VK_F19 = 0x82;
inline constexpr std::uint32_t VK_F20 = 0x83;
inline constexpr std::uint32_t VK_F21 = 0x84;
inline constexpr std::uint32_t VK_F22 = 0x85;
inline constexpr std::uint32_t VK_F23 = 0x86;
inline constexpr std::uint32_t VK_F24 = 0x87;
inline constexpr std::uint32_t VK_NUMLOCK = 0x90;
inline constexpr std::uint32_t VK_SCROLL = 0x91;    // Scroll Lock
inline constexpr std::uint32_t VK_OEM_1 = 0xBA;     // ; on a US keyboard
inline constexpr std::uint32_t VK_OEM_PLUS = 0xBB;  // =
inline constexpr std::uint32_t VK_OEM_COMMA = 0xBC;
inline constexpr std::uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr std::uint32_t VK_OEM_PERIOD = 0xBE;
inline constexpr std::uint32_t VK_OEM_2 = 0xBF;    // / on a US keyboard
inline constexpr std::uint32_t VK_OEM_3 = 0xC0;    // ` on a US keyboard
inline constexpr std::uint32_t VK_OEM_4 = 0xDB;    // [ on a US keyboard
inline constexpr std::uint32_t VK_OEM_5 = 0xDC;    // \ on a US keyboard
inline constexpr std::uint32_t VK_OEM_6 = 0xDD;    // ] on a US keyboard
inline constexpr std::uint32_t VK_OEM_7 = 0xDE;    // ' on a US keyboard
inline constexpr std::uint32_t VK_OEM_102 = 0xE2;  // the key between left Shift and Z on European keyboards

// Digits and letters have no names of their own: their code is the
// character code of the digit, '0' (0x30) to '9' (0x39), or of the capital
// letter, 'A' (0x41) to 'Z' (0x5A).
inline constexpr std::uint32_t VirtualKeyForDigit(int digit) { return 0x30 + static_cast<std::uint32_t>(digit); }
inline constexpr std::uint32_t VirtualKeyForLetter(char capital) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(capital));
}

}  // namespace platform
