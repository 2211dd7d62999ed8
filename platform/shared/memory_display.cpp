#include "platform/shared/memory_display.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/canvas.h"
#include "platform/shared/pixel_format.h"
#include "platform/shared/surface_description.h"

namespace platform {

namespace {

// The largest side of a surface or display mode, as real displays have one:
// its square keeps every size and offset well within an int. Pictures are
// bounded as they load, by their pixels (platform/shared/bmp_file.h); one
// that is wider or taller than this is told as getting no surface.
constexpr DWORD LargestSide = 16384;

const PixelFormat& LockedFormat() {
  static const PixelFormat format = [] {
    PixelFormat made;
    PixelFormatFromMasks(16, Rgb565Masks.red, Rgb565Masks.green, Rgb565Masks.blue, &made);
    return made;
  }();
  return format;
}

bool SideFits(DWORD side) { return side > 0 && side <= LargestSide; }

class MemoryDisplay;

enum class SurfaceKind { Primary, BackBuffer, Offscreen };

class MemorySurface final : public IDirectDrawSurface {
 public:
  MemorySurface(MemoryDisplay& owner, SurfaceKind kind, int width, int height)
      : owner(owner), kind(kind), grid(width, height), canvas(grid), pitchPixels((width + 1) & ~1) {}

  HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC* description) override;
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) override;
  HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
  // Memory is never lost.
  HRESULT Restore() override { return DD_OK; }
  HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) override;
  HRESULT Unlock(void* rect) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
  ULONG Release() override;

  bool Busy() const { return dcOpen || locked; }
  bool InFlipChain() const { return kind != SurfaceKind::Offscreen; }
  // The back buffer is the earlier front until the flip has reached the
  // screen.
  bool StillDrawing() const;
  bool Contains(const RECT& r) const {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= grid.width &&
           r.bottom <= grid.height;
  }
  RECT Whole() const {
    return RECT{0, 0, static_cast<std::int32_t>(grid.width), static_cast<std::int32_t>(grid.height)};
  }

  MemoryDisplay& owner;
  const SurfaceKind kind;
  PixelGrid grid;
  Canvas canvas;
  MemorySurface* backBuffer = nullptr;  // the primary's, in a flip chain
  ULONG references = 1;
  bool dcOpen = false;
  bool locked = false;
  // Locked memory: RGB565, rows padded to whole 32-bit words. Unlock takes
  // over only the pixels written, so that the others keep their exact
  // colours.
  const int pitchPixels;
  std::vector<std::uint16_t> lockMemory;
  bool hasColorKey = false;
  DDCOLORKEY colorKey{};
};

class MemoryDisplay final : public IDirectDraw {
 public:
  explicit MemoryDisplay(std::unique_ptr<DisplayScreen> screen) : screen(std::move(screen)) {}
  ~MemoryDisplay() override {
    // The screen ends first: it may still be reading the front's picture.
    screen.reset();
    surfaces.clear();
  }

  // The level the game asks for, exclusive and full screen, for a window.
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    if (flags != (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;
    const HRESULT taken = screen->Take(window);
    if (taken == DD_OK) exclusive = true;
    return taken;
  }
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
    if (!exclusive) return DDERR_NOEXCLUSIVEMODE;
    if (bitsPerPixel != 16 || !SideFits(width) || !SideFits(height)) return DDERR_UNSUPPORTEDMODE;
    if (primary != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    if (!screen->StartMode(static_cast<int>(width), static_cast<int>(height))) return DDERR_GENERIC;
    modeWidth = static_cast<int>(width);
    modeHeight = static_cast<int>(height);
    return DD_OK;
  }
  HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) override;
  ULONG Release() override {
    if (--references > 0) return references;
    delete this;
    return 0;
  }

  // Ends a surface, a primary together with its back buffer.
  void EndSurface(MemorySurface* surface) {
    // The screen may still be reading the front's picture.
    if (surface->InFlipChain()) screen->WaitUntilShown();
    std::vector<MemorySurface*> ending{surface};
    if (surface->backBuffer != nullptr) ending.push_back(surface->backBuffer);
    if (surface == primary) primary = nullptr;
    std::erase_if(surfaces, [&](const std::unique_ptr<MemorySurface>& held) {
      return std::find(ending.begin(), ending.end(), held.get()) != ending.end();
    });
  }

  DisplayScreen& Screen() { return *screen; }

 private:
  MemorySurface* Adopt(SurfaceKind kind, int width, int height) {
    surfaces.push_back(std::make_unique<MemorySurface>(*this, kind, width, height));
    return surfaces.back().get();
  }

  ULONG references = 1;
  std::unique_ptr<DisplayScreen> screen;
  bool exclusive = false;
  int modeWidth = 0;
  int modeHeight = 0;
  MemorySurface* primary = nullptr;
  std::vector<std::unique_ptr<MemorySurface>> surfaces;
};

bool MemorySurface::StillDrawing() const { return InFlipChain() && owner.Screen().StillDrawing(); }

HRESULT MemoryDisplay::CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) {
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!ValidDescription(description) || outer != nullptr || (description->dwFlags & DDSD_CAPS) == 0) {
    return DDERR_INVALIDPARAMS;
  }
  // Only the display mode's own pixel format may be named.
  if ((description->dwFlags & DDSD_PIXELFORMAT) != 0) {
    const DDPIXELFORMAT& format = description->ddpfPixelFormat;
    if (format.dwRGBBitCount != 16 || format.dwRBitMask != Rgb565Masks.red || format.dwGBitMask != Rgb565Masks.green ||
        format.dwBBitMask != Rgb565Masks.blue) {
      return DDERR_INVALIDPARAMS;
    }
  }
  const DWORD caps = description->ddsCaps.dwCaps;
  try {
    surfaces.reserve(surfaces.size() + 2);
    if ((caps & DDSCAPS_PRIMARYSURFACE) != 0) {
      // The primary surface takes the mode's size; a flip chain has one
      // back buffer.
      if ((description->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0) return DDERR_INVALIDPARAMS;
      if (!exclusive) return DDERR_NOCOOPERATIVELEVELSET;
      if (modeWidth == 0) return DDERR_NOEXCLUSIVEMODE;
      if (primary != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;
      const bool flipChain = (caps & DDSCAPS_FLIP) != 0;
      if (flipChain && ((caps & DDSCAPS_COMPLEX) == 0 || (description->dwFlags & DDSD_BACKBUFFERCOUNT) == 0 ||
                        description->dwBackBufferCount != 1)) {
        return DDERR_INVALIDPARAMS;
      }
      primary = Adopt(SurfaceKind::Primary, modeWidth, modeHeight);
      if (flipChain) primary->backBuffer = Adopt(SurfaceKind::BackBuffer, modeWidth, modeHeight);
      *surface = primary;
    } else if ((caps & DDSCAPS_OFFSCREENPLAIN) != 0) {
      if ((description->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
          !SideFits(description->dwWidth) || !SideFits(description->dwHeight)) {
        return DDERR_INVALIDPARAMS;
      }
      *surface = Adopt(SurfaceKind::Offscreen, static_cast<int>(description->dwWidth),
                       static_cast<int>(description->dwHeight));
    } else {
      return DDERR_INVALIDPARAMS;
    }
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  if ((description->dwFlags & DDSD_CKSRCBLT) != 0) (*surface)->SetColorKey(DDCKEY_SRCBLT, &description->ddckCKSrcBlt);
  return DD_OK;
}

HRESULT MemorySurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) {
  if (caps == nullptr || attached == nullptr) return DDERR_INVALIDPARAMS;
  *attached = nullptr;
  if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || backBuffer == nullptr) return DDERR_NOTFOUND;
  *attached = backBuffer;
  return DD_OK;
}

HRESULT MemorySurface::GetDC(HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (StillDrawing()) return DDERR_WASSTILLDRAWING;
  // A new context: the text colours of an earlier one are gone.
  canvas = Canvas(grid);
  dcOpen = true;
  *dc = &canvas;
  return DD_OK;
}

HRESULT MemorySurface::ReleaseDC(HDC dc) {
  if (!dcOpen || dc != &canvas) return DDERR_NODC;
  dcOpen = false;
  if (kind == SurfaceKind::Primary) owner.Screen().Show(grid);
  return DD_OK;
}

HRESULT MemorySurface::GetSurfaceDesc(DDSURFACEDESC* description) {
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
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
  DWORD caps = DDSCAPS_OFFSCREENPLAIN;
  if (kind == SurfaceKind::Primary) {
    caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
    if (backBuffer != nullptr) {
      caps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
      description->dwFlags |= DDSD_BACKBUFFERCOUNT;
      description->dwBackBufferCount = 1;
    }
  } else if (kind == SurfaceKind::BackBuffer) {
    caps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  }
  description->ddsCaps.dwCaps = caps | DDSCAPS_SYSTEMMEMORY;
  if (hasColorKey) {
    description->dwFlags |= DDSD_CKSRCBLT;
    description->ddckCKSrcBlt = colorKey;
  }
  return DD_OK;
}

HRESULT MemorySurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) {
  auto* from = dynamic_cast<MemorySurface*>(source);
  if (from == nullptr || &from->owner != &owner) return DDERR_INVALIDPARAMS;
  const RECT area = sourceRect != nullptr ? *sourceRect : from->Whole();
  if (!from->Contains(area)) return DDERR_INVALIDRECT;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (x > static_cast<DWORD>(grid.width) || y > static_cast<DWORD>(grid.height) ||
      static_cast<DWORD>(width) > static_cast<DWORD>(grid.width) - x ||
      static_cast<DWORD>(height) > static_cast<DWORD>(grid.height) - y) {
    return DDERR_INVALIDRECT;
  }
  if (Busy() || from->Busy()) return DDERR_SURFACEBUSY;
  if (StillDrawing()) return DDERR_WASSTILLDRAWING;

  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && from->hasColorKey;
  // A copy within one surface may overlap itself: take the rows out first.
  PixelGrid taken;
  const PixelGrid* rows = &from->grid;
  int left = area.left;
  int top = area.top;
  if (from == this) {
    try {
      taken = PixelGrid(width, height);
    } catch (const std::bad_alloc&) {
      return DDERR_OUTOFMEMORY;
    }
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
  if (kind == SurfaceKind::Primary) owner.Screen().Show(grid);
  return DD_OK;
}

HRESULT MemorySurface::Flip(IDirectDrawSurface* target, DWORD /*flags*/) {
  if (kind != SurfaceKind::Primary || backBuffer == nullptr) return DDERR_NOTFLIPPABLE;
  if (target != nullptr && target != backBuffer) return DDERR_INVALIDPARAMS;
  if (Busy() || backBuffer->Busy()) return DDERR_SURFACEBUSY;
  if (StillDrawing()) return DDERR_WASSTILLDRAWING;
  std::swap(grid.pixels, backBuffer->grid.pixels);
  grid.MarkAllChanged();
  backBuffer->grid.MarkAllChanged();
  owner.Screen().Flipped(grid);
  return DD_OK;
}

HRESULT MemorySurface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD /*flags*/, HANDLE /*event*/) {
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
  const RECT area = rect != nullptr ? *rect : Whole();
  if (!Contains(area)) return DDERR_INVALIDRECT;
  if (Busy()) return DDERR_SURFACEBUSY;
  if (StillDrawing()) return DDERR_WASSTILLDRAWING;
  try {
    lockMemory.assign(static_cast<std::size_t>(pitchPixels) * grid.height, 0);
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  PackGrid(grid, LockedFormat(), reinterpret_cast<unsigned char*>(lockMemory.data()), pitchPixels * 2);
  locked = true;
  GetSurfaceDesc(description);
  description->dwFlags |= DDSD_LPSURFACE;
  description->lpSurface =
      &lockMemory[static_cast<std::size_t>(area.top) * pitchPixels + static_cast<std::size_t>(area.left)];
  return DD_OK;
}

HRESULT MemorySurface::Unlock(void* /*rect*/) {
  if (!locked) return DDERR_NOTLOCKED;
  locked = false;
  ReconcileGrid(grid, LockedFormat(), reinterpret_cast<const unsigned char*>(lockMemory.data()), pitchPixels * 2);
  lockMemory = {};
  if (kind == SurfaceKind::Primary) owner.Screen().Show(grid);
  return DD_OK;
}

HRESULT MemorySurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
  hasColorKey = key != nullptr;
  if (key != nullptr) colorKey = *key;
  return DD_OK;
}

ULONG MemorySurface::Release() {
  // A back buffer ends with its chain.
  if (kind == SurfaceKind::BackBuffer) return 1;
  if (--references > 0) return references;
  owner.EndSurface(this);
  return 0;
}

}  // namespace

HRESULT CreateDisplayOnScreen(std::unique_ptr<DisplayScreen> screen, IDirectDraw** displayObject) {
  if (displayObject == nullptr) return DDERR_INVALIDPARAMS;
  *displayObject = nullptr;
  if (screen == nullptr) return DDERR_INVALIDPARAMS;
  *displayObject = new (std::nothrow) MemoryDisplay(std::move(screen));
  return *displayObject != nullptr ? DD_OK : DDERR_OUTOFMEMORY;
}

HRESULT CreateMemoryDirectDraw(GUID* driver, IDirectDraw** displayObject, void* outer) {
  if (displayObject == nullptr) return DDERR_INVALIDPARAMS;
  *displayObject = nullptr;
  if (driver != nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  std::unique_ptr<DisplayScreen> noScreen(new (std::nothrow) DisplayScreen());
  if (noScreen == nullptr) return DDERR_OUTOFMEMORY;
  return CreateDisplayOnScreen(std::move(noScreen), displayObject);
}

}  // namespace platform
