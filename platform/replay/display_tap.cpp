#include "platform/replay/display_tap.h"

#include <algorithm>
#include <vector>

#include "platform/replay/replay_session.h"

namespace platform::replay {

namespace {

// Passes a call through the session, which makes the real one or not.
template <typename Call>
HRESULT Through(SessionTap& session, DisplayCall which, Call call, Reach reach = Reach::Pictures) {
  return session.DisplayResult(
      which, [](void* context) { return (*static_cast<Call*>(context))(); }, &call, reach);
}

class TappedDisplay;

class TappedSurface final : public IDirectDrawSurface {
 public:
  TappedSurface(TappedDisplay& display, IDirectDrawSurface* real, bool owned, bool onScreen)
      : display(display), real(real), owned(owned), onScreen(onScreen) {}
  ~TappedSurface() override { delete attached; }

  HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** surface) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC* description) override;
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) override;
  HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
  HRESULT Restore() override;
  HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) override;
  HRESULT Unlock(void* rect) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
  ULONG Release() override;

  // The real surface behind a surface the game hands in (its own, or any
  // other it may have).
  static IDirectDrawSurface* Real(IDirectDrawSurface* surface) {
    auto* tapped = dynamic_cast<TappedSurface*>(surface);
    return tapped != nullptr ? tapped->real : surface;
  }

  TappedDisplay& display;
  IDirectDrawSurface* const real;
  // An attached surface lives as long as its chain and takes no reference:
  // its object here is its front's.
  const bool owned;
  // The primary surface and its back buffer: what is copied onto them or
  // flipped reaches the screen and nothing else.
  const bool onScreen;
  TappedSurface* attached = nullptr;
};

class TappedDisplay final : public IDirectDraw {
 public:
  TappedDisplay(SessionTap& session, IDirectDraw* real) : session(session), real(real) {}

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    return Through(session, DisplayCall::SetCooperativeLevel, [&] { return real->SetCooperativeLevel(window, flags); });
  }
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
    return Through(session, DisplayCall::SetDisplayMode,
                   [&] { return real->SetDisplayMode(width, height, bitsPerPixel); });
  }
  HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) override {
    IDirectDrawSurface* made = nullptr;
    const HRESULT result = Through(session, DisplayCall::CreateSurface, [&] {
      made = nullptr;
      return real->CreateSurface(description, &made, outer);
    });
    if (surface == nullptr) return result;
    *surface = nullptr;
    if (made == nullptr) return result;
    if (result != DD_OK) {
      made->Release();
      return result;
    }
    const bool primary = description != nullptr && (description->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
    auto* tapped = new TappedSurface(*this, made, true, primary);
    surfaces.push_back(tapped);
    *surface = tapped;
    return result;
  }
  ULONG Release() override {
    const ULONG left = real->Release();
    if (left > 0) return left;
    // The surfaces end with their display.
    for (TappedSurface* surface : surfaces) delete surface;
    delete this;
    return 0;
  }

  void Forget(TappedSurface* surface) {
    surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), surface), surfaces.end());
  }

  SessionTap& session;
  IDirectDraw* const real;
  std::vector<TappedSurface*> surfaces;
};

HRESULT TappedSurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** surface) {
  IDirectDrawSurface* found = nullptr;
  const HRESULT result = Through(display.session, DisplayCall::GetAttachedSurface, [&] {
    found = nullptr;
    return real->GetAttachedSurface(caps, &found);
  });
  if (surface == nullptr) return result;
  *surface = nullptr;
  if (result != DD_OK || found == nullptr) return result;
  if (attached == nullptr || attached->real != found) {
    delete attached;
    attached = new TappedSurface(display, found, false, onScreen);
  }
  *surface = attached;
  return result;
}

HRESULT TappedSurface::GetDC(HDC* dc) {
  return Through(display.session, DisplayCall::GetDC, [&] { return real->GetDC(dc); });
}

HRESULT TappedSurface::ReleaseDC(HDC dc) {
  // The canvas holds the picture as the game finished it.
  if (dc != nullptr && dc->grid != nullptr) display.session.PictureFinished(*dc->grid);
  return Through(display.session, DisplayCall::ReleaseDC, [&] { return real->ReleaseDC(dc); });
}

HRESULT TappedSurface::GetSurfaceDesc(DDSURFACEDESC* description) {
  return Through(display.session, DisplayCall::GetSurfaceDesc, [&] { return real->GetSurfaceDesc(description); });
}

HRESULT TappedSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags) {
  IDirectDrawSurface* from = Real(source);
  return Through(
      display.session, DisplayCall::BltFast, [&] { return real->BltFast(x, y, from, sourceRect, flags); },
      onScreen ? Reach::ScreenOnly : Reach::Pictures);
}

HRESULT TappedSurface::Flip(IDirectDrawSurface* target, DWORD flags) {
  IDirectDrawSurface* to = Real(target);
  const HRESULT result = Through(
      display.session, DisplayCall::Flip, [&] { return real->Flip(to, flags); }, Reach::ScreenOnly);
  if (result == DD_OK) display.session.FrameShown();
  return result;
}

HRESULT TappedSurface::Restore() {
  return Through(display.session, DisplayCall::Restore, [&] { return real->Restore(); });
}

HRESULT TappedSurface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) {
  return Through(display.session, DisplayCall::Lock, [&] { return real->Lock(rect, description, flags, event); });
}

HRESULT TappedSurface::Unlock(void* rect) {
  return Through(display.session, DisplayCall::Unlock, [&] { return real->Unlock(rect); });
}

HRESULT TappedSurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  return Through(display.session, DisplayCall::SetColorKey, [&] { return real->SetColorKey(flags, key); });
}

ULONG TappedSurface::Release() {
  if (!owned) return 1;
  const ULONG left = real->Release();
  if (left > 0) return left;
  display.Forget(this);
  delete this;
  return 0;
}

}  // namespace

IDirectDraw* WrapDisplay(SessionTap& session, IDirectDraw* real) { return new TappedDisplay(session, real); }

}  // namespace platform::replay
