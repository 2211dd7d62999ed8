// The display on a host device: the screen, the flip chain and the
// offscreen surfaces.
//
// Surfaces live in system memory and keep one exact COLORREF per pixel, so a
// colour drawn through a canvas reads back unchanged (the field is the game's
// collision map) and copies between surfaces move exact colours. Locked
// memory shows the surface as 16-bit RGB565, the display mode's format; the
// host device shows each picture as it likes. Nothing is ever lost here.
//
// The flip chain behaves as a real one: a flip hands the front's picture to
// the host and returns at once, and until that picture has reached the
// screen (the first refresh after the flip at the soonest: screen_pace.h)
// the two surfaces of the chain answer "still drawing", so that the frame
// loop tries again.
#include "platform/direct_draw.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/error_line.h"
#include "platform/hosted/direct_draw.h"
#include "platform/hosted/screen_pace.h"
#include "platform/hosted/window_object.h"
#include "platform/shared/pixel_format.h"
#include "platform/shared/surface_description.h"

namespace platform {

using hosted::ScreenPace;

namespace {

// The largest side of a surface or display mode that this display makes,
// as real displays have one: its square keeps every size and offset well
// within an int. Pictures are bounded as they load, by their pixels
// (platform/shared/bmp_file.h); one that is wider or taller than this is
// told as getting no surface.
constexpr DWORD LargestSurfaceSide = 16384;

// The format of locked memory, the display mode's.
const PixelFormat& LockedFormat() {
  static const PixelFormat format = [] {
    PixelFormat made;
    PixelFormatFromMasks(16, Rgb565Masks.red, Rgb565Masks.green, Rgb565Masks.blue, &made);
    return made;
  }();
  return format;
}

class HostedDirectDraw;

enum class SurfaceKind { Primary, BackBuffer, Offscreen };

class HostedSurface final : public IDirectDrawSurface {
 public:
  HostedSurface(HostedDirectDraw& owner, SurfaceKind kind, int width, int height)
      : grid(width, height), canvas(grid), owner(owner), kind(kind), pitchPixels((width + 1) & ~1) {}
  ~HostedSurface() override = default;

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
  HostedDirectDraw& owner;
  const SurfaceKind kind;
  HostedSurface* backBuffer = nullptr;  // the primary's flip-chain partner
  ULONG references = 1;

  bool dcOpen = false;
  bool locked = false;
  // Locked memory: the surface as RGB565, rows padded to whole 32-bit words.
  // Unlock takes over only the pixels that were written
  // (platform/shared/pixel_format.h), so every other pixel keeps its exact
  // colour.
  const int pitchPixels;
  std::vector<std::uint16_t> lockMemory;

  bool hasColorKey = false;
  DDCOLORKEY colorKey;
};

class HostedDirectDraw final : public IDirectDraw {
 public:
  ~HostedDirectDraw() override;

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
  HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) override;
  ULONG Release() override;

  // Ends one surface (a primary together with its back buffer).
  void EndSurface(HostedSurface* surface);
  // The screen's pace: "still drawing" is its answer.
  ScreenPace& Screen() { return screen; }
  // Drawing on the primary surface is drawing on the screen.
  void Show(const PixelGrid& picture) {
    if (screenTaken) screen.Show(picture);
  }
  // The screen changed size: the picture takes its new place.
  void Resized() {
    if (screenTaken) screen.Resized();
  }

 private:
  HostedSurface* Adopt(std::unique_ptr<HostedSurface> surface);
  HRESULT CreatePrimary(const DDSURFACEDESC& description, IDirectDrawSurface** surface);
  HRESULT CreateOffscreen(const DDSURFACEDESC& description, IDirectDrawSurface** surface);

  ULONG references = 1;
  std::vector<std::unique_ptr<HostedSurface>> surfaces;
  HostedSurface* primary = nullptr;

  hosted::HostWindowId hostWindow = 0;
  bool screenTaken = false;
  bool screenPictureMade = false;
  int modeWidth = 0;
  int modeHeight = 0;
  ScreenPace screen;
};

// The display object that holds the screen, for the screen's changes of size.
HostedDirectDraw* screenHolder = nullptr;

// ---------------------------------------------------------------------------
// The display object.

HostedDirectDraw::~HostedDirectDraw() {
  // The host shows what it holds before the surfaces it reads end, and
  // leaving exclusive mode gives the screen back as it was.
  if (screenTaken) {
    screen.WaitUntilShown();
    hosted::Device().GiveScreenBack();
  }
  if (screenHolder == this) screenHolder = nullptr;
  surfaces.clear();
}

HRESULT HostedDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
  if (flags != (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;
  if (!hosted::IsLive(window) || window->hostWindow == 0) return DDERR_INVALIDPARAMS;
  if (screenTaken) return window->hostWindow == hostWindow ? DD_OK : DDERR_INVALIDPARAMS;
  // One display object holds the screen at a time.
  if (screenHolder != nullptr) return DDERR_INVALIDPARAMS;
  if (!hosted::Device().TakeScreen(window->hostWindow)) return DDERR_GENERIC;
  screenTaken = true;
  screenHolder = this;
  hostWindow = window->hostWindow;
  return DD_OK;
}

HRESULT HostedDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
  if (!screenTaken) return DDERR_NOEXCLUSIVEMODE;
  if (bitsPerPixel != 16 || width == 0 || height == 0 || width > LargestSurfaceSide || height > LargestSurfaceSide) {
    return DDERR_UNSUPPORTEDMODE;
  }
  if (primary != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;

  if (!hosted::Device().MakeScreenPicture(static_cast<int>(width), static_cast<int>(height))) return DDERR_GENERIC;
  screenPictureMade = true;
  modeWidth = static_cast<int>(width);
  modeHeight = static_cast<int>(height);
  screen.Start(modeWidth, modeHeight);
  return DD_OK;
}

HRESULT HostedDirectDraw::CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!ValidDescription(description) || outer != nullptr) return DDERR_INVALIDPARAMS;
  if ((description->dwFlags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;
  // This display has only its own pixel format: a description may name it,
  // but no other.
  if ((description->dwFlags & DDSD_PIXELFORMAT) != 0) {
    const DDPIXELFORMAT& format = description->ddpfPixelFormat;
    if (format.dwRGBBitCount != 16 || format.dwRBitMask != Rgb565Masks.red || format.dwGBitMask != Rgb565Masks.green ||
        format.dwBBitMask != Rgb565Masks.blue) {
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

HRESULT HostedDirectDraw::CreatePrimary(const DDSURFACEDESC& description, IDirectDrawSurface** surface) {
  // The primary surface is the screen: it takes the display mode's size.
  // Offscreen surfaces are plain memory and need no screen.
  if ((description.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0) return DDERR_INVALIDPARAMS;
  if (!screenTaken) return DDERR_NOCOOPERATIVELEVELSET;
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
  auto front = std::make_unique<HostedSurface>(*this, SurfaceKind::Primary, modeWidth, modeHeight);
  std::unique_ptr<HostedSurface> back;
  if (flipChain) {
    back = std::make_unique<HostedSurface>(*this, SurfaceKind::BackBuffer, modeWidth, modeHeight);
  }
  surfaces.reserve(surfaces.size() + 2);
  primary = Adopt(std::move(front));
  if (back) primary->backBuffer = Adopt(std::move(back));
  *surface = primary;
  return DD_OK;
}

HRESULT HostedDirectDraw::CreateOffscreen(const DDSURFACEDESC& description, IDirectDrawSurface** surface) {
  if ((description.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) {
    return DDERR_INVALIDPARAMS;
  }
  if (description.dwWidth == 0 || description.dwHeight == 0 || description.dwWidth > LargestSurfaceSide ||
      description.dwHeight > LargestSurfaceSide) {
    return DDERR_INVALIDPARAMS;
  }
  surfaces.reserve(surfaces.size() + 1);
  *surface = Adopt(std::make_unique<HostedSurface>(*this, SurfaceKind::Offscreen, static_cast<int>(description.dwWidth),
                                                   static_cast<int>(description.dwHeight)));
  return DD_OK;
}

HostedSurface* HostedDirectDraw::Adopt(std::unique_ptr<HostedSurface> surface) {
  surfaces.push_back(std::move(surface));
  return surfaces.back().get();
}

ULONG HostedDirectDraw::Release() {
  if (--references > 0) return references;
  delete this;
  return 0;
}

void HostedDirectDraw::EndSurface(HostedSurface* surface) {
  // The host may still be reading the front's picture.
  if (surface->InFlipChain() && screenTaken) screen.WaitUntilShown();
  std::vector<HostedSurface*> ending{surface};
  if (surface->backBuffer != nullptr) ending.push_back(surface->backBuffer);
  if (surface == primary) primary = nullptr;
  if (primary != nullptr && primary->backBuffer == surface) primary->backBuffer = nullptr;
  std::erase_if(surfaces, [&](const std::unique_ptr<HostedSurface>& held) {
    return std::find(ending.begin(), ending.end(), held.get()) != ending.end();
  });
}

// ---------------------------------------------------------------------------
// The surfaces.

void HostedSurface::Describe(DDSURFACEDESC* description) const {
  *description = DDSURFACEDESC{};
  description->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  description->dwWidth = static_cast<DWORD>(grid.width);
  description->dwHeight = static_cast<DWORD>(grid.height);
  description->lPitch = pitchPixels * 2;
  description->ddpfPixelFormat.dwFlags = DDPF_RGB;
  description->ddpfPixelFormat.dwRGBBitCount = 16;
  description->ddpfPixelFormat.dwRBitMask = Rgb565Masks.red;
  description->ddpfPixelFormat.dwGBitMask = Rgb565Masks.green;
  description->ddpfPixelFormat.dwBBitMask = Rgb565Masks.blue;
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

HRESULT HostedSurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) {
  if (caps == nullptr || attached == nullptr) return DDERR_INVALIDPARAMS;
  *attached = nullptr;
  if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || backBuffer == nullptr) return DDERR_NOTFOUND;
  *attached = backBuffer;
  return DD_OK;
}

HRESULT HostedSurface::GetDC(HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (InFlipChain() && owner.Screen().StillDrawing()) return DDERR_WASSTILLDRAWING;
  // A new context: the text colours of an earlier one are gone.
  canvas = Canvas(grid);
  dcOpen = true;
  *dc = &canvas;
  return DD_OK;
}

HRESULT HostedSurface::ReleaseDC(HDC dc) {
  if (!dcOpen || dc != &canvas) return DDERR_NODC;
  dcOpen = false;
  if (kind == SurfaceKind::Primary) owner.Show(grid);
  return DD_OK;
}

HRESULT HostedSurface::GetSurfaceDesc(DDSURFACEDESC* description) {
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
  Describe(description);
  return DD_OK;
}

HRESULT HostedSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) {
  auto* from = dynamic_cast<HostedSurface*>(source);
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
  if (InFlipChain() && owner.Screen().StillDrawing()) return DDERR_WASSTILLDRAWING;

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
  grid.MarkChanged(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + width, static_cast<int>(y) + height);
  if (kind == SurfaceKind::Primary) owner.Show(grid);
  return DD_OK;
}

HRESULT HostedSurface::Flip(IDirectDrawSurface* target, DWORD /*flags*/) {
  // No flag changes anything: a flip here never waits.
  if (kind != SurfaceKind::Primary || backBuffer == nullptr) return DDERR_NOTFLIPPABLE;
  if (target != nullptr && target != backBuffer) return DDERR_INVALIDPARAMS;
  if (Busy() || backBuffer->Busy()) return DDERR_SURFACEBUSY;
  if (owner.Screen().StillDrawing()) return DDERR_WASSTILLDRAWING;
  std::swap(grid.pixels, backBuffer->grid.pixels);
  grid.MarkAllChanged();
  backBuffer->grid.MarkAllChanged();
  owner.Screen().Flipped(grid);
  return DD_OK;
}

HRESULT HostedSurface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD /*flags*/, HANDLE /*event*/) {
  // The flags only say whether to wait, and nothing here makes a lock wait.
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
  const RECT area = rect != nullptr
                        ? *rect
                        : RECT{0, 0, static_cast<std::int32_t>(grid.width), static_cast<std::int32_t>(grid.height)};
  if (!Contains(area)) return DDERR_INVALIDRECT;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (InFlipChain() && owner.Screen().StillDrawing()) return DDERR_WASSTILLDRAWING;

  lockMemory.assign(static_cast<std::size_t>(pitchPixels) * grid.height, 0);
  PackGrid(grid, LockedFormat(), reinterpret_cast<unsigned char*>(lockMemory.data()), pitchPixels * 2);
  locked = true;

  Describe(description);
  description->dwFlags |= DDSD_LPSURFACE;
  description->lpSurface =
      &lockMemory[static_cast<std::size_t>(area.top) * pitchPixels + static_cast<std::size_t>(area.left)];
  return DD_OK;
}

HRESULT HostedSurface::Unlock(void* /*rect*/) {
  if (!locked) return DDERR_NOTLOCKED;
  locked = false;
  ReconcileGrid(grid, LockedFormat(), reinterpret_cast<const unsigned char*>(lockMemory.data()), pitchPixels * 2);
  lockMemory = {};
  if (kind == SurfaceKind::Primary) owner.Show(grid);
  return DD_OK;
}

HRESULT HostedSurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
  hasColorKey = key != nullptr;
  if (key != nullptr) colorKey = *key;
  return DD_OK;
}

ULONG HostedSurface::Release() {
  if (--references > 0) return references;
  owner.EndSurface(this);
  return 0;
}

HRESULT CreateHostedDirectDraw(GUID* driver, IDirectDraw** displayObject, void* outer) {
  if (displayObject == nullptr) return DDERR_INVALIDPARAMS;
  *displayObject = nullptr;
  // Only the default display driver exists here.
  if (driver != nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  if (!hosted::Device().HasDisplay()) return DDERR_GENERIC;
  try {
    *displayObject = new HostedDirectDraw();
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  return DD_OK;
}

}  // namespace

HRESULT BackEndDirectDrawCreate(GUID* driver, IDirectDraw** displayObject, void* outer) {
  return CreateHostedDirectDraw(driver, displayObject, outer);
}

namespace hosted {

void ScreenResized() {
  if (screenHolder != nullptr) screenHolder->Resized();
}

}  // namespace hosted

}  // namespace platform
