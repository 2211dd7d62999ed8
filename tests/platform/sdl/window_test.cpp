// The SDL device on SDL's dummy video driver: SDL's keys and events as the
// host's input and then as the window's messages, the pointer, and the
// system's end requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/error_line.h"
#include "platform/hosted/window_object.h"
#include "platform/sdl/sdl_device.h"
#include "platform/virtual_keys.h"
#include "tests/platform/hosted/recording_window.h"

using namespace platform;
using hosted_testing::MakeRecordingWindow;
using hosted_testing::Recorded;
using hosted_testing::RecordedMessages;
using Kind = platform::hosted::HostEvent::Kind;

namespace {

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = MakeRecordingWindow();
    ASSERT_NE(window, nullptr);
    id = window->hostWindow;
    Taken();
    Recorded().clear();
  }
  void TearDown() override {
    for (HWND live : hosted::LiveWindows()) DestroyWindow(live);
    Taken();
  }

  static std::vector<MSG> Taken() {
    std::vector<MSG> messages;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) messages.push_back(message);
    return messages;
  }

  HWND window = nullptr;
  Uint32 id = 0;
};

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 modifiers, bool repeat,
                   Uint32 windowId) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = windowId;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = modifiers;
  return event;
}

TEST_F(SdlWindow, KeysBecomeReportsWithTheirVirtualKeyCodes) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 modifiers;
    UINT virtualKey;
  };
  const Case cases[] = {
      {SDL_SCANCODE_P, SDLK_p, KMOD_NONE, 'P'},
      {SDL_SCANCODE_P, SDLK_p, KMOD_LSHIFT, 'P'},  // Shift changes nothing
      {SDL_SCANCODE_P, SDLK_p, KMOD_CAPS, 'P'},    // nor does Caps Lock
      {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 'A'},    // a letter is what the layout puts there
      {SDL_SCANCODE_7, SDLK_7, KMOD_NONE, '7'},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 0x1B},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 0x25},
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 0x26},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 0x27},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 0x28},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 0x70},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 0x7B},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 0x20},
      // The keypad with NumLock off: its arrows are the arrows, and the keys
      // around them what their keycaps show.
      {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, VK_LEFT},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, VK_UP},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, VK_RIGHT},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_LSHIFT, VK_DOWN},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, VK_HOME},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, VK_PRIOR},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, VK_END},
      {SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, VK_NEXT},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, VK_INSERT},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, VK_DELETE},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, VK_CLEAR},
      // With NumLock on they stay digits; the keys that NumLock does not
      // touch are the same either way.
      {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, VK_NUMPAD4},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, VK_NUMPAD8},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, VK_NUMPAD0},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, VK_DECIMAL},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, VK_ADD},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, VK_RETURN},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NUM, VK_LEFT},
  };
  for (const Case& c : cases) {
    SDL_Event event = KeyEvent(SDL_KEYDOWN, c.scancode, c.sym, c.modifiers, false, id);
    SDL_PushEvent(&event);
    const std::vector<MSG> messages = Taken();
    const std::string key = std::string(SDL_GetScancodeName(c.scancode)) + ((c.modifiers & KMOD_NUM) ? " NumLock" : "");
    ASSERT_EQ(messages.size(), 1u) << key;
    EXPECT_EQ(messages[0].message, WM_KEYDOWN) << key;
    EXPECT_EQ(messages[0].wParam, c.virtualKey) << key;
    EXPECT_EQ(messages[0].hwnd, window);
  }
}

TEST_F(SdlWindow, SdlsRepeatsMergeIntoTheWaitingKeyDownAndAltMakesTheSystemsReport) {
  for (bool repeat : {false, true, true}) {
    SDL_Event event = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, repeat, id);
    SDL_PushEvent(&event);
  }
  SDL_Event release = KeyEvent(SDL_KEYUP, SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, false, id);
  SDL_PushEvent(&release);
  SDL_Event altF4 = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, false, id);
  SDL_PushEvent(&altF4);
  const std::vector<MSG> messages = Taken();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, WM_KEYDOWN);
  EXPECT_EQ(messages[0].lParam & 0xFFFF, 3) << "the two repeats counted in the press";
  EXPECT_EQ(messages[1].message, WM_KEYUP);
  EXPECT_EQ(messages[2].message, WM_SYSKEYDOWN);
  EXPECT_EQ(messages[2].wParam, VK_F4);
}

TEST_F(SdlWindow, WindowEventsBecomeTheHostsInput) {
  auto windowEvent = [this](Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = id;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
  };
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = id;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  struct Case {
    SDL_Event event;
    bool translated;
    Kind kind;
  };
  const Case cases[] = {
      {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, Kind::FocusGained},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, Kind::FocusLost},
      {windowEvent(SDL_WINDOWEVENT_CLOSE), true, Kind::CloseRequest},
      {windowEvent(SDL_WINDOWEVENT_ENTER), true, Kind::PointerMoved},
      {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), true, Kind::ScreenResized},
      {motion, true, Kind::PointerMoved},
      {quit, true, Kind::SessionEnds},
      {windowEvent(SDL_WINDOWEVENT_MOVED), false, Kind::KeyDown},
  };
  for (const Case& c : cases) {
    hosted::HostEvent event;
    ASSERT_EQ(sdl::TranslateEvent(c.event, &event), c.translated) << static_cast<int>(c.event.window.event);
    if (!c.translated) continue;
    EXPECT_EQ(event.kind, c.kind);
    if (c.event.type == SDL_WINDOWEVENT) EXPECT_EQ(event.window, id);
  }
  hosted::HostEvent resized;
  sdl::TranslateEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), &resized);
  EXPECT_EQ(resized.size, (hosted::ScreenSize{800, 600}));
}

TEST_F(SdlWindow, TheCursorCanBeHiddenAndShownAgain) {
  ShowWindow(window, SW_SHOWNORMAL);
  SetCursor(nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlWindow, TheSystemsEndRequestsAreSentToTheWindowAheadOfWaitingKeys) {
  StartProcess(0, nullptr);
  // The requests' own thread takes a signal sent to the program as kill
  // sends it; the queue delivers it on its next look. The wait ends as
  // soon as the request is seen: its bound only ends a failing test.
  auto waitFor = [](auto done) {
    for (int tries = 0; tries < 2000 && !done(); ++tries) SDL_Delay(10);
  };
  for (int signal : {SIGTERM, SIGINT}) {
    if (window == nullptr) {
      window = MakeRecordingWindow(0);
      id = window->hostWindow;
      Taken();
    }
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C}) {
      SDL_Event event = KeyEvent(SDL_KEYDOWN, key, SDLK_UNKNOWN, KMOD_NONE, false, id);
      SDL_PushEvent(&event);
    }
    // The keys wait in the queue before the signal comes: a look at it
    // brings them in. Left in SDL's queue, they would race the requests'
    // thread, and come in for a window that has ended, if it won.
    MSG looked;
    PeekMessageA(&looked, nullptr, 0, 0, PM_NOREMOVE);
    Recorded().clear();
    kill(getpid(), signal);
    waitFor([] {
      MSG peeked;
      PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE);
      return !Recorded().empty();
    });
    EXPECT_EQ(RecordedMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY})) << "signal " << signal;
    EXPECT_EQ(Taken().size(), 3u) << "the keys still wait, for a window that has ended";
    window = nullptr;
  }
}

// Standard error as a pipe: one whose reader has gone, then one that is read.
TEST(EndRequests, AFailedLineOnStandardErrorCostsOnlyThatLine) {
  StartProcess(0, nullptr);
  const int savedError = dup(STDERR_FILENO);
  int gone[2];
  int read[2];
  ASSERT_EQ(pipe(gone), 0);
  ASSERT_EQ(pipe(read), 0);
  close(gone[0]);
  dup2(gone[1], STDERR_FILENO);
  WriteErrorLine("lost");  // would end the program with SIGPIPE
  dup2(read[1], STDERR_FILENO);
  WriteErrorLine("kept");
  dup2(savedError, STDERR_FILENO);
  for (int fd : {savedError, gone[1], read[1]}) close(fd);
  char written[64] = {};
  const ssize_t length = ::read(read[0], written, sizeof written - 1);
  close(read[0]);
  EXPECT_EQ(std::string(written, length > 0 ? static_cast<std::size_t>(length) : 0), "glimworm: kept\n");
}

}  // namespace
