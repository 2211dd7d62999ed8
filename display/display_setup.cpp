// Taking the screen at start-up, making the surfaces and loading the two
// pictures; and giving everything back at the end.
#include "display/display_setup.h"

#include <cstdio>
#include <string>

#include "display/bitmap_surface.h"
#include "display/color_key.h"
#include "display/display_objects.h"
#include "game/palette.h"
#include "platform/canvas.h"
#include "platform/direct_draw.h"
#include "platform/error_line.h"

using namespace platform;

namespace {

constexpr const char* StatusPictureName = "title.bmp";
constexpr const char* SplashPictureName = "splath.bmp";
// The splash surface's first size, before its picture takes its place.
constexpr DWORD SplashWidth = 320;
constexpr DWORD SplashHeight = 300;

// Tells the player why the game cannot start, lets go of the display and
// ends the window; the set-up then answers 0.
int FailWithText(HWND window, const char* text) {
  MessageBoxA(window, text, "ERROR", MB_OK);
  ReleaseDisplay();
  DestroyWindow(window);
  return 0;
}

int FailWithCode(HWND window, HRESULT code) {
  char text[64];
  wsprintfA(text, "Woops\nDirect Draw Init Failed (%08lx)\n",
            static_cast<unsigned long>(static_cast<std::uint32_t>(code)));
  return FailWithText(window, text);
}

int FailWithPicture(HWND window, const std::string& problem) {
  const std::string text = std::string("Woops\n") + StatusPictureName + " " + problem + "\n";
  return FailWithText(window, text.c_str());
}

HRESULT CreateOffscreenSurface(DWORD width, DWORD height, IDirectDrawSurface** surface) {
  DDSURFACEDESC description;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  description.dwWidth = width;
  description.dwHeight = height;
  return DisplayObject->CreateSurface(&description, surface, nullptr);
}

// A creation that gave DD_OK but no surface still has nothing to work with.
HRESULT Made(HRESULT result, const IDirectDrawSurface* surface) {
  return result == DD_OK && surface == nullptr ? DDERR_GENERIC : result;
}

// Fills the top of the surface, the field's rows, with black, if it gives a
// canvas.
void ClearField(IDirectDrawSurface* surface) {
  HDC canvas = nullptr;
  if (surface->GetDC(&canvas) != DD_OK) return;
  HBRUSH brush = CreateSolidBrush(Black);
  HRGN region = CreateRectRgn(0, 0, FieldWidth, FieldHeight);
  FillRgn(canvas, region, brush);
  DeleteObject(region);
  DeleteObject(brush);
  surface->ReleaseDC(canvas);
}

}  // namespace

int SetUpDisplay(HWND window) {
  HRESULT result = DirectDrawCreate(nullptr, &DisplayObject, nullptr);
  if (result != DD_OK) return FailWithCode(window, result);

  result = DisplayObject->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  if (result != DD_OK) return FailWithCode(window, result);

  result = DisplayObject->SetDisplayMode(ScreenWidth, ScreenHeight, 16);
  if (result != DD_OK) return FailWithCode(window, result);

  // Every frame uses the flip chain and the field: without any of them the
  // game cannot show a frame, so their failures end the set-up too.
  DDSURFACEDESC primary;
  primary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  primary.dwBackBufferCount = 1;
  result = DisplayObject->CreateSurface(&primary, &PrimarySurface, nullptr);
  result = Made(result, PrimarySurface);
  if (result != DD_OK) return FailWithCode(window, result);

  DDSCAPS backBufferCaps;
  backBufferCaps.dwCaps = DDSCAPS_BACKBUFFER;
  result = PrimarySurface->GetAttachedSurface(&backBufferCaps, &BackBuffer);
  result = Made(result, BackBuffer);
  if (result != DD_OK) return FailWithCode(window, result);

  result = CreateOffscreenSurface(FieldWidth, FieldHeight, &FieldSurface);
  result = Made(result, FieldSurface);
  if (result != DD_OK) return FailWithCode(window, result);

  const HRESULT splashMade = CreateOffscreenSurface(SplashWidth, SplashHeight, &SplashSurface);

  // The status bar shows the top-left 640 x 39 pixels of its picture in
  // every frame: a picture that is missing or smaller than that would leave
  // a game that never shows a frame.
  std::string problem;
  StatusSurface = LoadBitmapSurface(DisplayObject, StatusPictureName, 0, 0, &problem);
  if (StatusSurface == nullptr) return FailWithPicture(window, problem);
  DDSURFACEDESC status;
  StatusSurface->GetSurfaceDesc(&status);
  if (status.dwWidth < StatusBarWidth || status.dwHeight < StatusBarHeight) {
    char text[128];
    std::snprintf(text, sizeof text, "is %u x %u pixels, smaller than the status bar's %d x %d", status.dwWidth,
                  status.dwHeight, StatusBarWidth, StatusBarHeight);
    return FailWithPicture(window, text);
  }
  SetSourceColorKey(StatusSurface, Black);

  // Nothing shows the splash picture, so the game goes on without it; the
  // surface made for it above stays in its place.
  IDirectDrawSurface* splash = LoadBitmapSurface(DisplayObject, SplashPictureName, 0, 0, &problem);
  if (splash != nullptr) {
    SplashSurface = splash;
  } else {
    WriteErrorLine("%s was not loaded: it %s", SplashPictureName, problem.c_str());
  }
  if (SplashSurface != nullptr) SetSourceColorKey(SplashSurface, Black);

  ClearField(FieldSurface);

  if (splashMade != DD_OK) return FailWithCode(window, splashMade);

  // The visible screen: the field's rows, if the primary surface gives a
  // canvas.
  ClearField(PrimarySurface);
  return 1;
}

void ReleaseDisplay() {
  if (DisplayObject == nullptr) return;
  if (PrimarySurface != nullptr) {
    PrimarySurface->Release();
    PrimarySurface = nullptr;
  }
  DisplayObject->Release();
  DisplayObject = nullptr;
  // The other surfaces ended with the display object.
  BackBuffer = nullptr;
  FieldSurface = nullptr;
  StatusSurface = nullptr;
  SplashSurface = nullptr;
}
