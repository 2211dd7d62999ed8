// The window stand-in on SDL's dummy video driver: the window's making,
// showing and end, the message queue and the default handling, SDL's events
// as messages, and the message box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/error_line.h"
#include "platform/sdl/window_object.h"
#include "platform/virtual_keys.h"

using namespace platform;

namespace {

struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
  bool sdlWindowAlive;
};
std::vector<Received> received;

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back({window, message, wParam, window->sdlWindow != nullptr});
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      WNDCLASSA windowClass;
      windowClass.lpfnWndProc = RecordingProcedure;
      windowClass.lpszClassName = "Recorder";
      ASSERT_NE(RegisterClassA(&windowClass), 0);
      registered = true;
    }
    for (HWND window : LiveWindows()) DestroyWindow(window);
    Drain();
    received.clear();
  }
  void TearDown() override {
    for (HWND window : LiveWindows()) DestroyWindow(window);
    Drain();
  }

  static void Drain() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    }
  }

  static HWND MakeWindow() {
    return CreateWindowExA(WS_EX_TOPMOST, "Recorder", "test", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }

  // The messages that waiting SDL events turn into.
  static std::vector<MSG> Taken() {
    std::vector<MSG> messages;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) messages.push_back(message);
    return messages;
  }

  static std::vector<UINT> ReceivedMessages() {
    std::vector<UINT> messages;
    for (const Received& r : received) messages.push_back(r.message);
    return messages;
  }
};

TEST_F(WindowStandIn, TheWindowIsHiddenUntilShownAndShowingActivatesTheProgram) {
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_SHOWN, 0u);
  EXPECT_EQ(ReceivedMessages(), std::vector<UINT>{WM_CREATE});

  EXPECT_EQ(ShowWindow(window, SW_SHOWDEFAULT), 0);  // was not visible
  EXPECT_NE(SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_SHOWN, 0u);
  // WM_ACTIVATEAPP 1 is sent during the call, not queued.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].message, WM_ACTIVATEAPP);
  EXPECT_EQ(received[1].wParam, 1u);
  EXPECT_EQ(UpdateWindow(window), 1);
  EXPECT_EQ(ReceivedMessages().back(), WM_PAINT);
  EXPECT_EQ(CreateWindowExA(0, "No such class", "", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(WindowStandIn, DestroyingSendsDestroyWhileTheSdlWindowStillExists) {
  HWND window = MakeWindow();
  received.clear();
  EXPECT_EQ(DestroyWindow(window), 1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, WM_DESTROY);
  EXPECT_TRUE(received[0].sdlWindowAlive);
  EXPECT_EQ(window->sdlWindow, nullptr);
  // The handle stays safe to use: everything for the ended window is refused
  // or dropped.
  EXPECT_EQ(DestroyWindow(window), 0);
  EXPECT_EQ(PostMessageA(window, WM_CLOSE, 0, 0), 0);
  MSG late;
  late.hwnd = window;
  late.message = WM_KEYDOWN;
  EXPECT_EQ(DispatchMessageA(&late), 0);
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(WindowStandIn, TheQueueKeepsAPeekedMessageAndEndsWithTheQuitCode) {
  HWND window = MakeWindow();
  Drain();
  PostMessageA(window, WM_KEYDOWN, 'P', 1);
  MSG message;
  ASSERT_NE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  ASSERT_NE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);  // still the same one
  EXPECT_EQ(message.message, WM_KEYDOWN);
  ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, WM_KEYDOWN);
  EXPECT_EQ(message.hwnd, window);
  // A key that types a character is followed by it, which comes before the
  // quit asked for meanwhile.
  EXPECT_EQ(TranslateMessage(&message), 1);
  PostQuitMessage(7);
  ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, WM_CHAR);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>('p'));
  // Looked at, the quit stays; taken, it is gone.
  ASSERT_NE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);

  MSG arrow;
  arrow.message = WM_KEYDOWN;
  arrow.wParam = 0x25;
  EXPECT_EQ(TranslateMessage(&arrow), 0);
}

TEST_F(WindowStandIn, TheDefaultHandlingOfACloseRequestEndsTheWindow) {
  HWND window = MakeWindow();
  PostMessageA(window, WM_CLOSE, 0, 0);
  MSG message;
  ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  received.clear();
  DispatchMessageA(&message);
  EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_TRUE(window->destroyed);
}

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

SDL_Event Motion(Uint32 windowId) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowId;
  return event;
}

TEST_F(WindowStandIn, KeysBecomeReportsWithTheirVirtualKeyCodes) {
  HWND window = MakeWindow();
  const Uint32 id = SDL_GetWindowID(window->sdlWindow);
  Drain();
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
    QueueMessagesForEvent(event);
    const std::vector<MSG> messages = Taken();
    const std::string key = std::string(SDL_GetScancodeName(c.scancode)) + ((c.modifiers & KMOD_NUM) ? " NumLock" : "");
    ASSERT_EQ(messages.size(), 1u) << key;
    EXPECT_EQ(messages[0].message, WM_KEYDOWN) << key;
    EXPECT_EQ(messages[0].wParam, c.virtualKey) << key;
    EXPECT_EQ(messages[0].hwnd, window);
  }
}

// A key's report as the queue hands it out: the message, the key, the
// repeat count and whether the key was down before.
struct Report {
  UINT message;
  WPARAM key;
  unsigned count;
  bool wasDown;
  bool operator==(const Report&) const = default;
};

std::vector<Report> Reports(const std::vector<MSG>& messages) {
  std::vector<Report> reports;
  for (const MSG& m : messages) {
    const auto parameter = static_cast<std::uintptr_t>(m.lParam);
    const bool key = m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP;
    reports.push_back({m.message, key ? m.wParam : 0, key ? static_cast<unsigned>(parameter & 0xFFFF) : 0,
                       key && ((parameter >> 30) & 1) != 0});
  }
  return reports;
}

TEST_F(WindowStandIn, AnAutoRepeatIsCountedInTheWaitingKeyDownOfItsKey) {
  HWND window = MakeWindow();
  const Uint32 id = SDL_GetWindowID(window->sdlWindow);
  Drain();
  // One step of a case: a key going down (a first press or a repeat) or up,
  // a pointer move, or the game taking what waits.
  enum class Step { Press, Repeat, Release, Move, Take };
  struct Event {
    Step step;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    Uint16 modifiers = KMOD_NONE;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Report> reports;
  };
  const SDL_Scancode left = SDL_SCANCODE_LEFT;
  const SDL_Scancode up = SDL_SCANCODE_UP;
  const Case cases[] = {
      {"repeats grow the waiting press's count; the key-up keeps its own place",
       {{Step::Press, left}, {Step::Repeat, left}, {Step::Repeat, left}, {Step::Release, left}},
       {{WM_KEYDOWN, VK_LEFT, 3, false}, {WM_KEYUP, VK_LEFT, 1, true}}},
      {"a repeat after the press was taken is a report of its own, and the next ones merge into it",
       {{Step::Press, left}, {Step::Take}, {Step::Repeat, left}, {Step::Repeat, left}},
       {{WM_KEYDOWN, VK_LEFT, 1, false}, {WM_KEYDOWN, VK_LEFT, 2, true}}},
      {"another key's report in between keeps the order",
       {{Step::Press, left}, {Step::Press, up}, {Step::Repeat, left}, {Step::Repeat, up}},
       {{WM_KEYDOWN, VK_LEFT, 1, false},
        {WM_KEYDOWN, VK_UP, 1, false},
        {WM_KEYDOWN, VK_LEFT, 1, true},
        {WM_KEYDOWN, VK_UP, 1, true}}},
      {"a first press never merges, not even into the same key",
       {{Step::Press, left}, {Step::Release, left}, {Step::Press, left}, {Step::Press, left}},
       {{WM_KEYDOWN, VK_LEFT, 1, false},
        {WM_KEYUP, VK_LEFT, 1, true},
        {WM_KEYDOWN, VK_LEFT, 1, false},
        {WM_KEYDOWN, VK_LEFT, 1, false}}},
      {"a pointer move between a press and its repeats is no other report",
       {{Step::Press, left}, {Step::Move}, {Step::Repeat, left}, {Step::Move}},
       {{WM_KEYDOWN, VK_LEFT, 2, false}, {WM_SETCURSOR, 0, 0, false}}},
      {"the system's key reports merge the same way",
       {{Step::Press, SDL_SCANCODE_F4, KMOD_LALT}, {Step::Repeat, SDL_SCANCODE_F4, KMOD_LALT}},
       {{WM_SYSKEYDOWN, VK_F4, 2, false}}},
  };
  for (const Case& c : cases) {
    std::vector<MSG> messages;
    for (const Event& e : c.events) {
      switch (e.step) {
        case Step::Press:
        case Step::Repeat:
        case Step::Release:
          QueueMessagesForEvent(KeyEvent(e.step == Step::Release ? SDL_KEYUP : SDL_KEYDOWN, e.scancode, SDLK_UNKNOWN,
                                         e.modifiers, e.step == Step::Repeat, id));
          break;
        case Step::Move:
          QueueMessagesForEvent(Motion(id));
          break;
        case Step::Take:
          for (const MSG& m : Taken()) messages.push_back(m);
          break;
      }
    }
    for (const MSG& m : Taken()) messages.push_back(m);
    EXPECT_EQ(Reports(messages), c.reports) << c.name;
  }
}

TEST_F(WindowStandIn, AFullRepeatCountStartsANewReport) {
  HWND window = MakeWindow();
  const Uint32 id = SDL_GetWindowID(window->sdlWindow);
  Drain();
  QueueMessagesForEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UNKNOWN, KMOD_NONE, false, id));
  for (int i = 0; i < 0xFFFF + 1; ++i) {
    QueueMessagesForEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UNKNOWN, KMOD_NONE, true, id));
  }
  EXPECT_EQ(Reports(Taken()), (std::vector<Report>{{WM_KEYDOWN, VK_UP, 0xFFFF, false}, {WM_KEYDOWN, VK_UP, 2, true}}));
}

TEST_F(WindowStandIn, PostedMessagesComeFirstThenTheQuitThenInput) {
  HWND window = MakeWindow();
  const Uint32 id = SDL_GetWindowID(window->sdlWindow);
  Drain();
  QueueMessagesForEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_UNKNOWN, KMOD_NONE, false, id));
  PostQuitMessage(3);
  PostMessageA(window, WM_CLOSE, 0, 0);
  MSG peeked;
  ASSERT_NE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_EQ(peeked.message, WM_CLOSE);
  const std::vector<MSG> messages = Taken();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);
  EXPECT_EQ(messages[1].message, WM_QUIT);
  EXPECT_EQ(messages[1].wParam, 3u);
  EXPECT_EQ(messages[2].message, WM_KEYDOWN);
}

TEST_F(WindowStandIn, AltKeysAreTheSystemsAndAltF4AsksTheWindowToClose) {
  HWND window = MakeWindow();
  const Uint32 id = SDL_GetWindowID(window->sdlWindow);
  Drain();
  SDL_Event event = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, false, id);
  QueueMessagesForEvent(event);
  const std::vector<MSG> messages = Taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_SYSKEYDOWN);
  received.clear();
  DispatchMessageA(&messages[0]);
  EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowStandIn, FocusCloseAndPointerEventsBecomeMessages) {
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOWNORMAL);  // active from here
  const Uint32 id = SDL_GetWindowID(window->sdlWindow);
  Drain();
  auto windowEvent = [id](Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = id;
    return event;
  };
  struct Case {
    SDL_Event event;
    std::vector<UINT> messages;
    std::vector<WPARAM> wParams;
  };
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = id;
  const Case cases[] = {
      // Already active: a second gain says nothing.
      {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {}, {}},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {WM_ACTIVATEAPP}, {0}},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {}, {}},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {WM_ACTIVATEAPP}, {1}},
      {motion, {WM_SETCURSOR}, {reinterpret_cast<WPARAM>(window)}},
      {windowEvent(SDL_WINDOWEVENT_ENTER), {WM_SETCURSOR}, {reinterpret_cast<WPARAM>(window)}},
      {windowEvent(SDL_WINDOWEVENT_CLOSE), {WM_CLOSE}, {0}},
  };
  for (const Case& c : cases) {
    QueueMessagesForEvent(c.event);
    const std::vector<MSG> messages = Taken();
    ASSERT_EQ(messages.size(), c.messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].message, c.messages[i]);
      EXPECT_EQ(messages[i].wParam, c.wParams[i]);
      EXPECT_EQ(messages[i].hwnd, window);
    }
  }
}

TEST_F(WindowStandIn, TheCursorCanBeHiddenAndShownAgain) {
  HWND window = MakeWindow();
  ShowWindow(window, SW_SHOWNORMAL);
  SetCursor(nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(SetCursor(LoadCursorA(nullptr, IDC_ARROW)), nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(WindowStandIn, TheProgramsIconStandsInForTheApplicationIcon) {
  static const Icon icon{2, 1, {0xFF000000u, 0x00000000u}};
  HINSTANCE program = GetModuleHandleA(nullptr);
  AddIconResource(program, 101, &icon);
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(101)), &icon);
  EXPECT_EQ(LoadIconA(program, IDI_APPLICATION), &icon);
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(5)), nullptr);
  EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursorA(program, IDC_ARROW), nullptr);  // the program carries no cursors
}

std::vector<std::string> shownBoxes;

TEST_F(WindowStandIn, TheMessageBoxAlsoWritesItsTextToStandardError) {
  ReplaceMessageBox([](HWND, const char* text, const char* caption, UINT) {
    shownBoxes.push_back(std::string(caption) + "|" + text);
    return 1;
  });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "Woops\ntitle.bmp was not found\n", "ERROR", MB_OK), 1);
  const std::string written = ::testing::internal::GetCapturedStderr();
  ReplaceMessageBox(nullptr);
  // The box shows its text as it is; standard error has it as one line.
  EXPECT_EQ(shownBoxes, std::vector<std::string>{"ERROR|Woops\ntitle.bmp was not found\n"});
  EXPECT_EQ(written, "glimworm: ERROR: Woops title.bmp was not found\n");
}

std::uint32_t clockNow = 0;
std::uint32_t TickingClock() { return ++clockNow; }

TEST_F(WindowStandIn, AtMostOnePointerMoveWaitsAndKeysKeepTheirPlaces) {
  HWND window = MakeWindow();
  const Uint32 id = SDL_GetWindowID(window->sdlWindow);
  Drain();
  ReplaceMillisecondClock(TickingClock);
  // A flood of motion with keys among it: one pointer move, at the place of
  // the first, carrying the time of the last; every key report in its order.
  const UINT keys[] = {VK_LEFT, VK_UP, VK_RIGHT};
  const SDL_Scancode scancodes[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT};
  for (int i = 0; i < 300; ++i) {
    QueueMessagesForEvent(Motion(id));
    if (i % 100 == 50) {
      const int k = i / 100;
      QueueMessagesForEvent(KeyEvent(SDL_KEYDOWN, scancodes[k], SDLK_UNKNOWN, KMOD_NONE, false, id));
    }
  }
  const DWORD lastMotion = clockNow;
  MSG peeked;
  ASSERT_NE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE), 0);
  // Looked at but not taken, it still waits, and takes in newer motion.
  QueueMessagesForEvent(Motion(id));
  std::vector<MSG> messages = Taken();
  ReplaceMillisecondClock(nullptr);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].message, WM_SETCURSOR);
  EXPECT_EQ(messages[0].time, lastMotion + 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(messages[k + 1].message, WM_KEYDOWN);
    EXPECT_EQ(messages[k + 1].wParam, keys[k]);
  }

  // Once taken, the next motion is a new pointer move, and so is the
  // pointer's entering the window.
  QueueMessagesForEvent(Motion(id));
  SDL_Event enter{};
  enter.type = SDL_WINDOWEVENT;
  enter.window.event = SDL_WINDOWEVENT_ENTER;
  enter.window.windowID = id;
  QueueMessagesForEvent(enter);
  messages = Taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_SETCURSOR);
}

TEST_F(WindowStandIn, TheSystemsEndRequestsAreSentToTheWindowAheadOfWaitingKeys) {
  ListenForEndRequests();
  // The requests' own thread takes a signal sent to the program as kill
  // sends it; the queue delivers it on its next look. The wait ends as
  // soon as the request is seen: its bound only ends a failing test.
  auto waitFor = [](auto done) {
    for (int tries = 0; tries < 2000 && !done(); ++tries) SDL_Delay(10);
  };
  // A request before there is a window waits for the window.
  kill(getpid(), SIGTERM);
  waitFor([] { return EndIsRequested(); });
  EXPECT_TRUE(Taken().empty());
  HWND window = MakeWindow();
  received.clear();
  MSG message;
  EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(received.front().window, window);
  Drain();

  for (int signal : {SIGTERM, SIGINT}) {
    window = MakeWindow();
    const Uint32 id = SDL_GetWindowID(window->sdlWindow);
    Drain();
    // Keys wait, and a message posted after them; the request reaches the
    // procedure at the next look, before either is taken.
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C}) {
      QueueMessagesForEvent(KeyEvent(SDL_KEYDOWN, key, SDLK_UNKNOWN, KMOD_NONE, false, id));
    }
    received.clear();
    kill(getpid(), signal);
    waitFor([] {
      MSG peeked;
      PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE);
      return !received.empty();
    });
    EXPECT_EQ(ReceivedMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY})) << "signal " << signal;
    EXPECT_EQ(Taken().size(), 3u) << "the keys still wait, for a window that has ended";
  }
}

// Standard error as a pipe: one whose reader has gone, then one that is read.
TEST(EndRequests, AFailedLineOnStandardErrorCostsOnlyThatLine) {
  ListenForEndRequests();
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
