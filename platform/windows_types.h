// The Windows-style types that the game, the display and the shell see, in one
// place. They are the platform's own names for sizes and handles; every back
// end uses them as they stand, whatever its system calls them.
#pragma once

#include <cstdint>

namespace platform {

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using ATOM = std::uint16_t;
using HRESULT = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HANDLE = void*;
using LPVOID = void*;
using LPCSTR = const char*;
using LPSTR = char*;

// 0x00BBGGRR: red in the lowest byte, green in the next, blue in the third.
using COLORREF = std::uint32_t;

}  // namespace platform
