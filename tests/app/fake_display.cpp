/*
 * Display functions that draw nothing and instead note their calls, in order, in one shared
 * journal. A successful set-up raises setUpDone and a release clears it; a frame run while it is
 * down is counted apart.
 */
#include "tests/app/fake_display.h"

#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"

using namespace platform;

FakeDisplay TheFakeDisplay;

int SetUpDisplay(HWND window) {
  TheFakeDisplay.window = window;
  TheFakeDisplay.journal.push_back("set up");
  if (TheFakeDisplay.setUpSucceeds) {
    TheFakeDisplay.setUpDone = true;
    return 1;
  }
  // The real failure path: the message, the release, the window's end.
  MessageBoxA(window, "Woops\nDirect Draw Init Failed (80004005)\n", "ERROR", MB_OK);
  ReleaseDisplay();
  DestroyWindow(window);
  return 0;
}

void ReleaseDisplay() {
  TheFakeDisplay.journal.push_back("release");
  TheFakeDisplay.setUpDone = false;
}

void RunFrame() {
  ++TheFakeDisplay.frames;
  if (!TheFakeDisplay.setUpDone) ++TheFakeDisplay.framesWithoutDisplay;
  TheFakeDisplay.journal.push_back("frame in state " + std::to_string(GameState));
  // Runs last, so the hook finds its own frame already counted and journalled.
  if (TheFakeDisplay.duringFrame) TheFakeDisplay.duringFrame(TheFakeDisplay.frames);
}
