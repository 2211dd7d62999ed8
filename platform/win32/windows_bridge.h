// Inside the Windows back end: the one place where the game's platform
// headers meet the system's. Every source of the back end includes this and
// no other header of either kind.
//
// The game's headers come first. The system's then define macros (RGB,
// WM_DESTROY, DD_OK, SRCCOPY, MAKEINTRESOURCEA, ...) under the names that the
// game's headers declare as constants of namespace platform, so after this
// header the back end writes those constants by the system's names only;
// both carry the same values, as the checks at the end make sure. The
// handles of the game's headers are the back end's own objects, each holding
// the system's handle it stands for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "platform/direct_draw.h"
#include "platform/error_line.h"
#include "platform/shared/bmp_file.h"
#include "platform/shared/pixel_format.h"
#include "platform/shared/surface_description.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "platform/windows_types.h"

namespace platform::win32 {

// The constants of the game's headers that the system defines as macros,
// taken while their names are still the game's.
struct GameConstants {
  static constexpr HRESULT Ok = DD_OK;
  static constexpr HRESULT SurfaceLost = DDERR_SURFACELOST;
  static constexpr HRESULT StillDrawing = DDERR_WASSTILLDRAWING;
  static constexpr HRESULT Failed = E_FAIL;
  static constexpr DWORD Exclusive = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
  static constexpr DWORD BackBufferCaps = DDSCAPS_BACKBUFFER;
  static constexpr DWORD SourceKey = DDCKEY_SRCBLT;
  static constexpr DWORD CopyMode = SRCCOPY;
  static constexpr UINT FromFile = LR_LOADFROMFILE;
  static constexpr UINT DibSection = LR_CREATEDIBSECTION;
  static constexpr UINT Destroy = WM_DESTROY;
  static constexpr UINT NoRemove = PM_NOREMOVE;
  static constexpr DWORD ShowFlag = STARTF_USESHOWWINDOW;
  static constexpr COLORREF Invalid = CLR_INVALID;
  static constexpr COLORREF Blue = RGB(0, 0, 255);
};

}  // namespace platform::win32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// clang-format off
#include <mmsystem.h>
#include <ddraw.h>
// clang-format on

namespace platform::win32 {

static_assert(GameConstants::Ok == DD_OK);
static_assert(GameConstants::SurfaceLost == static_cast<HRESULT>(DDERR_SURFACELOST));
static_assert(GameConstants::StillDrawing == static_cast<HRESULT>(DDERR_WASSTILLDRAWING));
static_assert(GameConstants::Failed == static_cast<HRESULT>(E_FAIL));
static_assert(GameConstants::Exclusive == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
static_assert(GameConstants::BackBufferCaps == DDSCAPS_BACKBUFFER);
static_assert(GameConstants::SourceKey == DDCKEY_SRCBLT);
static_assert(GameConstants::CopyMode == SRCCOPY);
static_assert(GameConstants::FromFile == LR_LOADFROMFILE);
static_assert(GameConstants::DibSection == LR_CREATEDIBSECTION);
static_assert(GameConstants::Destroy == WM_DESTROY);
static_assert(GameConstants::NoRemove == PM_NOREMOVE);
static_assert(GameConstants::ShowFlag == STARTF_USESHOWWINDOW);
static_assert(GameConstants::Invalid == CLR_INVALID);
static_assert(GameConstants::Blue == RGB(0, 0, 255));

// The system's handle of a game handle that stands for one, and back.
// Modules, icons and cursors are the system's handles under the game's
// names; windows and bitmaps are objects of the back end (window_object.h,
// platform/shared/bitmap_objects.h).
inline ::HINSTANCE SystemModule(platform::HINSTANCE module) { return reinterpret_cast<::HINSTANCE>(module); }
inline platform::HINSTANCE GameModule(::HINSTANCE module) { return reinterpret_cast<platform::HINSTANCE>(module); }
inline ::HICON SystemIcon(platform::HICON icon) { return reinterpret_cast<::HICON>(const_cast<platform::Icon*>(icon)); }
inline platform::HICON GameIcon(::HICON icon) { return reinterpret_cast<platform::HICON>(icon); }
inline ::HCURSOR SystemCursor(platform::HCURSOR cursor) {
  return reinterpret_cast<::HCURSOR>(const_cast<platform::Cursor*>(cursor));
}
inline platform::HCURSOR GameCursor(::HCURSOR cursor) { return reinterpret_cast<platform::HCURSOR>(cursor); }

// Hands the process over to the game's WinMain (platform/program_entry.h),
// whose name the system's headers give to the system's.
int StartGame(platform::HINSTANCE module, char* commandLine, int showCommand);

// The text that the system gives for an error code, without its line break.
std::string SystemErrorText(DWORD code);

}  // namespace platform::win32
