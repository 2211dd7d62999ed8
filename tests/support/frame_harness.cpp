/*
 * Runs the game's frames under controlled conditions by swapping the process's working directory,
 * its clocks and the global game objects. The constructor sets these up in a fixed order, and the
 * destructor gives back the directory and the clocks. The fake clocks are plain functions, so
 * their state lives in file-level variables that the harness's setters change. A flag refuses a
 * second harness while one lives, since both would share that state.
 */
#include "tests/support/frame_harness.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "game/game_objects.h"
#include "game/game_states.h"
#include "platform/clock.h"
#include "tests/support/temporary_directory.h"

namespace harness {
namespace {

bool harnessAlive = false;

std::uint32_t fakeMilliseconds = 0;
std::uint32_t fakeMillisecondStep = 1;
std::uint64_t fakeMillisecondReadings = 0;
std::uint32_t fakeWallClock = 1;

// Returns the value from before the step: from 0 with a step of 1, readings give 0, 1, 2, and
// millisecondClock() then shows 3.
std::uint32_t ReadFakeMilliseconds() {
  const std::uint32_t now = fakeMilliseconds;
  fakeMilliseconds += fakeMillisecondStep;
  ++fakeMillisecondReadings;
  return now;
}

std::uint32_t ReadFakeWallClock() { return fakeWallClock; }

}  // namespace

std::vector<unsigned char> LevelBytes(const std::vector<LevelCell>& cells) {
  if (cells.size() > static_cast<std::size_t>(LevelEntryCount))
    throw std::invalid_argument("a level holds at most 11049 entries");
  std::vector<unsigned char> bytes(LevelFileBytes);
  // Every entry is written, so none keeps the vector's zeros: with three cells, entries 0 to 2
  // hold them and 3 to 11048 are unused.
  for (int i = 0; i < LevelEntryCount; ++i)
    StoreLevelEntry(bytes.data(), i, static_cast<std::size_t>(i) < cells.size() ? cells[i] : UnusedLevelCell);
  return bytes;
}

FrameHarness::FrameHarness() : FrameHarness(HarnessOptions{}) {}

FrameHarness::FrameHarness(const HarnessOptions& options)
    : fieldCanvas(FieldWidth, FieldHeight), statusCanvas(options.statusWidth, options.statusHeight) {
  if (harnessAlive) throw std::logic_error("only one FrameHarness may live at a time");
  previousDirectory = std::filesystem::current_path();
  directory = testing_support::MakeTemporaryDirectory("glimworm-frames");
  std::filesystem::current_path(directory);
  // Set only once the directory steps have succeeded; if one throws, no destructor runs to clear
  // the flag.
  harnessAlive = true;

  fakeMilliseconds = options.startMilliseconds;
  SetMillisecondsPerReading(options.millisecondsPerReading);
  fakeMillisecondReadings = 0;
  fakeWallClock = options.wallClock;
  // The clocks are replaced before the objects are built, because building the board reads the
  // wall clock for its seed.
  platform::ReplaceMillisecondClock(ReadFakeMilliseconds);
  platform::ReplaceWallClock(ReadFakeWallClock);

  // Fresh objects, as the program's start builds them and in the same order.
  GameState = StateSplash;
  TheSplashScreen = SplashScreen();
  TheIntroScreen = IntroScreen();
  TheMenuScreen = MenuScreen();
  TheSnake = Snake();
  TheBoard = Board();
}

FrameHarness::~FrameHarness() {
  platform::ReplaceMillisecondClock(nullptr);
  platform::ReplaceWallClock(nullptr);
  std::error_code ignored;
  // The process leaves the directory before it is removed, as Windows does not remove a current
  // directory. The error codes keep these calls from throwing out of a destructor.
  std::filesystem::current_path(previousDirectory, ignored);
  std::filesystem::remove_all(directory, ignored);
  harnessAlive = false;
}

void FrameHarness::RunFrame() { UpdateFrame(field(), status()); }

void FrameHarness::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void FrameHarness::RunToRunning(int runningFrames) {
  // Stops at the frame that reaches the running state, so that frame is not counted in
  // `runningFrames`; a game already running spends none here.
  for (int i = 0; i < 4 && GameState != StateRunning; ++i) RunFrame();
  if (GameState != StateRunning) throw std::logic_error("the game did not reach the running state");
  RunFrames(runningFrames);
}

KeyAction FrameHarness::PressKey(std::uint32_t virtualKey) {
  const KeyAction action = KeyActionFor(virtualKey);
  if (action == KeyAction::Close) ++closes;
  PerformKeyAction(action);
  return action;
}

void FrameHarness::WriteLevelBytes(const std::vector<unsigned char>& bytes) {
  // Replaces any earlier file and accepts any length, so a test can also write a level that is too
  // short.
  std::ofstream file(directory / LevelFileName, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write the level file");
}

void FrameHarness::WriteLevel(const std::vector<LevelCell>& cells) { WriteLevelBytes(LevelBytes(cells)); }

void FrameHarness::RemoveLevel() { std::filesystem::remove(directory / LevelFileName); }

bool FrameHarness::LevelExists() const { return std::filesystem::exists(directory / LevelFileName); }

void FrameHarness::SetWallClock(std::uint32_t seconds) { fakeWallClock = seconds; }

void FrameHarness::SetMillisecondClock(std::uint32_t now) { fakeMilliseconds = now; }

void FrameHarness::SetMillisecondsPerReading(std::uint32_t step) { fakeMillisecondStep = step == 0 ? 1 : step; }

std::uint32_t FrameHarness::millisecondClock() const { return fakeMilliseconds; }

std::uint64_t FrameHarness::millisecondReadings() const { return fakeMillisecondReadings; }

}  // namespace harness
