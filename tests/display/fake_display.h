// Fake display objects whose results a test scripts, and which write every
// call they get into one shared log, so a test can read the order of the
// calls and their arguments.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/direct_draw.h"

namespace fake {

// Every call of the fakes, in order, as "name.Operation arguments".
extern std::vector<std::string> Calls;

// Results to give, operation by operation; each answer is used once, and
// once they are used up the operation succeeds.
struct Script {
  std::map<std::string, std::deque<platform::HRESULT>> answers;
  void Answer(const std::string& operation, std::deque<platform::HRESULT> results);
  platform::HRESULT Next(const std::string& operation);
};

class Surface final : public platform::IDirectDrawSurface {
 public:
  Surface(std::string name, int width, int height, platform::COLORREF fill = 0, int bitsPerPixel = 16);
  ~Surface() override = default;

  platform::HRESULT GetAttachedSurface(platform::DDSCAPS* caps, platform::IDirectDrawSurface** attached) override;
  platform::HRESULT GetDC(platform::HDC* dc) override;
  platform::HRESULT ReleaseDC(platform::HDC dc) override;
  platform::HRESULT GetSurfaceDesc(platform::DDSURFACEDESC* description) override;
  platform::HRESULT BltFast(platform::DWORD x, platform::DWORD y, platform::IDirectDrawSurface* source,
                            platform::RECT* sourceRect, platform::DWORD flags) override;
  platform::HRESULT Flip(platform::IDirectDrawSurface* target, platform::DWORD flags) override;
  platform::HRESULT Restore() override;
  platform::HRESULT Lock(platform::RECT* rect, platform::DDSURFACEDESC* description, platform::DWORD flags,
                         platform::HANDLE event) override;
  platform::HRESULT Unlock(void* rect) override;
  platform::HRESULT SetColorKey(platform::DWORD flags, platform::DDCOLORKEY* key) override;
  platform::ULONG Release() override;

  std::string name;
  platform::PixelGrid grid;
  platform::Canvas canvas;
  int bitsPerPixel;
  Script script;
  Surface* attached = nullptr;  // what GetAttachedSurface gives
  bool hasColorKey = false;
  platform::DDCOLORKEY colorKey;
  // Locked memory: pixel (0, 0) and (1, 0) in the surface's format,
  // little-endian; a 32-bit pixel carries 0xFF in its top byte.
  std::vector<unsigned char> memory;
};

class DirectDraw final : public platform::IDirectDraw {
 public:
  ~DirectDraw() override = default;

  platform::HRESULT SetCooperativeLevel(platform::HWND window, platform::DWORD flags) override;
  platform::HRESULT SetDisplayMode(platform::DWORD width, platform::DWORD height,
                                   platform::DWORD bitsPerPixel) override;
  platform::HRESULT CreateSurface(platform::DDSURFACEDESC* description, platform::IDirectDrawSurface** surface,
                                  void* outer) override;
  platform::ULONG Release() override;

  // The surface made with that name: "primary", "back", or the size as
  // "640x441" for offscreen surfaces.
  Surface* Made(const std::string& name) const;

  Script script;
  // The scripts that surfaces get when they are made, by name.
  std::map<std::string, Script> surfaceScripts;
  // What new surfaces hold before anything draws on them.
  platform::COLORREF fill = platform::RGB(1, 2, 3);
  std::vector<std::unique_ptr<Surface>> surfaces;
};

// Puts `displayObject` behind DirectDrawCreate, which answers `result`
// (and no object unless DD_OK). Null brings the real display back.
void InstallDirectDraw(DirectDraw* displayObject, platform::HRESULT result = platform::DD_OK);

// The log lines from the first that starts with `first` on.
std::vector<std::string> CallsFrom(const std::string& first);

}  // namespace fake
