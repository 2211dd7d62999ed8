// The display, as the shell tests see it: a set-up that succeeds or fails as
// the test says, frames that only take note (and do what the test asks of
// them), and a release that takes note too. Everything lands in one journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

struct JournalDisplay {
  bool setUpSucceeds = true;
  bool setUpDone = false;  // between a successful set-up and the release
  std::vector<std::string> journal;
  // Runs inside the frame of that number (1 for the first).
  std::function<void(int frame)> duringFrame;
  int frames = 0;
  // Frames that ran while the display was not set up: must stay 0.
  int framesWithoutDisplay = 0;
  platform::HWND window = nullptr;
};

extern JournalDisplay TheJournalDisplay;
