// Gamepads on SDL, with the virtual pads that SDL provides and the tests'
// pad script: which keys the pads hand out for a controller and for a bare
// joystick, the d-pad's repeat, pads that come and go, and scripts that
// cannot be played.
#include "platform/sdl/gamepads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_device.h"
#include "tests/support/temporary_directory.h"

using namespace platform;
using namespace platform::sdl;

namespace {

std::uint32_t clockNow = 0;
std::uint32_t TestClock() { return clockNow; }

// The keys' names as the keyboard's keys are called.
std::string KeyName(UINT virtualKey) {
  switch (virtualKey) {
    case VK_LEFT:
      return "Left";
    case VK_UP:
      return "Up";
    case VK_RIGHT:
      return "Right";
    case VK_DOWN:
      return "Down";
    case VK_ESCAPE:
      return "Escape";
    default:
      return std::string(1, static_cast<char>(virtualKey));
  }
}

class PadsOnSdl : public testing::Test {
 protected:
  void SetUp() override {
    directory = testing_support::MakeTemporaryDirectory("glimworm-pads");
    script = (directory / "pads.txt").string();
    Write("");
  }
  void TearDown() override {
    pads.reset();
    // Nothing is left for the next test in SDL's queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::filesystem::remove_all(directory);
  }

  void Write(const std::string& lines) { std::ofstream(script, std::ios::app) << lines; }

  void Start(const char* path = nullptr) {
    pads = std::make_unique<Gamepads>(path != nullptr ? path : script.c_str(), TestClock);
  }

  // One look at the pads at `now` and every event SDL has then: the keys
  // that come out, as "down KEY", "again KEY" (a repeat) and "up KEY". No
  // key of theirs goes into SDL's own queue.
  std::vector<std::string> Look(std::uint32_t now) {
    clockNow = now;
    pads->Pump();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      EXPECT_NE(event.type, SDL_KEYDOWN);
      EXPECT_NE(event.type, SDL_KEYUP);
      pads->Take(event);
    }
    std::vector<std::string> keys;
    hosted::HostEvent key;
    while (pads->NextKey(&key)) {
      EXPECT_TRUE(key.kind == hosted::HostEvent::Kind::KeyDown || key.kind == hosted::HostEvent::Kind::KeyUp);
      const char* change = key.kind == hosted::HostEvent::Kind::KeyUp ? "up " : key.repeat ? "again " : "down ";
      keys.push_back(change + KeyName(key.virtualKey));
    }
    return keys;
  }

  // Looks from `from` to `to`, every `step` milliseconds, and gathers the keys.
  std::vector<std::string> LookUntil(std::uint32_t from, std::uint32_t to, std::uint32_t step = 10) {
    std::vector<std::string> keys;
    for (std::uint32_t now = from; now <= to; now += step) {
      for (std::string& key : Look(now)) keys.push_back(key);
    }
    return keys;
  }

  std::filesystem::path directory;
  std::string script;
  std::unique_ptr<Gamepads> pads;
};

using Keys = std::vector<std::string>;

TEST_F(PadsOnSdl, ControllerButtonsAndStickAreTheirKeys) {
  Write(
      "0 attach one controller\n"
      "0 press one dpleft\n"
      "0 release one dpleft\n"
      "0 press one start\n"
      "0 release one start\n"
      "0 press one back\n"
      "0 release one back\n"
      "# the stick: half way is nothing, further is one press\n"
      "0 axis one lefty -16383\n"
      "0 axis one lefty -30000\n"
      "0 axis one lefty -32768\n"
      "0 axis one lefty 0\n"
      "0 axis one leftx 32767\n"
      "# buttons that stand for no key\n"
      "0 press one a\n"
      "0 press one guide\n"
      "0 axis one rightx -32768\n");
  Start();
  EXPECT_EQ(LookUntil(0, 300), (Keys{"down Left", "up Left", "down P", "up P", "down Escape", "up Escape", "down Up",
                                     "up Up", "down Right"}));
}

TEST_F(PadsOnSdl, JoystickHatAndFirstTwoAxesAreTheArrows) {
  Write(
      "0 attach stick joystick\n"
      "0 hat stick up\n"
      "0 hat stick upright\n"
      "0 hat stick right\n"
      "0 hat stick centred\n"
      "0 axis stick 0 -32768\n"
      "0 axis stick 0 0\n"
      "0 axis stick 1 20000\n"
      "0 axis stick 1 0\n"
      "0 press stick 0\n");
  Start();
  EXPECT_EQ(LookUntil(0, 300),
            (Keys{"down Up", "down Right", "up Up", "up Right", "down Left", "up Left", "down Down", "up Down"}));
}

TEST_F(PadsOnSdl, HeldDpadRepeatsWhileTheStickDoesNot) {
  Write(
      "0 attach one controller\n"
      "0 press one dpdown\n"
      "1000 release one dpdown\n"
      "0 axis one leftx -32768\n");
  Start();
  // The usual repeat where the host cannot tell its own: 660 ms, then every
  // 40 ms, looked at every 10 ms.
  const Keys keys = LookUntil(0, 2500);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys.front(), "down Down");
  const auto again = std::count(keys.begin(), keys.end(), "again Down");
  EXPECT_GE(again, 8);
  EXPECT_LE(again, 9);
  EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()), (Keys{"up Down", "down Left"}));
}

TEST_F(PadsOnSdl, WaitsCountFromTheLineBefore) {
  Write(
      "0 attach one controller\n"
      "500 press one start\n"
      "300 release one start\n");
  Start();
  EXPECT_EQ(LookUntil(0, 490), Keys{});
  EXPECT_EQ(LookUntil(500, 790), Keys{"down P"});
  EXPECT_EQ(LookUntil(800, 900), Keys{"up P"});
  // Lines written later play once they are there.
  EXPECT_EQ(LookUntil(1000, 1100), Keys{});
  Write("0 press one back\n");
  EXPECT_EQ(LookUntil(1110, 1200), Keys{"down Escape"});
}

TEST_F(PadsOnSdl, PadsComeAndGoAndTwoPlayAtOnce) {
  Write(
      "0 attach one controller\n"
      "0 attach two joystick\n"
      "0 press one dpup\n"
      "0 hat two left\n"
      "# the same key on both, let go by one\n"
      "0 press one start\n"
      "0 attach three controller\n"
      "0 press three start\n"
      "0 release one start\n"
      "# pulled out while held: its keys go up\n"
      "0 detach one\n"
      "0 detach two\n"
      "0 release three start\n");
  Start();
  EXPECT_EQ(LookUntil(0, 300), (Keys{"down Up", "down Left", "down P", "again P", "up Up", "up Left", "up P"}));
}

TEST_F(PadsOnSdl, LosingTheFocusLetsGoOfWhatThePadsHold) {
  Write(
      "0 attach one controller\n"
      "0 press one dpup\n"
      "0 axis one leftx 32767\n");
  Start();
  EXPECT_EQ(LookUntil(0, 100), (Keys{"down Up", "down Right"}));
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_FALSE(pads->Take(focusLost)) << "the event is the window's too";
  // The repeat ends with the release; the stick, still pushed, presses its
  // arrow again when it next moves.
  EXPECT_EQ(LookUntil(110, 2000), (Keys{"up Up", "up Right"}));
  Write("0 axis one leftx 32000\n");
  EXPECT_EQ(LookUntil(2010, 2100), Keys{"down Right"});
}

TEST_F(PadsOnSdl, APadsKeysComeBeforeTheKeyboardsThatCameAfterThem) {
  Write("0 attach one controller\n");
  Start();
  EXPECT_EQ(LookUntil(0, 100), Keys{});
  // The press waits in SDL's queue, and a key of the keyboard behind it.
  Write("0 press one dpleft\n");
  clockNow = 110;
  pads->Pump();
  SDL_PumpEvents();
  SDL_Event keyboard{};
  keyboard.type = SDL_KEYDOWN;
  keyboard.key.state = SDL_PRESSED;
  keyboard.key.keysym.scancode = SDL_SCANCODE_A;
  keyboard.key.keysym.sym = SDLK_a;
  ASSERT_EQ(SDL_PushEvent(&keyboard), 1) << SDL_GetError();
  std::vector<UINT> down;
  hosted::HostEvent event;
  while (sdl::NextInput(*pads, &event)) {
    if (event.kind == hosted::HostEvent::Kind::KeyDown) down.push_back(event.virtualKey);
  }
  EXPECT_EQ(down, (std::vector<UINT>{VK_LEFT, VirtualKeyForLetter('A')}));
}

TEST_F(PadsOnSdl, BadLinesAreToldAndSkipped) {
  // Each bad line, and what standard error says of it; a good line after
  // each shows that the script goes on.
  const struct {
    const char* line;
    const char* told;
  } bad[] = {
      {"press one start", "does not start with a wait"},
      {"-5 press one start", "does not start with a wait"},
      {"600001 press one start", "does not start with a wait"},
      {"99999999999999999999 press one start", "does not start with a wait"},
      {"0", "a wait is followed by attach"},
      {"0 jump one", "a wait is followed by attach"},
      {"0 press one", "the line reads WAIT press PAD BUTTON"},
      {"0 press one start now", "the line reads WAIT press PAD BUTTON"},
      {"0 press nobody start", "no pad nobody is plugged in"},
      {"0 press one dpcentre", "one has no button dpcentre"},
      {"0 press stick 4", "stick has no button 4"},
      {"0 axis one leftz 0", "one has no axis leftz"},
      {"0 axis stick 2 0", "stick has no axis 2"},
      {"0 axis one leftx 32768", "an axis goes from -32768 to 32767"},
      {"0 axis one leftx 0x10", "an axis goes from -32768 to 32767"},
      {"0 hat one up", "one is a controller, which has no hat"},
      {"0 hat stick sideways", "a hat points centred"},
      {"0 attach one controller", "one is plugged in already"},
      {"0 attach three keyboard", "a pad is a controller or a joystick, not keyboard"},
      {"0 attach abcdefghijklmnopqrstuvwxyz0123456789 joystick", "a pad's name is at most 32 characters"},
  };
  std::string lines = "0 attach one controller\n0 attach stick joystick\n";
  for (const auto& [line, told] : bad) lines += std::string(line) + "\n0 press one dpup\n0 release one dpup\n";
  // A line far too long, and bytes that are no text.
  lines += std::string(100000, 'x') + "\n";
  constexpr char Junk[] = "0 press \xff\x00\x01 start\n";
  lines += std::string(Junk, sizeof Junk - 1);
  Write(lines + "0 press one back\n");

  testing::internal::CaptureStderr();
  Start();
  const Keys keys = LookUntil(0, 1000, 1);
  const std::string told = testing::internal::GetCapturedStderr();

  Keys expected;
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    expected.push_back("down Up");
    expected.push_back("up Up");
  }
  expected.push_back("down Escape");
  EXPECT_EQ(keys, expected);
  std::size_t at = 0;
  int number = 3;
  for (const auto& [line, what] : bad) {
    const std::string wanted = "glimworm: pad script " + script + ": line " + std::to_string(number);
    const std::size_t found = told.find(wanted, at);
    ASSERT_NE(found, std::string::npos) << "nothing told of " << line << " in:\n" << told;
    const std::size_t end = told.find('\n', found);
    EXPECT_NE(told.substr(found, end - found).find(what), std::string::npos) << told.substr(found, end - found);
    at = end;
    number += 3;
  }
  EXPECT_NE(told.find("line " + std::to_string(number) + " is longer than 200 characters", at), std::string::npos)
      << told;
  EXPECT_NE(told.find("line " + std::to_string(number + 1) + ": no pad"), std::string::npos) << told;
}

TEST_F(PadsOnSdl, AScriptThatCannotBeReadIsToldOnce) {
  const std::filesystem::path fifo = directory / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* told;
  } scripts[] = {
      {(directory / "missing.txt").string(), "cannot be opened: No such file or directory"},
      {directory.string(), "is not a regular file"},
      // A named pipe would hold the game up until someone wrote into it.
      {fifo.string(), "is not a regular file"},
  };
  for (const auto& [path, told] : scripts) {
    testing::internal::CaptureStderr();
    Start(path.c_str());
    EXPECT_EQ(LookUntil(0, 100), Keys{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "glimworm: pad script " + path + ": " + told + "\n");
    pads.reset();
  }
}

}  // namespace
