// The display object and its surfaces: the screen, the flip chain and the
// offscreen pictures that the game draws on.
//
// The display object and the surfaces are interfaces with virtual operations,
// so that tests can put fakes in their place that answer with scripted
// results (a copy that is still drawing, a flip that finds its surface lost).
// The real ones are the back end's (platform/hosted/direct_draw.cpp,
// platform/win32/direct_draw.cpp): every surface keeps one exact COLORREF per
// pixel, and its locked memory is in the pixel format that the surface
// describes.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"
#include "platform/windows_types.h"

namespace platform {

// Names a display driver; the game always asks for the default one (null).
struct GUID;

constexpr HRESULT ResultCode(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

// Result codes. The first four are the ones the game knows by number.
inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT E_FAIL = ResultCode(0x80004005);
inline constexpr HRESULT DDERR_SURFACELOST = ResultCode(0x887601C2);
inline constexpr HRESULT DDERR_WASSTILLDRAWING = ResultCode(0x8876021C);
// A failure with no more precise name, such as the screen not starting.
inline constexpr HRESULT DDERR_GENERIC = E_FAIL;
// Arguments that the call cannot take: a null place for the result, a flag
// combination the display does not offer, a size of nothing.
inline constexpr HRESULT DDERR_INVALIDPARAMS = ResultCode(0x80070057);
// No memory for a surface of that size.
inline constexpr HRESULT DDERR_OUTOFMEMORY = ResultCode(0x8007000E);
// The codes below are this display's own choice; the game tells none of them
// apart, it only shows them in the set-up's message.
// A rectangle that does not lie inside its surface.
inline constexpr HRESULT DDERR_INVALIDRECT = ResultCode(0x88760096);
// The primary surface asked for before the window was given with
// SetCooperativeLevel (offscreen surfaces need no screen).
inline constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = ResultCode(0x887600D4);
// A display mode that the screen does not offer (only 16 bits per pixel).
inline constexpr HRESULT DDERR_UNSUPPORTEDMODE = ResultCode(0x8876024E);
// A second primary surface, or a mode change once the primary exists (the
// surfaces keep the size they were made with).
inline constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = ResultCode(0x88760234);
// A display mode asked for before SetCooperativeLevel, or the primary
// surface before a display mode.
inline constexpr HRESULT DDERR_NOEXCLUSIVEMODE = ResultCode(0x887600E1);
// The surface is locked or has a drawing context open.
inline constexpr HRESULT DDERR_SURFACEBUSY = ResultCode(0x887601AE);
// Unlock without Lock, ReleaseDC with a context the surface did not give.
inline constexpr HRESULT DDERR_NOTLOCKED = ResultCode(0x887602DC);
inline constexpr HRESULT DDERR_NODC = ResultCode(0x887600B8);
// No attached surface with those capabilities; a flip of a surface that is
// not the front of a flip chain.
inline constexpr HRESULT DDERR_NOTFOUND = ResultCode(0x887600FF);
inline constexpr HRESULT DDERR_NOTFLIPPABLE = ResultCode(0x887601CE);

// SetCooperativeLevel: the program owns the whole screen.
inline constexpr DWORD DDSCL_FULLSCREEN = 0x1;
inline constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

// Which fields of a surface description are given.
inline constexpr DWORD DDSD_CAPS = 0x1;
inline constexpr DWORD DDSD_HEIGHT = 0x2;
inline constexpr DWORD DDSD_WIDTH = 0x4;
inline constexpr DWORD DDSD_PITCH = 0x8;
inline constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
inline constexpr DWORD DDSD_LPSURFACE = 0x800;
inline constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
inline constexpr DWORD DDSD_CKSRCBLT = 0x10000;

// Surface capabilities.
inline constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
inline constexpr DWORD DDSCAPS_COMPLEX = 0x8;
inline constexpr DWORD DDSCAPS_FLIP = 0x10;
inline constexpr DWORD DDSCAPS_FRONTBUFFER = 0x20;
inline constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;

// The pixel format holds red, green and blue under bit masks.
inline constexpr DWORD DDPF_RGB = 0x40;

// SetColorKey: the key of copies from this surface.
inline constexpr DWORD DDCKEY_SRCBLT = 0x8;

// BltFast: plain copy, or leave out the source's colour-keyed pixels.
inline constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;

struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

struct DDSCAPS {
  DWORD dwCaps = 0;
};

// A range of pixel values, low and high included.
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};

struct DDPIXELFORMAT {
  DWORD dwSize = sizeof(DDPIXELFORMAT);
  DWORD dwFlags = 0;
  DWORD dwRGBBitCount = 0;
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
};

// What the game asks for when it makes a surface, and what the display tells
// of one (GetSurfaceDesc, Lock). dwSize must be the structure's size.
struct DDSURFACEDESC {
  DWORD dwSize = sizeof(DDSURFACEDESC);
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  std::int32_t lPitch = 0;  // bytes from one row of locked memory to the next
  DWORD dwBackBufferCount = 0;
  void* lpSurface = nullptr;  // the first pixel of locked memory
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

class IDirectDrawSurface {
 public:
  // The surface attached to this one with these capabilities: the flip
  // chain's back buffer. It lives as long as its chain and takes no
  // reference of its own.
  virtual HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) = 0;
  // A drawing context on the surface's exact pixels, until ReleaseDC.
  virtual HRESULT GetDC(HDC* dc) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* description) = 0;
  // Copies the source rectangle (all of the source when null) to (x, y) on
  // this surface. A rectangle that does not lie inside its surface, at either
  // end, is refused with DDERR_INVALIDRECT and copies nothing.
  virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) = 0;
  // Shows the back buffer: front and back trade pictures, and the picture
  // goes on to the screen while the call returns. Never waits: until that
  // picture has reached the screen, a flip answers DDERR_WASSTILLDRAWING and
  // changes nothing, and so do a copy into either surface of the chain and a
  // canvas or a lock on one.
  virtual HRESULT Flip(IDirectDrawSurface* target, DWORD flags) = 0;
  // Gives a lost surface its memory back; a surface that is not lost is left
  // as it is.
  virtual HRESULT Restore() = 0;
  // The surface's raw memory (all of it when the rectangle is null), with
  // its pitch and pixel format, until Unlock.
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) = 0;
  virtual HRESULT Unlock(void* rect) = 0;
  // Sets (or, with no key, removes) the surface's source colour key.
  virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  // Drops one reference; the surface ends at none. Returns those left.
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirectDrawSurface() = default;
};

class IDirectDraw {
 public:
  // With DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN the program owns the screen, and
  // the window covers it.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // The picture's size and depth; the screen shows it scaled to fit.
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
  // The primary surface with its back buffers, or an offscreen plain surface
  // of the size asked for, in the display's pixel format.
  virtual HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) = 0;
  // Drops one reference; at none the display object ends, and with it every
  // surface made through it and the hold on the screen.
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirectDraw() = default;
};

// Opens the display object of a display driver (null: the default one).
// The shared core's: it asks the replacement or the back end's maker, then
// shows the result to the answer tap in place (platform/answer_tap.h).
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** displayObject, void* outer);

// The back end's own maker of the display object, which DirectDrawCreate
// calls while no replacement is in place.
HRESULT BackEndDirectDrawCreate(GUID* driver, IDirectDraw** displayObject, void* outer);

// Tests put a maker of fake display objects in place of the real one;
// nullptr brings the real one back. DirectDrawCreate asks for the
// replacement first.
using DirectDrawFactory = HRESULT (*)(GUID* driver, IDirectDraw** displayObject, void* outer);
void ReplaceDirectDrawCreate(DirectDrawFactory factory);

}  // namespace platform
