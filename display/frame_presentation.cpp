// One frame: the game's work on the two canvases, the two copies into the
// back buffer and the flip.
#include "display/frame_presentation.h"

#include "display/display_objects.h"
#include "display/surface_restore.h"
#include "game/field.h"

using namespace platform;

namespace {

// The screen as the two copies make it up, the field above the status bar.
struct ScreenCopy {
  IDirectDrawSurface** source;
  RECT sourceRect;
  DWORD x;
  DWORD y;
};
const ScreenCopy ScreenLayout[] = {
    {&FieldSurface, {0, 0, FieldWidth, FieldHeight}, 0, 0},
    {&StatusSurface, {0, 0, StatusBarWidth, StatusBarHeight}, 0, FieldHeight},
};

// What a copy's or the flip's result means for the frame: the two codes the
// frame knows, and success; every other code is a plain failure.
enum class Then { NextStep, Again, RestoreAndEnd, End };

Then RuleFor(HRESULT result) {
  switch (result) {
    case DD_OK:
      return Then::NextStep;
    case DDERR_WASSTILLDRAWING:
      return Then::Again;
    case DDERR_SURFACELOST:
      return Then::RestoreAndEnd;
    default:
      return Then::End;
  }
}

// Makes the call until the display has taken it; false when the frame ends
// here.
template <typename Call>
bool Done(Call call) {
  for (;;) {
    switch (RuleFor(call())) {
      case Then::NextStep:
        return true;
      case Then::Again:
        continue;
      case Then::RestoreAndEnd:
        RestoreSurfaces();
        return false;
      case Then::End:
        return false;
    }
  }
}

}  // namespace

void RunFrame(FrameUpdate update) {
  // A canvas that cannot be opened stays null, so the game's drawing on it
  // does nothing instead of landing on a context of an earlier frame.
  HDC fieldCanvas = nullptr;
  HDC statusCanvas = nullptr;
  FieldSurface->GetDC(&fieldCanvas);
  StatusSurface->GetDC(&statusCanvas);

  update(fieldCanvas, statusCanvas);

  FieldSurface->ReleaseDC(fieldCanvas);
  StatusSurface->ReleaseDC(statusCanvas);

  for (const ScreenCopy& copy : ScreenLayout) {
    RECT sourceRect = copy.sourceRect;
    if (!Done([&] { return BackBuffer->BltFast(copy.x, copy.y, *copy.source, &sourceRect, DDBLTFAST_NOCOLORKEY); })) {
      return;
    }
  }
  Done([] { return PrimarySurface->Flip(nullptr, 0); });
}
