// The application shell over the real window stand-in (on SDL's dummy video
// driver) and a display that only takes note: the loop's one message and one
// frame a pass, the end on Escape and F12, the inactive program, the failed
// set-ups, and the window procedure's table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/application.h"
#include "game/game_states.h"
#include "platform/sdl_window.h"
#include "platform/virtual_keys.h"
#include "platform/window_class.h"
#include "tests/app/fake_display.h"

using namespace platform;

namespace {

std::vector<std::string> messageBoxes;

int RecordMessageBox(HWND, const char* text, const char* caption, UINT) {
  messageBoxes.push_back(std::string(caption) + ": " + text);
  return 1;
}

void DrainQueue() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
  }
}

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    for (HWND window : LiveWindows()) DestroyWindow(window);
    DrainQueue();
    TheFakeDisplay = FakeDisplay{};
    messageBoxes.clear();
    ReplaceMessageBox(RecordMessageBox);
    GameState = StateSplash;
    AppActive = 0;
  }
  void TearDown() override {
    for (HWND window : LiveWindows()) DestroyWindow(window);
    DrainQueue();
    ReplaceMessageBox(nullptr);
  }

  // Runs the game; a loop that does not end within 200 frames is stopped
  // with exit code 99.
  int RunGame(std::function<void(int)> duringFrame) {
    TheFakeDisplay.duringFrame = [duringFrame](int frame) {
      if (frame > 200) PostQuitMessage(99);
      if (duringFrame) duringFrame(frame);
    };
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
  }

  static void PressKey(UINT virtualKey) {
    PostMessageA(TheFakeDisplay.window, WM_KEYDOWN, virtualKey, 1);
  }
};

TEST_F(Shell, SetsUpOneBorderlessTopmostWindowAsLargeAsTheScreenBeforeTheLoop) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  HWND window = TheFakeDisplay.window;
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(LiveWindows().size(), 1u);
  EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow), "Tovenbarr's Glimworm");
  const Uint32 flags = SDL_GetWindowFlags(window->sdlWindow);
  EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
  EXPECT_NE(flags & SDL_WINDOW_ALWAYS_ON_TOP, 0u);
  EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->sdlWindow, &width, &height);
  EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(height, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(FindWindowClass("Glimworm")->procedure, &MainWindowProc);
  // Showing the window made the program active before any frame.
  EXPECT_EQ(AppActive, 1);
  EXPECT_EQ(TheFakeDisplay.frames, 0);
}

TEST_F(Shell, HandlesOneMessagePerPassWithAFrameAfterEach) {
  const int exitCode = RunGame([](int frame) {
    if (frame == 1) {
      for (int i = 0; i < 3; ++i) PressKey(VirtualKeyForLetter('P'));
    }
    if (frame == 8) PostMessageA(TheFakeDisplay.window, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(exitCode, 0);
  // Each P toggles the pause in a pass of its own, with a frame between; the
  // characters that the presses type come after them.
  const std::vector<std::string> expected = {
      "set up",           "frame in state 4", "frame in state 8", "frame in state 6",
      "frame in state 8", "frame in state 8", "frame in state 8", "frame in state 8",
      "frame in state 8", "release"};
  EXPECT_EQ(TheFakeDisplay.journal, expected);
}

TEST_F(Shell, EscapeAndF12EndTheGameWithNoFrameAfterTheRelease) {
  for (UINT key : {VK_ESCAPE, VK_F12}) {
    SCOPED_TRACE(key);
    SetUp();
    const int exitCode = RunGame([key](int frame) {
      if (frame == 2) PressKey(key);
    });
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(TheFakeDisplay.journal.empty());
    EXPECT_EQ(TheFakeDisplay.journal.back(), "release");
    EXPECT_EQ(TheFakeDisplay.framesWithoutDisplay, 0);
    EXPECT_TRUE(LiveWindows().empty());
    EXPECT_LE(TheFakeDisplay.frames, 5);
  }
}

TEST_F(Shell, TheWindowManagersCloseEndsTheGameTheSameWay) {
  const int exitCode = RunGame([](int frame) {
    if (frame == 3) {
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      close.window.windowID = SDL_GetWindowID(TheFakeDisplay.window->sdlWindow);
      SDL_PushEvent(&close);
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(TheFakeDisplay.frames, 3);  // the close's own pass runs no frame
  EXPECT_EQ(TheFakeDisplay.journal.back(), "release");
  EXPECT_EQ(TheFakeDisplay.framesWithoutDisplay, 0);
}

TEST_F(Shell, AnInactiveProgramRunsNoFramesButHandlesEveryMessage) {
  const int exitCode = RunGame([](int frame) {
    if (frame == 1) {
      PostMessageA(TheFakeDisplay.window, WM_ACTIVATEAPP, 0, 0);
      PressKey(VirtualKeyForLetter('P'));
      PressKey(VirtualKeyForLetter('P'));
      PressKey(VirtualKeyForLetter('P'));
      PostMessageA(TheFakeDisplay.window, WM_CLOSE, 0, 0);
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(TheFakeDisplay.frames, 1);
  EXPECT_EQ(GameState, StatePause);  // three presses, all taken
  EXPECT_EQ(TheFakeDisplay.journal.back(), "release");
}

TEST_F(Shell, AFailedDisplaySetUpShowsItsMessageAndEndsWithNoFrame) {
  TheFakeDisplay.setUpSucceeds = false;
  EXPECT_EQ(RunGame(nullptr), 0);
  EXPECT_EQ(TheFakeDisplay.frames, 0);
  ASSERT_EQ(messageBoxes.size(), 1u);
  EXPECT_EQ(messageBoxes[0], "ERROR: Woops\nDirect Draw Init Failed (80004005)\n");
  // Released by the failure path and again when the window ended.
  const std::vector<std::string> expected = {"set up", "release", "release"};
  EXPECT_EQ(TheFakeDisplay.journal, expected);
  EXPECT_TRUE(LiveWindows().empty());
}

TEST_F(Shell, NoWindowEndsTheGameQuietly) {
  // Without a display no window can be made.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string previousDriver = driver != nullptr ? driver : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const int exitCode = RunGame(nullptr);
  if (previousDriver.empty()) {
    unsetenv("SDL_VIDEODRIVER");
  } else {
    setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(TheFakeDisplay.journal.empty());  // the display was never asked
  EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(Shell, KeysActOnTheirCodeAlone) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  HWND window = TheFakeDisplay.window;
  // Two presses of P between two frames both count: 4 -> 8 -> 6.
  MainWindowProc(window, WM_KEYDOWN, VirtualKeyForLetter('P'), 1);
  EXPECT_EQ(GameState, StatePause);
  MainWindowProc(window, WM_KEYDOWN, VirtualKeyForLetter('P'), 0x40000001);  // an auto-repeat
  EXPECT_EQ(GameState, StateRunning);
  // Escape asks the window to close on a later pass; it is still there now.
  DrainQueue();
  MainWindowProc(window, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(window->destroyed);
  MSG waiting;
  ASSERT_NE(PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE), 0);
  EXPECT_EQ(waiting.message, WM_CLOSE);
  EXPECT_EQ(waiting.hwnd, window);
}

TEST_F(Shell, TheCursorMessageHidesThePointerWithoutTheDefaultHandling) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  SDL_ShowCursor(SDL_ENABLE);
  // The default handling would show the class's arrow again.
  EXPECT_EQ(MainWindowProc(TheFakeDisplay.window, WM_SETCURSOR,
                           reinterpret_cast<WPARAM>(TheFakeDisplay.window), HTCLIENT),
            1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST_F(Shell, OtherMessagesGetTheDefaultHandling) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  // Alt+F4 is left to the default handling, which closes the window.
  MainWindowProc(TheFakeDisplay.window, WM_SYSKEYDOWN, 0x73, 1);
  EXPECT_TRUE(TheFakeDisplay.window->destroyed);
  EXPECT_EQ(TheFakeDisplay.journal.back(), "release");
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
      {"\"glimworm\"-x", "-x"},         // the closing quote ends the name
      {"\"/never closed -x", ""},       // an unclosed quote takes the whole line
      {"/usr/bin/glimworm\x01\x1f\x20y", "y"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CommandLineAfterProgramName(c.line), c.rest) << c.line;
  }
  EXPECT_STREQ(CommandLineAfterProgramName(nullptr), "");
}

}  // namespace
