// Any byte string as one of the game's pictures (GLIMWORM_PICTURE names
// which), taken through the set-up's own road: loaded into a surface of its
// size, the picture copied in, the black colour key set. It either loads,
// giving a surface exactly the picture's size, or fails with a reason; it
// never does anything the sanitizers object to.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/bitmap_surface.h"
#include "display/color_key.h"
#include "fuzz_files.h"
#include "platform/direct_draw.h"

// A picture may claim any size; an allocation that cannot be had must come
// back empty, as the C library's does, so that the loader can refuse it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Surfaces need SDL's video but no screen.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EnterScratchDirectory("picture");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  WriteInputFile(GLIMWORM_PICTURE, data, size);

  platform::IDirectDraw* display = nullptr;
  if (platform::DirectDrawCreate(nullptr, &display, nullptr) != platform::DD_OK || display == nullptr) {
    std::fprintf(stderr, "picture fuzz: no display object\n");
    std::abort();
  }
  std::string problem;
  platform::IDirectDrawSurface* surface = LoadBitmapSurface(display, GLIMWORM_PICTURE, 0, 0, &problem);
  if (surface != nullptr) {
    SetSourceColorKey(surface, 0);
    platform::DDSURFACEDESC description{};
    description.dwSize = sizeof description;
    if (surface->GetSurfaceDesc(&description) != platform::DD_OK || description.dwWidth == 0 ||
        description.dwHeight == 0) {
      std::fprintf(stderr, "picture fuzz: a loaded picture gave an empty surface\n");
      std::abort();
    }
  } else if (problem.empty()) {
    std::fprintf(stderr, "picture fuzz: the picture failed to load without a reason\n");
    std::abort();
  }
  display->Release();  // ends the surface with it
  return 0;
}
