// The display on SDL2: the screen, the flip chain and the offscreen surfaces.
//
// Surfaces live in system memory and keep one exact COLORREF per pixel, so a
// colour drawn through a canvas reads back unchanged (the field is the game's
// collision map) and copies between surfaces move exact colours. Locked
// memory shows the surface as 16-bit RGB565, the display mode's format, and
// the screen gets each shown picture as RGB565 from the presenter, on a
// thread of its own (presenter.h). Nothing is ever lost here.
//
// The flip chain behaves as a real one: a flip hands the front's picture to
// the presenter and returns at once, and until that picture has reached the
// screen (the first refresh after the flip at the soonest) the two surfaces
// of the chain answer "still drawing", so that the frame loop tries again.
#include "platform/direct_draw.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/error_line.h"
#include "platform/pixel_format.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/window_object.h"

namespace platform {

namespace {

// The largest side of a surface or display mode that this display makes,
// as real displays have one: its square keeps every size and offset well
// within an int. Pictures are bounded as they load, by their pixels
// (platform/bmp_file.h); one that is wider or taller than this is told as
// getting no surface.
constexpr DWORD LargestSurfaceSide = 16384;
// A screen that tells no refresh rate is taken to refresh 60 times a second.
constexpr int AssumedRefreshRate = 60;

constexpr DWORD RedMask565 = 0xF800;
constexpr DWORD GreenMask565 = 0x07E0;
constexpr DWORD BlueMask565 = 0x001F;

// The format of locked memory, the display mode's.
const PixelFormat& LockedFormat() {
  static const PixelFormat format = [] {
    PixelFormat made;
    PixelFormatFromMasks(16, RedMask565, GreenMask565, BlueMask565, &made);
    return made;
  }();
  return format;
}

DirectDrawFactory replacementFactory = nullptr;
RefreshClock replacementClock = nullptr;

std::uint64_t RefreshNow() {
  if (replacementClock != nullptr) return replacementClock();
  const std::uint64_t ticks = SDL_GetPerformanceCounter();
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  return ticks / frequency * 1000000000ull + ticks % frequency * 1000000000ull / frequency;
}

bool ValidDescription(const DDSURFACEDESC* description) {
  return description != nullptr && description->dwSize == sizeof(DDSURFACEDESC);
}

class SdlDirectDraw;

enum class SurfaceKind { Primary, BackBuffer, Offscreen };

class SdlSurface final : public IDirectDrawSurface {
 public:
  SdlSurface(SdlDirectDraw& owner, SurfaceKind kind, int width, int height)
      : grid(width, height), canvas(grid), owner(owner), kind(kind), pitchPixels((width + 1) & ~1) {}
  ~SdlSurface() override = default;

  HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC* description) override;
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) override;
  HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
  HRESULT Restore() override { return DD_OK; }
  HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) override;
  HRESULT Unlock(void* rect) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
  ULONG Release() override;

  bool Busy() const { return dcOpen || locked; }
  bool InFlipChain() const { return kind != SurfaceKind::Offscreen; }
  bool Contains(const RECT& r) const {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= grid.width &&
           r.bottom <= grid.height;
  }
  void Describe(DDSURFACEDESC* description) const;

  PixelGrid grid;
  Canvas canvas;
  SdlDirectDraw& owner;
  const SurfaceKind kind;
  SdlSurface* backBuffer = nullptr;  // the primary's flip-chain partner
  ULONG references = 1;

  bool dcOpen = false;
  bool locked = false;
  // Locked memory: the surface as RGB565, rows padded to whole 32-bit words.
  // Unlock takes over only the pixels that were written (platform/pixel_format.h),
  // so every other pixel keeps its exact colour.
  const int pitchPixels;
  std::vector<std::uint16_t> lockMemory;

  bool hasColorKey = false;
  DDCOLORKEY colorKey;
};

class SdlDirectDraw final : public IDirectDraw {
 public:
  ~SdlDirectDraw() override;

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
  HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) override;
  ULONG Release() override;

  // Ends one surface (a primary together with its back buffer).
  void EndSurface(SdlSurface* surface);
  // Whether the picture last shown has yet to reach the screen: the
  // presenter still holds it, or the first refresh after its flip has not
  // come yet. Refreshes follow one another on a fixed beat.
  bool StillDrawing();
  // Hands the front's new picture to the presenter; it reaches the screen
  // at the first refresh after now at the soonest.
  void Flipped(const PixelGrid& front);
  // Drawing on the primary surface is drawing on the screen.
  void Show(const PixelGrid& picture);
  Presenter* ThePresenter() { return presenter.get(); }

 private:
  SdlSurface* Adopt(std::unique_ptr<SdlSurface> surface);
  HRESULT CreatePrimary(const DDSURFACEDESC& description, IDirectDrawSurface** surface);
  HRESULT CreateOffscreen(const DDSURFACEDESC& description, IDirectDrawSurface** surface);

  ULONG references = 1;
  std::vector<std::unique_ptr<SdlSurface>> surfaces;
  SdlSurface* primary = nullptr;

  SDL_Window* sdlWindow = nullptr;
  Uint32 windowFullscreenBefore = 0;
  std::unique_ptr<Presenter> presenter;
  bool screenPictureMade = false;
  int modeWidth = 0;
  int modeHeight = 0;

  std::uint64_t refreshInterval = 1000000000ull / AssumedRefreshRate;
  bool flipped = false;
  std::uint64_t firstRefresh = 0;
  std::uint64_t nextRefresh = 0;
};

// ---------------------------------------------------------------------------
// The display object.

SdlDirectDraw::~SdlDirectDraw() {
  // The presenter shows what it holds and ends before the surfaces it reads.
  presenter.reset();
  surfaces.clear();
  // Leaving exclusive mode gives the screen back as it was.
  if (sdlWindow != nullptr) {
    SDL_SetWindowFullscreen(sdlWindow, windowFullscreenBefore);
  }
}

HRESULT SdlDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
  if (flags != (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;
  if (window == nullptr || window->sdlWindow == nullptr) return DDERR_INVALIDPARAMS;
  if (presenter != nullptr) return window->sdlWindow == sdlWindow ? DD_OK : DDERR_INVALIDPARAMS;

  SDL_Window* target = window->sdlWindow;
  const Uint32 before = SDL_GetWindowFlags(target) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(target, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    WriteErrorLine("the window could not take the whole screen: %s", SDL_GetError());
    return DDERR_GENERIC;
  }
  std::unique_ptr<Presenter> made;
  try {
    made = std::make_unique<Presenter>(target);
  } catch (const std::bad_alloc&) {
    SDL_SetWindowFullscreen(target, before);
    return DDERR_OUTOFMEMORY;
  }
  if (!made->Ready()) {
    WriteErrorLine("the screen could not be drawn on: %s", made->Problem().c_str());
    made.reset();
    SDL_SetWindowFullscreen(target, before);
    return DDERR_GENERIC;
  }
  presenter = std::move(made);
  // A renderer that draws otherwise than the window was made for has had
  // SDL make the window anew.
  FollowTheDesktop(target);
  sdlWindow = target;
  windowFullscreenBefore = before;

  SDL_DisplayMode screen;
  const int display = SDL_GetWindowDisplayIndex(target);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &screen) == 0 && screen.refresh_rate > 0) {
    refreshInterval = 1000000000ull / static_cast<std::uint64_t>(screen.refresh_rate);
  }
  return DD_OK;
}

HRESULT SdlDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
  if (presenter == nullptr) return DDERR_NOEXCLUSIVEMODE;
  if (bitsPerPixel != 16 || width == 0 || height == 0 || width > LargestSurfaceSide || height > LargestSurfaceSide) {
    return DDERR_UNSUPPORTEDMODE;
  }
  if (primary != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;

  if (!presenter->MakeScreenPicture(static_cast<int>(width), static_cast<int>(height))) return DDERR_GENERIC;
  screenPictureMade = true;
  modeWidth = static_cast<int>(width);
  modeHeight = static_cast<int>(height);
  return DD_OK;
}

HRESULT SdlDirectDraw::CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!ValidDescription(description) || outer != nullptr) return DDERR_INVALIDPARAMS;
  if ((description->dwFlags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;
  // This display has only its own pixel format: a description may name it,
  // but no other.
  if ((description->dwFlags & DDSD_PIXELFORMAT) != 0) {
    const DDPIXELFORMAT& format = description->ddpfPixelFormat;
    if (format.dwRGBBitCount != 16 || format.dwRBitMask != RedMask565 || format.dwGBitMask != GreenMask565 ||
        format.dwBBitMask != BlueMask565) {
      return DDERR_INVALIDPARAMS;
    }
  }

  HRESULT result = DDERR_INVALIDPARAMS;
  try {
    if ((description->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0) {
      result = CreatePrimary(*description, surface);
    } else if ((description->ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN) != 0) {
      result = CreateOffscreen(*description, surface);
    }
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  if (result == DD_OK && (description->dwFlags & DDSD_CKSRCBLT) != 0) {
    (*surface)->SetColorKey(DDCKEY_SRCBLT, &description->ddckCKSrcBlt);
  }
  return result;
}

HRESULT SdlDirectDraw::CreatePrimary(const DDSURFACEDESC& description, IDirectDrawSurface** surface) {
  // The primary surface is the screen: it takes the display mode's size.
  // Offscreen surfaces are plain memory and need no screen.
  if ((description.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0) return DDERR_INVALIDPARAMS;
  if (presenter == nullptr) return DDERR_NOCOOPERATIVELEVELSET;
  if (!screenPictureMade) return DDERR_NOEXCLUSIVEMODE;
  if (primary != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;

  const DWORD caps = description.ddsCaps.dwCaps;
  const bool flipChain = (caps & DDSCAPS_FLIP) != 0;
  if (flipChain) {
    // One back buffer is what this flip chain has.
    if ((caps & DDSCAPS_COMPLEX) == 0 || (description.dwFlags & DDSD_BACKBUFFERCOUNT) == 0 ||
        description.dwBackBufferCount != 1) {
      return DDERR_INVALIDPARAMS;
    }
  }
  auto front = std::make_unique<SdlSurface>(*this, SurfaceKind::Primary, modeWidth, modeHeight);
  std::unique_ptr<SdlSurface> back;
  if (flipChain) {
    back = std::make_unique<SdlSurface>(*this, SurfaceKind::BackBuffer, modeWidth, modeHeight);
  }
  surfaces.reserve(surfaces.size() + 2);
  primary = Adopt(std::move(front));
  if (back) primary->backBuffer = Adopt(std::move(back));
  *surface = primary;
  return DD_OK;
}

HRESULT SdlDirectDraw::CreateOffscreen(const DDSURFACEDESC& description, IDirectDrawSurface** surface) {
  if ((description.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) {
    return DDERR_INVALIDPARAMS;
  }
  if (description.dwWidth == 0 || description.dwHeight == 0 || description.dwWidth > LargestSurfaceSide ||
      description.dwHeight > LargestSurfaceSide) {
    return DDERR_INVALIDPARAMS;
  }
  surfaces.reserve(surfaces.size() + 1);
  *surface = Adopt(std::make_unique<SdlSurface>(*this, SurfaceKind::Offscreen, static_cast<int>(description.dwWidth),
                                                static_cast<int>(description.dwHeight)));
  return DD_OK;
}

SdlSurface* SdlDirectDraw::Adopt(std::unique_ptr<SdlSurface> surface) {
  surfaces.push_back(std::move(surface));
  return surfaces.back().get();
}

ULONG SdlDirectDraw::Release() {
  if (--references > 0) return references;
  delete this;
  return 0;
}

void SdlDirectDraw::EndSurface(SdlSurface* surface) {
  // The presenter may still be reading the front's picture.
  if (surface->InFlipChain() && presenter != nullptr) presenter->WaitUntilShown();
  std::vector<SdlSurface*> ending{surface};
  if (surface->backBuffer != nullptr) ending.push_back(surface->backBuffer);
  if (surface == primary) primary = nullptr;
  if (primary != nullptr && primary->backBuffer == surface) primary->backBuffer = nullptr;
  std::erase_if(surfaces, [&](const std::unique_ptr<SdlSurface>& held) {
    return std::find(ending.begin(), ending.end(), held.get()) != ending.end();
  });
}

bool SdlDirectDraw::StillDrawing() {
  if (presenter != nullptr && presenter->Holding()) return true;
  return flipped && RefreshNow() < nextRefresh;
}

void SdlDirectDraw::Flipped(const PixelGrid& front) {
  const std::uint64_t now = RefreshNow();
  if (!flipped) {
    flipped = true;
    firstRefresh = now;
  }
  const std::uint64_t since = now - firstRefresh;
  nextRefresh = firstRefresh + (since / refreshInterval + 1) * refreshInterval;
  Show(front);
}

void SdlDirectDraw::Show(const PixelGrid& picture) {
  if (presenter != nullptr) presenter->Show(picture);
}

// ---------------------------------------------------------------------------
// The surfaces.

void SdlSurface::Describe(DDSURFACEDESC* description) const {
  *description = DDSURFACEDESC{};
  description->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  description->dwWidth = static_cast<DWORD>(grid.width);
  description->dwHeight = static_cast<DWORD>(grid.height);
  description->lPitch = pitchPixels * 2;
  description->ddpfPixelFormat.dwFlags = DDPF_RGB;
  description->ddpfPixelFormat.dwRGBBitCount = 16;
  description->ddpfPixelFormat.dwRBitMask = RedMask565;
  description->ddpfPixelFormat.dwGBitMask = GreenMask565;
  description->ddpfPixelFormat.dwBBitMask = BlueMask565;
  switch (kind) {
    case SurfaceKind::Primary:
      description->ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
      if (backBuffer != nullptr) {
        description->ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        description->dwFlags |= DDSD_BACKBUFFERCOUNT;
        description->dwBackBufferCount = 1;
      }
      break;
    case SurfaceKind::BackBuffer:
      description->ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
      break;
    case SurfaceKind::Offscreen:
      description->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
      break;
  }
  description->ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
  if (hasColorKey) {
    description->dwFlags |= DDSD_CKSRCBLT;
    description->ddckCKSrcBlt = colorKey;
  }
}

HRESULT SdlSurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) {
  if (caps == nullptr || attached == nullptr) return DDERR_INVALIDPARAMS;
  *attached = nullptr;
  if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || backBuffer == nullptr) return DDERR_NOTFOUND;
  *attached = backBuffer;
  return DD_OK;
}

HRESULT SdlSurface::GetDC(HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (InFlipChain() && owner.StillDrawing()) return DDERR_WASSTILLDRAWING;
  // A new context: the text colours of an earlier one are gone.
  canvas = Canvas(grid);
  dcOpen = true;
  *dc = &canvas;
  return DD_OK;
}

HRESULT SdlSurface::ReleaseDC(HDC dc) {
  if (!dcOpen || dc != &canvas) return DDERR_NODC;
  dcOpen = false;
  if (kind == SurfaceKind::Primary) owner.Show(grid);
  return DD_OK;
}

HRESULT SdlSurface::GetSurfaceDesc(DDSURFACEDESC* description) {
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
  Describe(description);
  return DD_OK;
}

HRESULT SdlSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) {
  auto* from = dynamic_cast<SdlSurface*>(source);
  if (from == nullptr || &from->owner != &owner) return DDERR_INVALIDPARAMS;
  const RECT area = sourceRect != nullptr ? *sourceRect
                                          : RECT{0, 0, static_cast<std::int32_t>(from->grid.width),
                                                 static_cast<std::int32_t>(from->grid.height)};
  if (!from->Contains(area)) return DDERR_INVALIDRECT;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (x > static_cast<DWORD>(grid.width) || y > static_cast<DWORD>(grid.height) ||
      static_cast<DWORD>(width) > static_cast<DWORD>(grid.width) - x ||
      static_cast<DWORD>(height) > static_cast<DWORD>(grid.height) - y) {
    return DDERR_INVALIDRECT;
  }
  if (Busy() || from->Busy()) return DDERR_SURFACEBUSY;
  // The back buffer is the earlier front until the flip has reached the
  // screen.
  if (InFlipChain() && owner.StillDrawing()) return DDERR_WASSTILLDRAWING;

  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && from->hasColorKey;
  // A copy within one surface may overlap itself: take the rows out first.
  PixelGrid taken;
  const PixelGrid* rows = &from->grid;
  int left = area.left;
  int top = area.top;
  if (from == this) {
    taken = PixelGrid(width, height);
    for (int row = 0; row < height; ++row) {
      std::copy_n(&grid.At(area.left, area.top + row), width, &taken.At(0, row));
    }
    rows = &taken;
    left = 0;
    top = 0;
  }
  for (int row = 0; row < height; ++row) {
    const COLORREF* in = &rows->pixels[static_cast<std::size_t>(top + row) * rows->width + left];
    COLORREF* out = &grid.At(static_cast<int>(x), static_cast<int>(y) + row);
    if (!keyed) {
      std::copy_n(in, width, out);
      continue;
    }
    for (int column = 0; column < width; ++column) {
      const DWORD value = Rgb565FromColor(in[column]);
      if (value < from->colorKey.dwColorSpaceLowValue || value > from->colorKey.dwColorSpaceHighValue) {
        out[column] = in[column];
      }
    }
  }
  if (kind == SurfaceKind::Primary) owner.Show(grid);
  return DD_OK;
}

HRESULT SdlSurface::Flip(IDirectDrawSurface* target, DWORD /*flags*/) {
  // No flag changes anything: a flip here never waits.
  if (kind != SurfaceKind::Primary || backBuffer == nullptr) return DDERR_NOTFLIPPABLE;
  if (target != nullptr && target != backBuffer) return DDERR_INVALIDPARAMS;
  if (Busy() || backBuffer->Busy()) return DDERR_SURFACEBUSY;
  if (owner.StillDrawing()) return DDERR_WASSTILLDRAWING;
  std::swap(grid.pixels, backBuffer->grid.pixels);
  owner.Flipped(grid);
  return DD_OK;
}

HRESULT SdlSurface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD /*flags*/, HANDLE /*event*/) {
  // The flags only say whether to wait, and nothing here makes a lock wait.
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
  const RECT area = rect != nullptr
                        ? *rect
                        : RECT{0, 0, static_cast<std::int32_t>(grid.width), static_cast<std::int32_t>(grid.height)};
  if (!Contains(area)) return DDERR_INVALIDRECT;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (InFlipChain() && owner.StillDrawing()) return DDERR_WASSTILLDRAWING;

  lockMemory.assign(static_cast<std::size_t>(pitchPixels) * grid.height, 0);
  PackGrid(grid, LockedFormat(), reinterpret_cast<unsigned char*>(lockMemory.data()), pitchPixels * 2);
  locked = true;

  Describe(description);
  description->dwFlags |= DDSD_LPSURFACE;
  description->lpSurface =
      &lockMemory[static_cast<std::size_t>(area.top) * pitchPixels + static_cast<std::size_t>(area.left)];
  return DD_OK;
}

HRESULT SdlSurface::Unlock(void* /*rect*/) {
  if (!locked) return DDERR_NOTLOCKED;
  locked = false;
  ReconcileGrid(grid, LockedFormat(), reinterpret_cast<const unsigned char*>(lockMemory.data()), pitchPixels * 2);
  lockMemory = {};
  if (kind == SurfaceKind::Primary) owner.Show(grid);
  return DD_OK;
}

HRESULT SdlSurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
  hasColorKey = key != nullptr;
  if (key != nullptr) colorKey = *key;
  return DD_OK;
}

ULONG SdlSurface::Release() {
  if (--references > 0) return references;
  owner.EndSurface(this);
  return 0;
}

HRESULT CreateSdlDirectDraw(GUID* driver, IDirectDraw** displayObject, void* outer) {
  if (displayObject == nullptr) return DDERR_INVALIDPARAMS;
  *displayObject = nullptr;
  // Only the default display driver exists here.
  if (driver != nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  if (!EnsureSdlVideo()) return DDERR_GENERIC;
  try {
    *displayObject = new SdlDirectDraw();
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  return DD_OK;
}

}  // namespace

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** displayObject, void* outer) {
  if (replacementFactory != nullptr) return replacementFactory(driver, displayObject, outer);
  return CreateSdlDirectDraw(driver, displayObject, outer);
}

void ReplaceDirectDrawCreate(DirectDrawFactory factory) { replacementFactory = factory; }

void ReplaceRefreshClock(RefreshClock clock) { replacementClock = clock; }

Presenter* PresenterOf(IDirectDraw* display) {
  auto* real = dynamic_cast<SdlDirectDraw*>(display);
  return real != nullptr ? real->ThePresenter() : nullptr;
}

RECT PictureArea(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight) {
  long width = pictureWidth;
  long height = pictureHeight;
  if (pictureWidth > 0 && pictureHeight > 0) {
    const int scale = std::min(screenWidth / pictureWidth, screenHeight / pictureHeight);
    if (scale >= 1) {
      width *= scale;
      height *= scale;
    } else if (long{screenWidth} * pictureHeight <= long{screenHeight} * pictureWidth) {
      // Too small a screen shows the picture whole, scaled down: the width
      // decides, or the height, whichever is the tighter.
      width = screenWidth;
      height = long{screenWidth} * pictureHeight / pictureWidth;
    } else {
      height = screenHeight;
      width = long{screenHeight} * pictureWidth / pictureHeight;
    }
  }
  const long left = (screenWidth - width) / 2;
  const long top = (screenHeight - height) / 2;
  return RECT{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(left + width),
              static_cast<std::int32_t>(top + height)};
}

}  // namespace platform
