// The virtual-key codes that key-down reports carry in wParam: the platform's
// own numbering, the same whatever the keyboard layout and whether Shift or
// Caps Lock is down. The window stand-in turns keys into these codes and the
// game's key actions look them up.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_F12 = 0x7B;

// Letters have no names of their own: their code is the capital letter's
// character code, 'A' (0x41) to 'Z' (0x5A).
inline constexpr std::uint32_t VirtualKeyForLetter(char capital) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(capital));
}

}  // namespace platform
