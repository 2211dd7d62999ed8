// The window and its messages on a scripted host device: the window's
// making, showing and end, the queue's order and merge rules, the default
// handling, the host's input as messages, the end requests and the message
// box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/hosted/window_events.h"
#include "platform/hosted/window_object.h"
#include "platform/virtual_keys.h"
#include "tests/platform/hosted/recording_window.h"
#include "tests/platform/hosted/scripted_device.h"

using namespace platform;
using hosted_testing::Key;
using hosted_testing::MakeRecordingWindow;
using hosted_testing::Pointer;
using hosted_testing::Recorded;
using hosted_testing::RecordedMessages;
using Kind = platform::hosted::HostEvent::Kind;

namespace {

class WindowRules : public ::testing::Test {
 protected:
  void SetUp() override {
    for (HWND window : hosted::LiveWindows()) DestroyWindow(window);
    Drain();
    Recorded().clear();
  }
  void TearDown() override {
    for (HWND window : hosted::LiveWindows()) DestroyWindow(window);
    Drain();
  }

  // Empties the queue without dispatching. A waiting WM_QUIT is taken like any other message,
  // since PeekMessageA answers nonzero for it too, so no test inherits an earlier one's quit.
  static void Drain() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    }
  }

  // Hands the events to the queue as the device would, and takes every
  // message that waits then.
  static std::vector<MSG> Taken(std::vector<hosted::HostEvent> events = {}) {
    // The events only wait in the device here; it is PeekMessageA below that fetches them and
    // turns them into messages. Nothing taken is dispatched, so the window procedure does not hear
    // of it.
    for (const auto& event : events) hosted_testing::Device().events.push_back(event);
    std::vector<MSG> messages;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) messages.push_back(message);
    return messages;
  }
};

TEST_F(WindowRules, TheWindowIsHiddenUntilShownAndShowingActivatesTheProgram) {
  HWND window = MakeRecordingWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(hosted_testing::Device().windowShown);
  EXPECT_EQ(hosted_testing::Device().titles.back(), "test");
  EXPECT_EQ(RecordedMessages(), std::vector<UINT>{WM_CREATE});

  EXPECT_EQ(ShowWindow(window, SW_SHOWDEFAULT), 0);  // was not visible
  EXPECT_TRUE(hosted_testing::Device().windowShown);
  // WM_ACTIVATEAPP 1 is sent during the call, not queued.
  ASSERT_EQ(Recorded().size(), 2u);
  EXPECT_EQ(Recorded()[1].message, WM_ACTIVATEAPP);
  EXPECT_EQ(Recorded()[1].wParam, 1u);
  EXPECT_EQ(UpdateWindow(window), 1);
  EXPECT_EQ(RecordedMessages().back(), WM_PAINT);
  EXPECT_EQ(ShowWindow(window, SW_HIDE), 1);
  EXPECT_FALSE(hosted_testing::Device().windowShown);
  EXPECT_EQ(CreateWindowExA(0, "No such class", "", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST_F(WindowRules, DestroyingSendsDestroyWhileTheHostsWindowStillExists) {
  HWND window = MakeRecordingWindow();
  const hosted::HostWindowId hostWindow = window->hostWindow;
  Recorded().clear();
  EXPECT_EQ(DestroyWindow(window), 1);
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].message, WM_DESTROY);
  EXPECT_TRUE(Recorded()[0].hostWindowAlive);
  EXPECT_EQ(hosted_testing::Device().closed.back(), hostWindow);
  // The handle stays safe to use: everything for the ended window is refused
  // or dropped.
  EXPECT_EQ(DestroyWindow(window), 0);
  EXPECT_EQ(PostMessageA(window, WM_CLOSE, 0, 0), 0);
  MSG late;
  late.hwnd = window;
  late.message = WM_KEYDOWN;
  EXPECT_EQ(DispatchMessageA(&late), 0);
  EXPECT_EQ(Recorded().size(), 1u);
}

TEST_F(WindowRules, TheQueueKeepsAPeekedMessageAndEndsWithTheQuitCode) {
  HWND window = MakeRecordingWindow();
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
  arrow.wParam = VK_LEFT;
  EXPECT_EQ(TranslateMessage(&arrow), 0);
}

TEST_F(WindowRules, TheDefaultHandlingOfACloseRequestEndsTheWindow) {
  HWND window = MakeRecordingWindow();
  PostMessageA(window, WM_CLOSE, 0, 0);
  MSG message;
  ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  Recorded().clear();
  DispatchMessageA(&message);
  EXPECT_EQ(RecordedMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_TRUE(window->destroyed);
}

// A key's report as the queue hands it out: the message, the key, the
// repeat count and whether the key was down before.
struct Report {
  UINT message;
  WPARAM key;
  unsigned count;
  bool wasDown;
  // Lets whole vectors of reports be compared in one EXPECT_EQ.
  bool operator==(const Report&) const = default;
};

// Unpacks the key messages' lParam: the low 16 bits are the repeat count and bit 30 says whether
// the key was down before, so 0x40000002 reads as two repeats of a held key. For other messages
// these fields are set to zero, since their wParam, such as the window in WM_SETCURSOR, can't be
// written into a table beforehand.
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

TEST_F(WindowRules, AnAutoRepeatIsCountedInTheWaitingKeyDownOfItsKey) {
  HWND window = MakeRecordingWindow();
  const hosted::HostWindowId id = window->hostWindow;
  Drain();
  // One step of a case: a key going down (a first press or a repeat) or up,
  // a pointer move, or the game taking what waits.
  enum class Step { Press, Repeat, Release, Move, Take };
  struct Event {
    Step step;
    UINT key = 0;
    bool alt = false;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Report> reports;
  };
  const Case cases[] = {
      {"repeats grow the waiting press's count; the key-up keeps its own place",
       {{Step::Press, VK_LEFT}, {Step::Repeat, VK_LEFT}, {Step::Repeat, VK_LEFT}, {Step::Release, VK_LEFT}},
       {{WM_KEYDOWN, VK_LEFT, 3, false}, {WM_KEYUP, VK_LEFT, 1, true}}},
      {"a repeat after the press was taken is a report of its own, and the next ones merge into it",
       {{Step::Press, VK_LEFT}, {Step::Take}, {Step::Repeat, VK_LEFT}, {Step::Repeat, VK_LEFT}},
       {{WM_KEYDOWN, VK_LEFT, 1, false}, {WM_KEYDOWN, VK_LEFT, 2, true}}},
      {"another key's report in between keeps the order",
       {{Step::Press, VK_LEFT}, {Step::Press, VK_UP}, {Step::Repeat, VK_LEFT}, {Step::Repeat, VK_UP}},
       {{WM_KEYDOWN, VK_LEFT, 1, false},
        {WM_KEYDOWN, VK_UP, 1, false},
        {WM_KEYDOWN, VK_LEFT, 1, true},
        {WM_KEYDOWN, VK_UP, 1, true}}},
      {"a first press never merges, not even into the same key",
       {{Step::Press, VK_LEFT}, {Step::Release, VK_LEFT}, {Step::Press, VK_LEFT}, {Step::Press, VK_LEFT}},
       {{WM_KEYDOWN, VK_LEFT, 1, false},
        {WM_KEYUP, VK_LEFT, 1, true},
        {WM_KEYDOWN, VK_LEFT, 1, false},
        {WM_KEYDOWN, VK_LEFT, 1, false}}},
      {"a pointer move between a press and its repeats is no other report",
       {{Step::Press, VK_LEFT}, {Step::Move}, {Step::Repeat, VK_LEFT}, {Step::Move}},
       {{WM_KEYDOWN, VK_LEFT, 2, false}, {WM_SETCURSOR, 0, 0, false}}},
      {"the system's key reports merge the same way",
       {{Step::Press, VK_F4, true}, {Step::Repeat, VK_F4, true}},
       {{WM_SYSKEYDOWN, VK_F4, 2, false}}},
  };
  for (const Case& c : cases) {
    std::vector<MSG> messages;
    for (const Event& e : c.events) {
      hosted::HostEvent event;
      switch (e.step) {
        case Step::Press:
        case Step::Repeat:
        case Step::Release:
          event = Key(e.step == Step::Release ? Kind::KeyUp : Kind::KeyDown, e.key, id, e.step == Step::Repeat);
          event.alt = e.alt;
          hosted::QueueMessagesForEvent(event);
          break;
        case Step::Move:
          hosted::QueueMessagesForEvent(Pointer(id));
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

TEST_F(WindowRules, AFullRepeatCountStartsANewReport) {
  HWND window = MakeRecordingWindow();
  Drain();
  hosted::QueueMessagesForEvent(Key(Kind::KeyDown, VK_UP, window->hostWindow));
  for (int i = 0; i < 0xFFFF + 1; ++i)
    hosted::QueueMessagesForEvent(Key(Kind::KeyDown, VK_UP, window->hostWindow, true));
  EXPECT_EQ(Reports(Taken()), (std::vector<Report>{{WM_KEYDOWN, VK_UP, 0xFFFF, false}, {WM_KEYDOWN, VK_UP, 2, true}}));
}

TEST_F(WindowRules, PostedMessagesComeFirstThenTheQuitThenInput) {
  HWND window = MakeRecordingWindow();
  Drain();
  hosted::QueueMessagesForEvent(Key(Kind::KeyDown, VK_LEFT, window->hostWindow));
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

TEST_F(WindowRules, AltKeysAreTheSystemsAndAltF4AsksTheWindowToClose) {
  HWND window = MakeRecordingWindow();
  Drain();
  hosted::HostEvent altF4 = Key(Kind::KeyDown, VK_F4, window->hostWindow);
  altF4.alt = true;
  const std::vector<MSG> messages = Taken({altF4});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_SYSKEYDOWN);
  Recorded().clear();
  DispatchMessageA(&messages[0]);
  EXPECT_EQ(RecordedMessages(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowRules, FocusCloseAndPointerEventsBecomeMessages) {
  HWND window = MakeRecordingWindow();
  ShowWindow(window, SW_SHOWNORMAL);  // active from here
  const hosted::HostWindowId id = window->hostWindow;
  Drain();
  auto event = [id](Kind kind) {
    hosted::HostEvent made;
    made.kind = kind;
    made.window = id;
    return made;
  };
  struct Case {
    hosted::HostEvent event;
    std::vector<UINT> messages;
    std::vector<WPARAM> wParams;
    // The activation is sent: the procedure has it before the look returns.
    std::vector<WPARAM> activationsSent;
  };
  const Case cases[] = {
      // Already active: a second gain says nothing.
      {event(Kind::FocusGained), {}, {}, {}},
      {event(Kind::FocusLost), {}, {}, {0}},
      {event(Kind::FocusLost), {}, {}, {}},
      {event(Kind::FocusGained), {}, {}, {1}},
      {Pointer(id), {WM_SETCURSOR}, {reinterpret_cast<WPARAM>(window)}, {}},
      {event(Kind::CloseRequest), {WM_CLOSE}, {0}, {}},
      {event(Kind::SessionEnds), {WM_CLOSE}, {0}, {}},
      // A key while no window has the focus goes to the program's window.
      {Key(Kind::KeyDown, VK_UP, 0), {WM_KEYDOWN}, {VK_UP}, {}},
      // A key that the host's table does not name is not heard of.
      {Key(Kind::KeyDown, 0, id), {}, {}, {}},
  };
  for (const Case& c : cases) {
    Recorded().clear();
    const std::vector<MSG> messages = Taken({c.event});
    ASSERT_EQ(messages.size(), c.messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].message, c.messages[i]);
      EXPECT_EQ(messages[i].wParam, c.wParams[i]);
      EXPECT_EQ(messages[i].hwnd, window);
    }
    std::vector<WPARAM> activations;
    for (const hosted_testing::Received& r : Recorded()) {
      EXPECT_EQ(r.message, WM_ACTIVATEAPP);
      EXPECT_EQ(r.window, window);
      activations.push_back(r.wParam);
    }
    EXPECT_EQ(activations, c.activationsSent);
  }
}

// The player switches away while keys still wait: the procedure hears of it
// in the very first look, before either key, as Windows sends it; the keys
// wait on behind it. Gaining and losing again in the same look are both told,
// in their order.
TEST_F(WindowRules, TheActivationOvertakesTheKeysThatWait) {
  HWND window = MakeRecordingWindow();
  ShowWindow(window, SW_SHOWNORMAL);
  const hosted::HostWindowId id = window->hostWindow;
  Drain();
  Recorded().clear();
  hosted::HostEvent lost;
  lost.kind = Kind::FocusLost;
  lost.window = id;
  hosted::HostEvent gained = lost;
  gained.kind = Kind::FocusGained;
  for (const auto& e : {Key(Kind::KeyDown, VK_RIGHT, id), Key(Kind::KeyDown, VK_UP, id), lost})
    hosted_testing::Device().events.push_back(e);

  MSG message;
  ASSERT_NE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_EQ(message.message, WM_KEYDOWN);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_RIGHT));
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].message, WM_ACTIVATEAPP);
  EXPECT_EQ(Recorded()[0].wParam, 0u);

  for (const auto& e : {gained, Key(Kind::KeyDown, VK_LEFT, id), lost}) hosted_testing::Device().events.push_back(e);
  ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_RIGHT));
  // GetMessageA takes what waits without looking at the host; the next look does.
  ASSERT_NE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 0);
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_UP));
  EXPECT_EQ(RecordedMessages(), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATEAPP, WM_ACTIVATEAPP}));
  EXPECT_EQ(Recorded()[1].wParam, 1u);
  EXPECT_EQ(Recorded()[2].wParam, 0u);
  const std::vector<MSG> rest = Taken();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].wParam, static_cast<WPARAM>(VK_LEFT));
}

// An empty look waits for the host's input while the program is inactive,
// and the input that comes ends the wait and is in the same look's answer;
// while the program is active a look never waits.
TEST_F(WindowRules, AnEmptyLookWaitsForInputOnlyWhileTheProgramIsInactive) {
  HWND window = MakeRecordingWindow();
  ShowWindow(window, SW_SHOWNORMAL);
  const hosted::HostWindowId id = window->hostWindow;
  Drain();
  hosted_testing::ScriptedDevice& device = hosted_testing::Device();
  device.waits.clear();
  MSG message;
  EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 0);
  EXPECT_TRUE(device.waits.empty()) << "an active program's look waited";

  hosted::HostEvent focus;
  focus.kind = Kind::FocusLost;
  focus.window = id;
  Taken({focus});
  device.waits.clear();
  EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 0);
  EXPECT_EQ(device.waits, std::vector<int>{50});

  device.comingDuringWait.push_back(Key(Kind::KeyDown, VK_LEFT, id));
  ASSERT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 1);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_LEFT));

  // The activation that comes during a wait reaches the procedure in that look.
  focus.kind = Kind::FocusGained;
  device.comingDuringWait.push_back(focus);
  Recorded().clear();
  EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 0);
  EXPECT_EQ(RecordedMessages(), std::vector<UINT>{WM_ACTIVATEAPP});
  device.waits.clear();
  EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), 0);
  EXPECT_TRUE(device.waits.empty()) << "the look waited again once the program was active";
}

TEST_F(WindowRules, TheCursorCanBeHiddenAndTheClassCursorShownAgain) {
  HWND window = MakeRecordingWindow();
  SetCursor(nullptr);
  EXPECT_FALSE(hosted_testing::Device().pointerShown);
  EXPECT_EQ(DefWindowProcA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT), 1);
  EXPECT_TRUE(hosted_testing::Device().pointerShown);
  EXPECT_EQ(SetCursor(nullptr), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(WindowRules, TheProgramsIconStandsInForTheApplicationIcon) {
  // Static because the table keeps this address and does not copy the icon: LoadIconA gives back
  // &icon itself, and the entry stays after the test has ended.
  static const Icon icon{2, 1, {0xFF000000u, 0x00000000u}};
  HINSTANCE program = GetModuleHandleA(nullptr);
  AddIconResource(program, 101, &icon);
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(101)), &icon);
  EXPECT_EQ(LoadIconA(program, IDI_APPLICATION), &icon);
  // A number under which nothing was added gives null and does not fall back on the program's
  // icon.
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(5)), nullptr);
  // With no program named, the icon and the cursor come from the system, so these two succeed
  // whatever was added.
  EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursorA(program, IDC_ARROW), nullptr);  // the program carries no cursors
}

TEST_F(WindowRules, TheMessageBoxAlsoWritesItsTextToStandardError) {
  // Static so that the lambda below can reach it without a capture, since a lambda that captures
  // would not convert to a function pointer.
  static std::vector<std::string> shownBoxes;
  ReplaceMessageBox([](HWND, const char* text, const char* caption, UINT) {
    shownBoxes.push_back(std::string(caption) + "|" + text);
    return 1;
  });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "Woops\ntitle.bmp was not found\n", "ERROR", MB_OK), 1);
  const std::string written = ::testing::internal::GetCapturedStderr();
  // The host's own box is put back before the checks, so it is in place for the second half of the
  // test.
  ReplaceMessageBox(nullptr);
  // The box shows its text as it is; standard error has it as one line.
  EXPECT_EQ(shownBoxes, std::vector<std::string>{"ERROR|Woops\ntitle.bmp was not found\n"});
  // The caption stands before the text, and the line breaks inside and at the end of the text are
  // folded away.
  EXPECT_EQ(written, "glimworm: ERROR: Woops title.bmp was not found\n");
  // Without a replacement the host shows it.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(hosted_testing::Device().boxes.back(), "caption|text");
}

std::uint32_t clockNow = 0;
// Gives a new value at every call, so a message's time tells exactly which event set it.
std::uint32_t TickingClock() { return ++clockNow; }

TEST_F(WindowRules, AtMostOnePointerMoveWaitsAndKeysKeepTheirPlaces) {
  HWND window = MakeRecordingWindow();
  const hosted::HostWindowId id = window->hostWindow;
  Drain();
  ReplaceMillisecondClock(TickingClock);
  // A flood of motion with keys among it: one pointer move, at the place of
  // the first, carrying the time of the last; every key report in its order.
  const UINT keys[] = {VK_LEFT, VK_UP, VK_RIGHT};
  for (int i = 0; i < 300; ++i) {
    hosted::QueueMessagesForEvent(Pointer(id));
    if (i % 100 == 50) hosted::QueueMessagesForEvent(Key(Kind::KeyDown, keys[i / 100], id));
  }
  const DWORD lastMotion = clockNow;
  MSG peeked;
  ASSERT_NE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE), 0);
  // Looked at but not taken, it still waits, and takes in newer motion.
  hosted::QueueMessagesForEvent(Pointer(id));
  std::vector<MSG> messages = Taken();
  ReplaceMillisecondClock(nullptr);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].message, WM_SETCURSOR);
  EXPECT_EQ(messages[0].time, lastMotion + 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(messages[k + 1].message, WM_KEYDOWN);
    EXPECT_EQ(messages[k + 1].wParam, keys[k]);
  }
  // Once taken, the next motion is a new pointer move.
  EXPECT_EQ(Taken({Pointer(id)}).size(), 1u);
}

TEST_F(WindowRules, AnEndRequestIsSentToTheWindowAheadOfWaitingKeys) {
  // A request before there is a window waits for the window.
  hosted::RequestEnd();
  EXPECT_TRUE(hosted::EndIsRequested());
  EXPECT_TRUE(Taken().empty());
  HWND window = MakeRecordingWindow();
  Recorded().clear();
  MSG message;
  EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_EQ(RecordedMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(Recorded().front().window, window);

  // Keys wait, and a message posted after them; the request reaches the
  // procedure at the next look, before either is taken.
  window = MakeRecordingWindow();
  HWND other = MakeRecordingWindow();
  for (UINT key : {VirtualKeyForLetter('A'), VirtualKeyForLetter('B'), VirtualKeyForLetter('C')}) {
    hosted::QueueMessagesForEvent(Key(Kind::KeyDown, key, window->hostWindow));
  }
  PostMessageA(other, WM_PAINT, 0, 0);
  DestroyWindow(other);
  Recorded().clear();
  hosted::RequestEnd();
  EXPECT_NE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_EQ(RecordedMessages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(Taken().size(), 4u) << "the keys and the posted message still wait, for windows that have ended";
}

TEST(ProcessArguments, TheCommandLineJoinsThemQuotingThoseWithBlanks) {
  char program[] = "/usr/games/glimworm";
  char plain[] = "-f";
  char spaced[] = "a b";
  char empty[] = "";
  // Laid out like main's own arguments: writable strings and a null pointer after the last one,
  // which the count of 4 leaves out.
  char* arguments[] = {program, plain, spaced, empty, nullptr};
  hosted::SetProcessArguments(4, arguments);
  // The empty argument gets quotes as well as the one with a blank; without them it would vanish
  // from the joined line.
  EXPECT_STREQ(GetCommandLineA(), "/usr/games/glimworm -f \"a b\" \"\"");
}

}  // namespace
