// The application shell over the real window of the back end and a display
// that only takes note: the loop's one message and one frame a pass, the end
// on Escape and F12, the inactive program, the failed set-ups, and the window
// procedure's messages.
#include <gtest/gtest.h>

#include "app/application.h"
#include "game/game_states.h"
#include "platform/virtual_keys.h"
#include "tests/app/shell_fixture.h"

using namespace platform;
using shell_testing::DrainQueue;
using shell_testing::messageBoxes;
using shell_testing::Shell;

namespace {

TEST_F(Shell, HandlesOneMessagePerPassWithAFrameAfterEach) {
  const int exitCode = RunGame([](int frame) {
    if (frame == 1) {
      for (int i = 0; i < 3; ++i) PressKey(VirtualKeyForLetter('P'));
    }
    if (frame == 8) PostMessageA(TheJournalDisplay.window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(exitCode, 0);
  // Each P toggles the pause in a pass of its own, with a frame between; the
  // characters that the presses type come after them.
  const std::vector<std::string> expected = {
      "set up",           "frame in state 4", "frame in state 8", "frame in state 6", "frame in state 8",
      "frame in state 8", "frame in state 8", "frame in state 8", "frame in state 8", "release"};
  EXPECT_EQ(TheJournalDisplay.journal, expected);
}

TEST_F(Shell, EscapeAndF12EndTheGameWithNoFrameAfterTheRelease) {
  for (UINT key : {VK_ESCAPE, VK_F12}) {
    SCOPED_TRACE(key);
    SetUp();
    const int exitCode = RunGame([key](int frame) {
      if (frame == 2) PressKey(key);
    });
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(TheJournalDisplay.journal.empty());
    EXPECT_EQ(TheJournalDisplay.journal.back(), "release");
    EXPECT_EQ(TheJournalDisplay.framesWithoutDisplay, 0);
    EXPECT_EQ(IsWindow(TheJournalDisplay.window), 0);
    EXPECT_LE(TheJournalDisplay.frames, 5);
  }
}

TEST_F(Shell, AnInactiveProgramRunsNoFramesButHandlesEveryMessage) {
  const int exitCode = RunGame([](int frame) {
    if (frame == 1) {
      PostMessageA(TheJournalDisplay.window, WM_ACTIVATEAPP, 0, 0);
      PressKey(VirtualKeyForLetter('P'));
      PressKey(VirtualKeyForLetter('P'));
      PressKey(VirtualKeyForLetter('P'));
      PostMessageA(TheJournalDisplay.window, WM_CLOSE, 0, 0);
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(TheJournalDisplay.frames, 1);
  EXPECT_EQ(GameState, StatePause);  // three presses, all taken
  EXPECT_EQ(TheJournalDisplay.journal.back(), "release");
}

TEST_F(Shell, AFailedDisplaySetUpShowsItsMessageAndEndsWithNoFrame) {
  TheJournalDisplay.setUpSucceeds = false;
  EXPECT_EQ(RunGame(nullptr), 0);
  EXPECT_EQ(TheJournalDisplay.frames, 0);
  ASSERT_EQ(messageBoxes.size(), 1u);
  EXPECT_EQ(messageBoxes[0], "ERROR: Woops\nDirect Draw Init Failed (80004005)\n");
  // Released by the failure path and again when the window ended.
  const std::vector<std::string> expected = {"set up", "release", "release"};
  EXPECT_EQ(TheJournalDisplay.journal, expected);
  EXPECT_EQ(IsWindow(TheJournalDisplay.window), 0);
}

TEST_F(Shell, KeysActOnTheirCodeAlone) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  HWND window = TheJournalDisplay.window;
  // Two presses of P between two frames both count: 4 -> 8 -> 6.
  MainWindowProc(window, WM_KEYDOWN, VirtualKeyForLetter('P'), 1);
  EXPECT_EQ(GameState, StatePause);
  MainWindowProc(window, WM_KEYDOWN, VirtualKeyForLetter('P'), 0x40000001);  // an auto-repeat
  EXPECT_EQ(GameState, StateRunning);
  // Escape asks the window to close on a later pass; it is still there now.
  DrainQueue();
  MainWindowProc(window, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_NE(IsWindow(window), 0);
  MSG waiting;
  ASSERT_NE(PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE), 0);
  EXPECT_EQ(waiting.message, WM_CLOSE);
  EXPECT_EQ(waiting.hwnd, window);
}

TEST_F(Shell, ThePointerIsHiddenWithoutTheDefaultHandling) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  HWND window = TheJournalDisplay.window;
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  SetCursor(arrow);
  EXPECT_EQ(MainWindowProc(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT), 1);
  // The default handling would have put the class's arrow back.
  EXPECT_EQ(SetCursor(arrow), nullptr) << "the pointer is hidden";
}

TEST_F(Shell, OtherMessagesGetTheDefaultHandling) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  // Alt+F4 is left to the default handling, which closes the window.
  // The key report says Alt is held (bit 29), as a real Alt+F4's does; the
  // system may answer with a close command of its own in the queue.
  MainWindowProc(TheJournalDisplay.window, WM_SYSKEYDOWN, 0x73, 0x20000001);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageA(&message);
  EXPECT_EQ(IsWindow(TheJournalDisplay.window), 0);
  EXPECT_EQ(TheJournalDisplay.journal.back(), "release");
  EXPECT_EQ(AppActive, 0);
}

TEST(CommandLine, TheProgramsNameAndTheBlanksAfterItAreSkipped) {
  struct Case {
    const char* line;
    const char* rest;
  };
  const Case cases[] = {
      {"glimworm", ""},
      {"glimworm --fast  level", "--fast  level"},
      {"\"/opt/my games/glimworm\"  \t-x", "-x"},
      {"\"glimworm\"-x", "-x"},    // the closing quote ends the name
      {"\"/never closed -x", ""},  // an unclosed quote takes the whole line
      {"/usr/bin/glimworm\x01\x1f\x20y", "y"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CommandLineAfterProgramName(c.line), c.rest) << c.line;
  }
  EXPECT_STREQ(CommandLineAfterProgramName(nullptr), "");
}

}  // namespace
