// The display on DirectDraw: the display object, the flip chain and the
// offscreen surfaces, each the real DirectDraw object behind the game's
// interface.
//
// A surface that the game draws on keeps an exact-colour picture of its own
// (the field is the game's collision map, and a real 16-bit surface turns
// 0x808080 into 0x848284). Its canvas is that picture; when the canvas is
// closed, and again before the surface is copied or locked if that did not
// succeed, the picture is packed into the real surface in the pixel format
// that the surface reports. A surface whose real memory changes underneath
// (a copy into it, a flip) reads its picture back from that memory the next
// time a canvas is opened on it.
//
// The flip keeps the display's refresh beat: see RefreshBeat.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "platform/win32/performance_counter.h"
#include "platform/win32/window_object.h"
#include "platform/win32/windows_bridge.h"

namespace platform {

namespace {

class Win32DirectDraw;

// What the exact picture of a surface is to its real memory.
enum class PictureState {
  None,    // no picture yet: the real memory is all there is
  InStep,  // the real memory holds the picture packed
  Ahead,   // the picture has changes the real memory lacks
  Behind,  // the real memory changed: the picture must be read back
};

// A display that tells no refresh rate (0 or 1, "the hardware's default") is
// taken to refresh 60 times a second.
constexpr int AssumedRefreshRate = 60;

// The screen's refreshes per second, as the display tells them now.
int ScreenRefreshRate() {
  ::HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return AssumedRefreshRate;
  const int rate = ::GetDeviceCaps(screen, VREFRESH);
  ::ReleaseDC(nullptr, screen);
  return rate > 1 ? rate : AssumedRefreshRate;
}

// The display's refreshes, as the flip chain follows them. A real display
// takes a flipped picture at its next refresh, so outside the running step,
// where the frames come one after another, a flip comes once a refresh;
// Wine's DirectDraw takes every flip at once, and the frames would take a
// whole core for pictures that no screen shows. A flip that comes before the
// next refresh after the last one is therefore answered "still drawing", once
// the refresh has come: the frame asks again at once and the flip is taken.
// Refreshes follow one another on a fixed beat from the chain's first flip,
// so that a late wake-up makes one frame late and not every frame after it;
// a flip that comes after the next refresh (the running step's, 40 ms after
// the last) is taken at once.
class RefreshBeat {
 public:
  // Whether a flip now would come before the display could take it; if so,
  // the refresh has come by the return.
  bool WaitedForRefresh() {
    if (!started) return false;
    const double now = win32::PerformanceCounterMilliseconds();
    if (now >= nextRefresh) return false;
    // Sleep takes whole milliseconds: the wait ends at the refresh or up to
    // a millisecond after it, which the fixed beat takes back.
    ::Sleep(static_cast<::DWORD>(std::ceil(nextRefresh - now)));
    return true;
  }
  // The display took a flip now: it takes the next one at the refresh after.
  void Flipped() {
    const double now = win32::PerformanceCounterMilliseconds();
    if (!started) {
      started = true;
      firstRefresh = now;
      interval = 1000.0 / ScreenRefreshRate();
    }
    nextRefresh = firstRefresh + (std::floor((now - firstRefresh) / interval) + 1.0) * interval;
  }
  // The display may have changed (a lost chain given back): the beat starts
  // again, at the next flip, from the refresh rate that the display tells
  // then.
  void Restart() { started = false; }

 private:
  bool started = false;
  double interval = 0.0;
  double firstRefresh = 0.0;
  double nextRefresh = 0.0;
};

class Win32Surface final : public platform::IDirectDrawSurface {
 public:
  Win32Surface(Win32DirectDraw& owner, ::IDirectDrawSurface* real) : owner(owner), real(real) {}
  ~Win32Surface() override = default;

  HRESULT GetAttachedSurface(platform::DDSCAPS* caps, platform::IDirectDrawSurface** attached) override;
  HRESULT GetDC(platform::HDC* dc) override;
  HRESULT ReleaseDC(platform::HDC dc) override;
  HRESULT GetSurfaceDesc(platform::DDSURFACEDESC* description) override;
  HRESULT BltFast(DWORD x, DWORD y, platform::IDirectDrawSurface* source, platform::RECT* sourceRect,
                  DWORD flags) override;
  HRESULT Flip(platform::IDirectDrawSurface* target, DWORD flags) override;
  HRESULT Restore() override;
  HRESULT Lock(platform::RECT* rect, platform::DDSURFACEDESC* description, DWORD flags, HANDLE event) override;
  HRESULT Unlock(void* rect) override;
  HRESULT SetColorKey(DWORD flags, platform::DDCOLORKEY* key) override;
  ULONG Release() override;

  // Ends the real surface, whatever references are left: the display object
  // does this for every surface it made when it ends.
  void End();

  // The picture packed into the real surface, if it has changes that the
  // real surface lacks.
  HRESULT BringUpToDate();
  void MemoryChanged() {
    if (state != PictureState::None) state = PictureState::Behind;
  }

  Win32DirectDraw& owner;
  ::IDirectDrawSurface* real;
  Win32Surface* backBuffer = nullptr;  // the flip chain's, on a primary surface
  bool inChain = false;                // a back buffer: it ends with its chain
  ULONG references = 1;

 private:
  // Makes the picture, reading the real memory, if there is none or it is
  // behind.
  void TakePictureFromMemory();

  PixelGrid picture;
  Canvas canvas{picture};
  PictureState state = PictureState::None;
  RefreshBeat refreshes;  // of the screen, on a surface that is flipped
  bool canvasOpen = false;
  bool locked = false;
  void* lockedMemory = nullptr;
};

class Win32DirectDraw final : public platform::IDirectDraw {
 public:
  explicit Win32DirectDraw(::IDirectDraw* real) : real(real) {}
  ~Win32DirectDraw() override = default;

  HRESULT SetCooperativeLevel(platform::HWND window, DWORD flags) override {
    return real->SetCooperativeLevel(window != nullptr ? window->handle : nullptr, flags);
  }
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
    return real->SetDisplayMode(width, height, bitsPerPixel);
  }
  HRESULT CreateSurface(platform::DDSURFACEDESC* description, platform::IDirectDrawSurface** surface,
                        void* outer) override;
  ULONG Release() override;

  Win32Surface* Adopt(::IDirectDrawSurface* realSurface);
  void Forget(Win32Surface* surface) { std::erase(surfaces, surface); }

  ::IDirectDraw* real;

 private:
  ULONG references = 1;
  std::vector<Win32Surface*> surfaces;
};

// The game's description of a surface as DirectDraw takes it, and back.
::DDSURFACEDESC SystemDescription(const platform::DDSURFACEDESC& game) {
  ::DDSURFACEDESC system{};
  system.dwSize = sizeof system;
  system.dwFlags = game.dwFlags;
  system.dwHeight = game.dwHeight;
  system.dwWidth = game.dwWidth;
  system.lPitch = game.lPitch;
  system.dwBackBufferCount = game.dwBackBufferCount;
  system.ddckCKSrcBlt.dwColorSpaceLowValue = game.ddckCKSrcBlt.dwColorSpaceLowValue;
  system.ddckCKSrcBlt.dwColorSpaceHighValue = game.ddckCKSrcBlt.dwColorSpaceHighValue;
  system.ddpfPixelFormat.dwSize = sizeof system.ddpfPixelFormat;
  system.ddpfPixelFormat.dwFlags = game.ddpfPixelFormat.dwFlags;
  system.ddpfPixelFormat.dwRGBBitCount = game.ddpfPixelFormat.dwRGBBitCount;
  system.ddpfPixelFormat.dwRBitMask = game.ddpfPixelFormat.dwRBitMask;
  system.ddpfPixelFormat.dwGBitMask = game.ddpfPixelFormat.dwGBitMask;
  system.ddpfPixelFormat.dwBBitMask = game.ddpfPixelFormat.dwBBitMask;
  system.ddsCaps.dwCaps = game.ddsCaps.dwCaps;
  return system;
}

void TellGame(const ::DDSURFACEDESC& system, platform::DDSURFACEDESC* game) {
  game->dwFlags = system.dwFlags;
  game->dwHeight = system.dwHeight;
  game->dwWidth = system.dwWidth;
  game->lPitch = system.lPitch;
  game->dwBackBufferCount = system.dwBackBufferCount;
  game->lpSurface = system.lpSurface;
  game->ddckCKSrcBlt.dwColorSpaceLowValue = system.ddckCKSrcBlt.dwColorSpaceLowValue;
  game->ddckCKSrcBlt.dwColorSpaceHighValue = system.ddckCKSrcBlt.dwColorSpaceHighValue;
  game->ddpfPixelFormat.dwFlags = system.ddpfPixelFormat.dwFlags;
  game->ddpfPixelFormat.dwRGBBitCount = system.ddpfPixelFormat.dwRGBBitCount;
  game->ddpfPixelFormat.dwRBitMask = system.ddpfPixelFormat.dwRBitMask;
  game->ddpfPixelFormat.dwGBitMask = system.ddpfPixelFormat.dwGBitMask;
  game->ddpfPixelFormat.dwBBitMask = system.ddpfPixelFormat.dwBBitMask;
  game->ddsCaps.dwCaps = system.ddsCaps.dwCaps;
}

// The format of locked memory, if the canvases' colours can be packed into
// it: an RGB format of 16, 24 or 32 bits.
bool FormatOfLock(const ::DDSURFACEDESC& locked, PixelFormat* format) {
  const ::DDPIXELFORMAT& pixels = locked.ddpfPixelFormat;
  if ((pixels.dwFlags & DDPF_RGB) == 0) return false;
  return PixelFormatFromMasks(static_cast<int>(pixels.dwRGBBitCount), pixels.dwRBitMask, pixels.dwGBitMask,
                              pixels.dwBBitMask, format);
}

// Locks the whole surface, waiting while it is busy: the back end's own
// packing and reading of pictures, not the game's locks, which never wait.
HRESULT LockWhole(::IDirectDrawSurface* real, ::DDSURFACEDESC* locked, DWORD access) {
  *locked = {};
  locked->dwSize = sizeof *locked;
  return real->Lock(nullptr, locked, DDLOCK_WAIT | access, nullptr);
}

Win32Surface* OwnSurface(platform::IDirectDrawSurface* surface) { return dynamic_cast<Win32Surface*>(surface); }

// The display's answer that it is still drawing, given after a short wait:
// the game asks again at once for as long as it gets this answer, and
// without the wait its repeats would take a whole core while the display
// gets on with its picture. A millisecond is a small part of a refresh.
HRESULT AfterStillDrawing(HRESULT result) {
  if (result == DDERR_WASSTILLDRAWING) ::Sleep(1);
  return result;
}

HRESULT Win32Surface::GetAttachedSurface(platform::DDSCAPS* caps, platform::IDirectDrawSurface** attached) {
  if (caps == nullptr || attached == nullptr) return DDERR_INVALIDPARAMS;
  if (backBuffer != nullptr && caps->dwCaps == DDSCAPS_BACKBUFFER) {
    *attached = backBuffer;
    return DD_OK;
  }
  ::DDSCAPS systemCaps{};
  systemCaps.dwCaps = caps->dwCaps;
  ::IDirectDrawSurface* realAttached = nullptr;
  const HRESULT result = real->GetAttachedSurface(&systemCaps, &realAttached);
  if (result != DD_OK) return result;
  Win32Surface* made = owner.Adopt(realAttached);
  if (made == nullptr) {
    realAttached->Release();
    return DDERR_OUTOFMEMORY;
  }
  // The attached surface lives as long as its chain: the primary surface
  // ends it with itself.
  if (caps->dwCaps == DDSCAPS_BACKBUFFER) {
    backBuffer = made;
    made->inChain = true;
  }
  *attached = made;
  return DD_OK;
}

void Win32Surface::TakePictureFromMemory() {
  if (state != PictureState::None && state != PictureState::Behind) return;
  ::DDSURFACEDESC locked;
  if (LockWhole(real, &locked, DDLOCK_READONLY) != DD_OK) {
    // Memory that cannot be had shows nothing: the picture starts black.
    if (state == PictureState::None) {
      ::DDSURFACEDESC size{};
      size.dwSize = sizeof size;
      real->GetSurfaceDesc(&size);
      picture = PixelGrid(static_cast<int>(size.dwWidth), static_cast<int>(size.dwHeight));
    }
    state = PictureState::Ahead;
    return;
  }
  PixelFormat format;
  const bool known = FormatOfLock(locked, &format);
  if (static_cast<DWORD>(picture.width) != locked.dwWidth || static_cast<DWORD>(picture.height) != locked.dwHeight) {
    picture = PixelGrid(static_cast<int>(locked.dwWidth), static_cast<int>(locked.dwHeight));
  }
  if (known) {
    ReconcileGrid(picture, format, static_cast<const unsigned char*>(locked.lpSurface), locked.lPitch);
  }
  real->Unlock(locked.lpSurface);
  state = PictureState::InStep;
}

HRESULT Win32Surface::BringUpToDate() {
  if (state != PictureState::Ahead) return DD_OK;
  ::DDSURFACEDESC locked;
  const HRESULT result = LockWhole(real, &locked, DDLOCK_WRITEONLY);
  if (result != DD_OK) return result;
  PixelFormat format;
  HRESULT packed = DDERR_UNSUPPORTEDFORMAT;
  if (FormatOfLock(locked, &format) && static_cast<DWORD>(picture.width) <= locked.dwWidth &&
      static_cast<DWORD>(picture.height) <= locked.dwHeight) {
    PackGrid(picture, format, static_cast<unsigned char*>(locked.lpSurface), locked.lPitch);
    packed = DD_OK;
  }
  real->Unlock(locked.lpSurface);
  if (packed == DD_OK) state = PictureState::InStep;
  return packed;
}

HRESULT Win32Surface::GetDC(platform::HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  if (canvasOpen || locked) return DDERR_SURFACEBUSY;
  TakePictureFromMemory();
  canvasOpen = true;
  *dc = &canvas;
  return DD_OK;
}

HRESULT Win32Surface::ReleaseDC(platform::HDC dc) {
  if (!canvasOpen || dc != &canvas) return DDERR_NODC;
  canvasOpen = false;
  state = PictureState::Ahead;
  // A surface that is lost now takes its picture later, before it is copied.
  BringUpToDate();
  return DD_OK;
}

HRESULT Win32Surface::GetSurfaceDesc(platform::DDSURFACEDESC* description) {
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
  ::DDSURFACEDESC system{};
  system.dwSize = sizeof system;
  const HRESULT result = real->GetSurfaceDesc(&system);
  if (result == DD_OK) TellGame(system, description);
  return result;
}

HRESULT Win32Surface::BltFast(DWORD x, DWORD y, platform::IDirectDrawSurface* source, platform::RECT* sourceRect,
                              DWORD flags) {
  Win32Surface* from = OwnSurface(source);
  if (from == nullptr) return DDERR_INVALIDPARAMS;
  HRESULT result = from->BringUpToDate();
  if (result != DD_OK) return result;
  result = BringUpToDate();
  if (result != DD_OK) return result;
  ::RECT rect{};
  ::RECT* area = nullptr;
  if (sourceRect != nullptr) {
    rect = {sourceRect->left, sourceRect->top, sourceRect->right, sourceRect->bottom};
    area = &rect;
  }
  result = AfterStillDrawing(real->BltFast(x, y, from->real, area, flags));
  if (result == DD_OK) MemoryChanged();
  return result;
}

HRESULT Win32Surface::Flip(platform::IDirectDrawSurface* target, DWORD flags) {
  Win32Surface* to = nullptr;
  if (target != nullptr && (to = OwnSurface(target)) == nullptr) return DDERR_INVALIDPARAMS;
  if (refreshes.WaitedForRefresh()) return DDERR_WASSTILLDRAWING;
  HRESULT result = BringUpToDate();
  if (result != DD_OK) return result;
  Win32Surface* other = to != nullptr ? to : backBuffer;
  if (other != nullptr) {
    result = other->BringUpToDate();
    if (result != DD_OK) return result;
  }
  result = AfterStillDrawing(real->Flip(to != nullptr ? to->real : nullptr, flags));
  if (result == DD_OK) {
    refreshes.Flipped();
    // Front and back traded their memory.
    MemoryChanged();
    if (other != nullptr) other->MemoryChanged();
  }
  return result;
}

HRESULT Win32Surface::Restore() {
  const bool lost = real->IsLost() == DDERR_SURFACELOST;
  const HRESULT result = real->Restore();
  if (result == DD_OK && lost) refreshes.Restart();
  // The memory came back empty: the picture, which the canvases kept, goes
  // into it again before the surface is next copied.
  if (result == DD_OK && lost && state != PictureState::None) state = PictureState::Ahead;
  return result;
}

HRESULT Win32Surface::Lock(platform::RECT* rect, platform::DDSURFACEDESC* description, DWORD flags, HANDLE event) {
  if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
  if (canvasOpen || locked) return DDERR_SURFACEBUSY;
  HRESULT result = BringUpToDate();
  if (result != DD_OK) return result;
  ::RECT area{};
  if (rect != nullptr) area = {rect->left, rect->top, rect->right, rect->bottom};
  ::DDSURFACEDESC system{};
  system.dwSize = sizeof system;
  result = real->Lock(rect != nullptr ? &area : nullptr, &system, flags, event);
  if (result != DD_OK) return result;
  TellGame(system, description);
  locked = true;
  lockedMemory = system.lpSurface;
  return DD_OK;
}

HRESULT Win32Surface::Unlock(void* /*rect*/) {
  if (!locked) return DDERR_NOTLOCKED;
  locked = false;
  const HRESULT result = real->Unlock(lockedMemory);
  // What was written into the memory while it was locked becomes the
  // picture's when a canvas is next opened; the pixels left alone keep
  // their exact colours.
  MemoryChanged();
  return result;
}

HRESULT Win32Surface::SetColorKey(DWORD flags, platform::DDCOLORKEY* key) {
  if (key == nullptr) return real->SetColorKey(flags, nullptr);
  ::DDCOLORKEY system{key->dwColorSpaceLowValue, key->dwColorSpaceHighValue};
  return real->SetColorKey(flags, &system);
}

ULONG Win32Surface::Release() {
  if (inChain) return 0;
  if (--references != 0) return references;
  End();
  owner.Forget(this);
  delete this;
  return 0;
}

void Win32Surface::End() {
  if (backBuffer != nullptr) {
    backBuffer->real->Release();
    backBuffer->real = nullptr;
    owner.Forget(backBuffer);
    delete backBuffer;
    backBuffer = nullptr;
  }
  if (real != nullptr) real->Release();
  real = nullptr;
}

HRESULT Win32DirectDraw::CreateSurface(platform::DDSURFACEDESC* description, platform::IDirectDrawSurface** surface,
                                       void* outer) {
  if (!ValidDescription(description) || surface == nullptr) return DDERR_INVALIDPARAMS;
  ::DDSURFACEDESC system = SystemDescription(*description);
  ::IDirectDrawSurface* realSurface = nullptr;
  const HRESULT result = real->CreateSurface(&system, &realSurface, static_cast<::IUnknown*>(outer));
  if (result != DD_OK) return result;
  Win32Surface* made = Adopt(realSurface);
  if (made == nullptr) {
    realSurface->Release();
    return DDERR_OUTOFMEMORY;
  }
  *surface = made;
  return DD_OK;
}

Win32Surface* Win32DirectDraw::Adopt(::IDirectDrawSurface* realSurface) {
  try {
    auto made = std::make_unique<Win32Surface>(*this, realSurface);
    surfaces.push_back(made.get());
    return made.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ULONG Win32DirectDraw::Release() {
  if (--references != 0) return references;
  // The display object ends every surface made through it, as DirectDraw
  // does: their last references go before the object's own.
  // A back buffer was made after its chain's primary surface, which ends it.
  while (!surfaces.empty()) {
    Win32Surface* surface = surfaces.front();
    surface->End();
    Forget(surface);
    delete surface;
  }
  real->Release();
  delete this;
  return 0;
}

}  // namespace

HRESULT BackEndDirectDrawCreate(platform::GUID* driver, platform::IDirectDraw** displayObject, void* outer) {
  if (displayObject == nullptr) return DDERR_INVALIDPARAMS;
  ::IDirectDraw* real = nullptr;
  const HRESULT result = ::DirectDrawCreate(reinterpret_cast<::GUID*>(driver), &real, static_cast<::IUnknown*>(outer));
  if (result != DD_OK) return result;
  try {
    *displayObject = new Win32DirectDraw(real);
  } catch (const std::bad_alloc&) {
    real->Release();
    return DDERR_OUTOFMEMORY;
  }
  return DD_OK;
}

}  // namespace platform
