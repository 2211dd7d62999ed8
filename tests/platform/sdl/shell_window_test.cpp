// The shell on the SDL back end: what its window is on SDL's side, the window
// manager's close, a program with no video at all, and the hidden pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/hosted/window_class.h"
#include "platform/hosted/window_object.h"
#include "tests/app/shell_fixture.h"

using namespace platform;
using shell_testing::messageBoxes;
using ShellOnSdl = shell_testing::Shell;

namespace {

TEST_F(ShellOnSdl, SetsUpOneBorderlessTopmostWindowAsLargeAsTheScreenBeforeTheLoop) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  HWND window = TheJournalDisplay.window;
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(hosted::LiveWindows().size(), 1u);
  SDL_Window* sdlWindow = SDL_GetWindowFromID(window->hostWindow);
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Tovenbarr's Glimworm");
  const Uint32 flags = SDL_GetWindowFlags(sdlWindow);
  EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
  EXPECT_NE(flags & SDL_WINDOW_ALWAYS_ON_TOP, 0u);
  EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdlWindow, &width, &height);
  EXPECT_EQ(width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(height, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(FindWindowClass("Glimworm")->procedure, &MainWindowProc);
  // Showing the window made the program active before any frame.
  EXPECT_EQ(AppActive, 1);
  EXPECT_EQ(TheJournalDisplay.frames, 0);
}

TEST_F(ShellOnSdl, TheWindowManagersCloseEndsTheGameTheSameWay) {
  const int exitCode = RunGame([](int frame) {
    if (frame == 3) {
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      close.window.windowID = TheJournalDisplay.window->hostWindow;
      SDL_PushEvent(&close);
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(TheJournalDisplay.frames, 3);  // the close's own pass runs no frame
  EXPECT_EQ(TheJournalDisplay.journal.back(), "release");
  EXPECT_EQ(TheJournalDisplay.framesWithoutDisplay, 0);
}

TEST_F(ShellOnSdl, NoWindowEndsTheGameQuietly) {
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
  EXPECT_TRUE(TheJournalDisplay.journal.empty());  // the display was never asked
  EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(ShellOnSdl, TheCursorMessageHidesThePointerWithoutTheDefaultHandling) {
  ASSERT_EQ(SetUpApplication(GetModuleHandleA(nullptr), SW_SHOWDEFAULT), 1);
  SDL_ShowCursor(SDL_ENABLE);
  // The default handling would show the class's arrow again.
  EXPECT_EQ(MainWindowProc(TheJournalDisplay.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(TheJournalDisplay.window),
                           HTCLIENT),
            1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

}  // namespace
