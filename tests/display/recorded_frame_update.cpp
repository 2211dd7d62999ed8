/*
 * Logs each frame update, counts it and keeps its canvases before running the test's work, if any
 * is set.
 */
#include "tests/display/recorded_frame_update.h"

#include "tests/display/fake_display.h"

namespace recorded {

FrameUpdate Updates;

void Update(platform::HDC fieldCanvas, platform::HDC statusCanvas) {
  fake::Calls.push_back("UpdateFrame");
  ++Updates.runs;
  Updates.field = fieldCanvas;
  Updates.status = statusCanvas;
  if (Updates.work) Updates.work(fieldCanvas, statusCanvas);
}

}  // namespace recorded
