#include "tests/display/recorded_frame_update.h"

#include "display/display_objects.h"
#include "tests/display/fake_display.h"

namespace recorded {
FrameUpdate Updates;
}

void UpdateFrame(platform::HDC fieldCanvas, platform::HDC statusCanvas) {
  fake::Calls.push_back("UpdateFrame");
  ++recorded::Updates.runs;
  recorded::Updates.field = fieldCanvas;
  recorded::Updates.status = statusCanvas;
  recorded::Updates.fieldCanvasDuring = FieldCanvas;
  if (recorded::Updates.work) recorded::Updates.work(fieldCanvas, statusCanvas);
}
