// The X server's errors during a set-up, on a real X server (an Xvfb of the
// test's own): a request that the server refuses is kept for the set-up that
// catches it, with the server's words, and a set-up without one finds none.
#include "platform/sdl/x_errors.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/exit_code.h"
#include "platform/sdl/video.h"
// Last: the X headers define names that the platform's headers use.
#include <SDL_syswm.h>

using namespace platform::sdl;

namespace {

class XErrors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int numbers[2];
    ASSERT_EQ(pipe(numbers), 0);
    server = fork();
    if (server == 0) {
      close(numbers[0]);
      const std::string fd = std::to_string(numbers[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(numbers[1]);
    std::string number;
    char c = 0;
    while (read(numbers[0], &c, 1) == 1 && c != '\n') number += c;
    close(numbers[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(EnsureSdlVideo());
  }
  static void TearDownTestSuite() {
    SDL_Quit();
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
  void SetUp() override {
    window = SDL_CreateWindow("glimworm x errors test", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
    display = info.info.x11.display;
  }
  void TearDown() override { SDL_DestroyWindow(window); }

  static pid_t server;
  SDL_Window* window = nullptr;
  Display* display = nullptr;
};

pid_t XErrors::server = 0;

TEST_F(XErrors, ARefusedRequestIsKeptForTheSetUpThatCatchesIt) {
  std::string what;
  {
    XErrorsCaught caught(window);
    // No window has this number: the server refuses to map it.
    XMapWindow(display, 0x7FFFFFF);
    ASSERT_TRUE(caught.Caught(&what));
  }
  EXPECT_NE(what.find("BadWindow"), std::string::npos) << what;
  EXPECT_NE(what.find("X_MapWindow"), std::string::npos) << what;
  // The next set-up starts with none.
  XErrorsCaught next(window);
  std::string none;
  EXPECT_FALSE(next.Caught(&none)) << none;
}

// A request made before the set-up began, refused late (its answer still on
// the way), is not the set-up's: the window manager's refusal of the focus
// must not fail the screen's set-up that follows. Such an error is told as
// any other, once, and cuts the game off: its end is a failure's (the end
// request that it sends is ignored here).
TEST_F(XErrors, AnEarlierRequestsLateRefusalIsNotTheSetUps) {
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGTERM, &ignore, &before), 0);
  ASSERT_FALSE(platform::TheEndIsAFailure()) << "no refusal has been told yet";
  ::testing::internal::CaptureStderr();
  XMapWindow(display, 0x7FFFFFE);
  std::string what;
  {
    XErrorsCaught caught(window);
    XMapWindow(display, XDefaultRootWindow(display));
    EXPECT_FALSE(caught.Caught(&what)) << what;
  }
  const std::string told = ::testing::internal::GetCapturedStderr();
  sigaction(SIGTERM, &before, nullptr);
  EXPECT_EQ(told.rfind("glimworm: the game cannot go on at DISPLAY ", 0), 0u) << told;
  EXPECT_NE(told.find("X_MapWindow"), std::string::npos) << told;
  EXPECT_TRUE(platform::TheEndIsAFailure());
}

TEST_F(XErrors, ASetUpWithoutRefusalsFindsNone) {
  XErrorsCaught caught(window);
  XMapWindow(display, XDefaultRootWindow(display));
  std::string what;
  EXPECT_FALSE(caught.Caught(&what)) << what;
}

}  // namespace
