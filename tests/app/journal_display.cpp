/*
 * Display functions that only record: set-up, release and frames write to one journal, whose order
 * the tests compare. The setUpDone flag links them, since a frame that runs without it raises a
 * separate count.
 */
#include "tests/app/journal_display.h"

#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"

using namespace platform;

JournalDisplay TheJournalDisplay;

int SetUpDisplay(HWND window) {
  TheJournalDisplay.window = window;
  TheJournalDisplay.journal.push_back("set up");
  if (TheJournalDisplay.setUpSucceeds) {
    TheJournalDisplay.setUpDone = true;
    return 1;
  }
  // The real failure path: the message, the release, the window's end.
  MessageBoxA(window, "Woops\nDirect Draw Init Failed (80004005)\n", "ERROR", MB_OK);
  // This adds one release and the window's end another, so a failed set-up reads: set up, release,
  // release.
  ReleaseDisplay();
  DestroyWindow(window);
  return 0;
}

void ReleaseDisplay() {
  TheJournalDisplay.journal.push_back("release");
  TheJournalDisplay.setUpDone = false;
}

void RunFrame(FrameUpdate update) {
  ++TheJournalDisplay.frames;
  if (!TheJournalDisplay.setUpDone) ++TheJournalDisplay.framesWithoutDisplay;
  // An update other than UpdateFrame adds an entry, which breaks a comparison of the whole
  // journal.
  if (update != UpdateFrame) TheJournalDisplay.journal.push_back("frame of another update");
  TheJournalDisplay.journal.push_back("frame in state " + std::to_string(static_cast<int>(GameState)));
  if (TheJournalDisplay.duringFrame) TheJournalDisplay.duringFrame(TheJournalDisplay.frames);
}
