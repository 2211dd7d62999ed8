// The display's surfaces, held in memory: every surface, the flip chain's
// too, is a picture with one exact colour per pixel, as the canvases keep
// it, so that a colour drawn reads back unchanged (the field is the game's
// collision map) and copies between surfaces move exact colours. Locked
// memory shows a surface as RGB565, the game's display mode. Nothing here is
// ever lost. These rules are the same on every display that keeps its
// surfaces in memory; what stands behind the primary surface is a
// DisplayScreen.
//
// With no screen behind it (CreateMemoryDirectDraw) the display is wholly
// in memory: the cooperative level and the display mode are only noted, a
// flip trades the chain's two pictures, and nothing reaches a screen or asks
// the system for one. A recorded game checked where no display is draws on
// it: a back end whose own display is the system's puts this one in its
// place (ReplaceDirectDrawCreate), so that the check shows nothing, takes no
// screen and changes no mode, while the pictures that the game draws and
// reads are made as on the screen.
#pragma once

#include <memory>

#include "platform/canvas.h"
#include "platform/direct_draw.h"

namespace platform {

// What stands behind the display's primary surface. This one is no screen
// at all: it notes the level and the mode, and shows nothing. A back end
// with a screen puts its own in its place; the display object owns it and
// ends it first when it ends, before the surfaces that the screen may still
// be reading.
class DisplayScreen {
 public:
  virtual ~DisplayScreen() = default;
  // The exclusive full-screen level, for this window: DD_OK, or the error
  // that SetCooperativeLevel answers.
  virtual HRESULT Take(HWND window) { return window != nullptr ? DD_OK : DDERR_INVALIDPARAMS; }
  // The display mode, the size of the screen's picture, once the level is
  // taken: false if the screen cannot show it.
  virtual bool StartMode(int /*width*/, int /*height*/) { return true; }
  // Whether the flip chain is still busy with the picture last flipped:
  // its surfaces answer "still drawing" while it is.
  virtual bool StillDrawing() { return false; }
  // The front's picture after a flip.
  virtual void Flipped(const PixelGrid& /*front*/) {}
  // The primary surface drawn on directly: its picture as it is now.
  virtual void Show(const PixelGrid& /*picture*/) {}
  // Waits until the screen reads no picture of the flip chain any more.
  virtual void WaitUntilShown() {}
};

// A display object whose surfaces are held in memory, with `screen` behind
// its primary surface.
HRESULT CreateDisplayOnScreen(std::unique_ptr<DisplayScreen> screen, IDirectDraw** displayObject);

// DirectDrawCreate's maker for the display wholly in memory, with no screen:
// only the default driver, with no outer object.
HRESULT CreateMemoryDirectDraw(GUID* driver, IDirectDraw** displayObject, void* outer);

}  // namespace platform
