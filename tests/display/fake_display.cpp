#include "tests/display/fake_display.h"

#include <cstdio>

#include "platform/shared/pixel_format.h"

using namespace platform;

namespace fake {

std::vector<std::string> Calls;

namespace {

// Borrowed from the test, which must keep the object alive until it installs another or null.
DirectDraw* installed = nullptr;
HRESULT installedResult = DD_OK;

HRESULT CreateInstalled(GUID* driver, IDirectDraw** displayObject, void* outer) {
  // Non-null arguments add a word to the line, so a bare "DirectDrawCreate" shows that both were
  // null.
  Calls.push_back(std::string("DirectDrawCreate") + (driver == nullptr ? "" : " driver") +
                  (outer == nullptr ? "" : " outer"));
  *displayObject = installedResult == DD_OK ? installed : nullptr;
  return installedResult;
}

// Lower case without leading zeros: 0xFF26 gives "ff26" and 0 gives "0".
std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

}  // namespace

// Replaces what was left of an earlier list for the same operation; it does not add to it.
void Script::Answer(const std::string& operation, std::deque<HRESULT> results) {
  answers[operation] = std::move(results);
}

HRESULT Script::Next(const std::string& operation) {
  auto found = answers.find(operation);
  if (found == answers.end() || found->second.empty()) return DD_OK;
  const HRESULT result = found->second.front();
  // The emptied queue stays in the map. CreateSurface relies on this to tell a script that is used
  // up from one that was never given.
  found->second.pop_front();
  return result;
}

// The canvas is built on the grid member, so grid has to stay declared before canvas in the class.
Surface::Surface(std::string surfaceName, int width, int height, COLORREF fill, int bits)
    : name(std::move(surfaceName)), grid(width, height, fill), canvas(grid), bitsPerPixel(bits) {}

HRESULT Surface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** surface) {
  Calls.push_back(name + ".GetAttachedSurface caps=" + Hex(caps->dwCaps));
  const HRESULT result = script.Next("GetAttachedSurface");
  *surface = result == DD_OK ? attached : nullptr;
  return result;
}

HRESULT Surface::GetDC(HDC* dc) {
  Calls.push_back(name + ".GetDC");
  const HRESULT result = script.Next("GetDC");
  if (result == DD_OK) {
    // Starts each opening with a new canvas, so settings made through an earlier one do not carry
    // over. The handle is the address of the member and is therefore the same each time, which
    // tests use to recognise it.
    canvas = Canvas(grid);
    *dc = &canvas;
  }
  return result;
}

HRESULT Surface::ReleaseDC(HDC dc) {
  // The word "other" marks a handle that this surface did not give out.
  Calls.push_back(name + ".ReleaseDC" + (dc == &canvas ? "" : " other"));
  return script.Next("ReleaseDC");
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC* description) {
  Calls.push_back(name + ".GetSurfaceDesc");
  const HRESULT result = script.Next("GetSurfaceDesc");
  // A failed call leaves the description as the caller filled it.
  if (result != DD_OK) return result;
  description->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  description->dwWidth = static_cast<DWORD>(grid.width);
  description->dwHeight = static_cast<DWORD>(grid.height);
  description->ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bitsPerPixel);
  return DD_OK;
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* rect, DWORD flags) {
  // The cast serves to find the source's name for the log; a null or foreign source is logged as
  // "?".
  const auto* from = dynamic_cast<Surface*>(source);
  Calls.push_back(name + ".BltFast " + std::to_string(x) + "," + std::to_string(y) + " from " +
                  (from != nullptr ? from->name : "?") + " (" + std::to_string(rect->left) + "," +
                  std::to_string(rect->top) + "," + std::to_string(rect->right) + "," + std::to_string(rect->bottom) +
                  ") flags=" + Hex(flags));
  return script.Next("BltFast");
}

HRESULT Surface::Flip(IDirectDrawSurface* target, DWORD flags) {
  Calls.push_back(name + ".Flip" + (target == nullptr ? "" : " target") + " flags=" + Hex(flags));
  return script.Next("Flip");
}

HRESULT Surface::Restore() {
  Calls.push_back(name + ".Restore");
  return script.Next("Restore");
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event) {
  Calls.push_back(name + ".Lock" + (rect == nullptr ? "" : " rect") + " flags=" + Hex(flags) +
                  (event == nullptr ? "" : " event"));
  const HRESULT result = script.Next("Lock");
  if (result != DD_OK) return result;
  memory.clear();
  // Stores up to two pixels of the top row; a surface one pixel wide has just the one.
  for (int x = 0; x < 2 && x < grid.width; ++x) {
    const COLORREF colour = grid.At(x, 0);
    if (bitsPerPixel == 16) {
      const std::uint16_t value = Rgb565FromColor(colour);
      // Low byte first: RGB(255, 231, 52) is 0xFF26 in 5-6-5 bits and is stored as 0x26, 0xFF.
      memory.push_back(static_cast<unsigned char>(value));
      memory.push_back(static_cast<unsigned char>(value >> 8));
    } else {
      // 0xAARRGGBB with an opaque alpha byte.
      memory.push_back(static_cast<unsigned char>(colour >> 16));
      // A COLORREF has red in its lowest byte and blue in its third, so blue is stored first.
      // RGB(1, 2, 3) becomes the bytes 3, 2, 1, 0xFF, which read as the word 0xFF010203.
      memory.push_back(static_cast<unsigned char>(colour >> 8));
      memory.push_back(static_cast<unsigned char>(colour));
      memory.push_back(0xFF);
    }
  }
  // Two 16-bit pixels fill four bytes and one fills two. Padding to eight keeps a read of a whole
  // 32-bit word inside the buffer at either depth.
  memory.resize(8, 0);
  // Stays valid until the next successful Lock rebuilds the buffer. Writes to it do not reach the
  // grid.
  description->lpSurface = memory.data();
  description->ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bitsPerPixel);
  return DD_OK;
}

HRESULT Surface::Unlock(void*) {
  Calls.push_back(name + ".Unlock");
  return script.Next("Unlock");
}

HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  Calls.push_back(name + ".SetColorKey flags=" + Hex(flags) + " key=" + Hex(key->dwColorSpaceLowValue) + "-" +
                  Hex(key->dwColorSpaceHighValue));
  const HRESULT result = script.Next("SetColorKey");
  // A refused key leaves the earlier one in place.
  if (result == DD_OK) {
    hasColorKey = true;
    colorKey = *key;
  }
  return result;
}

ULONG Surface::Release() {
  // Destroys nothing: a surface belongs to the DirectDraw fake or to the test that declared it.
  Calls.push_back(name + ".Release");
  return 0;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND, DWORD flags) {
  Calls.push_back("dd.SetCooperativeLevel flags=" + Hex(flags));
  return script.Next("SetCooperativeLevel");
}

HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bits) {
  Calls.push_back("dd.SetDisplayMode " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                  std::to_string(bits));
  return script.Next("SetDisplayMode");
}

HRESULT DirectDraw::CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) {
  const bool primary = (description->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
  const std::string size = std::to_string(description->dwWidth) + "x" + std::to_string(description->dwHeight);
  const std::string name = primary ? "primary" : size;
  Calls.push_back("dd.CreateSurface " + name + " flags=" + Hex(description->dwFlags) +
                  " caps=" + Hex(description->ddsCaps.dwCaps) +
                  (primary ? " backbuffers=" + std::to_string(description->dwBackBufferCount) : "") +
                  (outer == nullptr ? "" : " outer"));
  // Answers go by order of creation, whatever the surface's name.
  const HRESULT result = script.Next("CreateSurface");
  *surface = nullptr;
  if (result != DD_OK) return result;
  if (primary) {
    surfaces.push_back(std::make_unique<Surface>("primary", 640, 480, fill));
    surfaces.push_back(std::make_unique<Surface>("back", 640, 480, fill));
    // The surfaces live on the heap, so this plain pointer holds even when the vector grows and
    // moves its entries.
    surfaces[surfaces.size() - 2]->attached = surfaces.back().get();
    *surface = surfaces[surfaces.size() - 2].get();
  } else {
    surfaces.push_back(std::make_unique<Surface>(name, static_cast<int>(description->dwWidth),
                                                 static_cast<int>(description->dwHeight), fill));
    *surface = surfaces.back().get();
  }
  // Goes over the whole list because a primary surface brings a back buffer with it, and either
  // may have a script waiting. Surfaces get copies, so they use up their answers separately.
  for (const auto& made : surfaces) {
    auto scripted = surfaceScripts.find(made->name);
    if (scripted != surfaceScripts.end() && made->script.answers.empty()) made->script = scripted->second;
  }
  return DD_OK;
}

ULONG DirectDraw::Release() {
  Calls.push_back("dd.Release");
  return 0;
}

Surface* DirectDraw::Made(const std::string& name) const {
  // Searches in order of creation, so the oldest of two surfaces of the same size is found.
  for (const auto& surface : surfaces) {
    if (surface->name == name) return surface.get();
  }
  return nullptr;
}

void InstallDirectDraw(DirectDraw* displayObject, HRESULT result) {
  installed = displayObject;
  installedResult = result;
  // Null with a failing result still installs the fake, which then answers that failure; null with
  // DD_OK brings the real function back.
  ReplaceDirectDrawCreate(displayObject == nullptr && result == DD_OK ? nullptr : CreateInstalled);
}

std::vector<std::string> CallsFrom(const std::string& first) {
  for (std::size_t i = 0; i < Calls.size(); ++i) {
    // Gives the rest of the log from the first match on, including lines that do not start with
    // the text.
    if (Calls[i].rfind(first, 0) == 0) return {Calls.begin() + static_cast<std::ptrdiff_t>(i), Calls.end()};
  }
  return {};
}

}  // namespace fake
