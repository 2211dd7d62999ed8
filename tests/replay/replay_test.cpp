// A scripted game recorded and played back: the whole game (WinMain, the
// display, the game's states) on the hosted platform over a host device
// whose keys come at set frames and whose clocks the test sets. Each game
// runs in a process of its own, forked from a test process that has run
// none, so that every run starts from the game's objects as they were
// built, as a program's run does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "game/board.h"
#include "game/field.h"
#include "game/game_objects.h"
#include "game/game_states.h"
#include "game/random_numbers.h"
#include "platform/answer_tap.h"
#include "platform/data_file.h"
#include "platform/hosted/host_device.h"
#include "platform/replay/recording_reader.h"
#include "platform/replay/recording_writer.h"
#include "platform/replay/replay_session.h"
#include "platform/virtual_keys.h"
#include "tests/support/temporary_directory.h"

namespace {

using namespace platform;
using namespace platform::replay;
using hosted::HostEvent;
using hosted::HostWindowId;
using hosted::ScreenArea;
using hosted::ScreenSize;

// A key pressed when this many frames have been shown.
struct ScriptedKey {
  int frame;
  UINT virtualKey;
};

// The game's keys: turns (one onto a wall of the test level, which costs a
// life), a pause and the end. The pellet is eaten on the way in one of the
// games below.
const std::vector<ScriptedKey> GameKeys = {
    {40, VK_LEFT},  {55, VK_UP},      {70, VirtualKeyForLetter('P')}, {90, VirtualKeyForLetter('P')}, {95, VK_RIGHT},
    {120, VK_DOWN}, {200, VK_ESCAPE},
};

// The device: a screen of its own size, keys at their frames, and clocks
// that move on by themselves (a millisecond each reading), from where the
// test starts them.
class GameDevice final : public hosted::HostDevice {
 public:
  ScreenSize DesktopSize() override { return screen; }
  HostWindowId OpenWindow(const hosted::WindowLook&) override { return 1; }
  void ShowWindow(HostWindowId, bool) override {}
  void CloseWindow(HostWindowId) override {}
  void ShowPointer(bool) override {}
  bool HasDisplay() override { return true; }
  bool TakeScreen(HostWindowId) override { return true; }
  bool MakeScreenPicture(int, int) override { return true; }
  ScreenSize OutputSize() override { return screen; }
  int RefreshRate() override { return 1000000; }
  void ShowPicture(const PixelGrid&, ScreenArea) override {
    ++shown;
    if (shown == endAtOnce && recorder != nullptr) {
      // The process is ended at once from another thread, as a display
      // that went away ends it, while this one is inside the display.
      std::thread([this] { const_cast<Recorder*>(recorder)->EndsAtOnce(); }).join();
      _exit(1);
    }
    // The frame that went into the running state loaded the level: the
    // frame after those the recorder has ended (its flip is under way).
    if (GameState == StateRunning && levelFrame == 0 && recorder != nullptr) levelFrame = recorder->Frames() + 1;
  }
  bool PictureShown() override { return true; }
  void WaitUntilShown() override {}
  void GiveScreenBack() override {}
  bool NextEvent(HostEvent* event) override {
    if (next >= keys.size() || shown < keys[next].frame) return false;
    *event = HostEvent{};
    event->kind = HostEvent::Kind::KeyDown;
    event->window = 1;
    event->virtualKey = keys[next++].virtualKey;
    return true;
  }
  bool WaitForEvent(HostEvent* event, int) override { return NextEvent(event); }
  bool CanHaveInput() override { return true; }
  void MessageBox(HostWindowId, const std::string&, const std::string&) override {}
  std::uint32_t Milliseconds() override { return milliseconds++; }
  std::uint32_t WallSeconds() override { return wallSeconds; }
  void Yield() override {}

  ScreenSize screen{640, 480};
  std::vector<ScriptedKey> keys;
  std::size_t next = 0;
  int shown = 0;
  int levelFrame = 0;
  int endAtOnce = 0;  // the picture at which the process ends at once, if any
  const Recorder* recorder = nullptr;
  std::uint32_t milliseconds = 0;
  std::uint32_t wallSeconds = 0;
};

// A wall clock second whose pellet lies a few steps along the snake's first
// diagonal, up and to the left from the restart point, cell (64, 60): the
// scripted game eats it before its first turn, and the next pellet is
// placed from the wall clock while the game runs.
std::uint32_t SecondWithPelletOnTheWay() {
  for (std::uint32_t seconds = 1000000;; ++seconds) {
    RandomSeed(seconds);
    const std::int32_t x = RandomNumber() % PelletColumns;
    const std::int32_t y = RandomNumber() % PelletRows;
    const std::int32_t steps = 64 - x;
    if (steps >= 5 && steps <= 25 && 60 - y == steps) return seconds;
  }
}

// Both games start from the same pellet, placed from the wall clock as the
// game starts (the board's own was placed when the test's process began).
void PlaceTheFirstPellet() { TheBoard.PlacePellet(); }

class RecordedGames : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = testing_support::MakeTemporaryDirectory("replay-game");
    for (const char* file : {"level01.lvl", "title.bmp", "splath.bmp"}) {
      std::filesystem::copy_file(std::filesystem::path(GLIMWORM_RUN_DIR) / file, directory / file);
    }
    recordingPath = (directory / "game.gwrec").string();
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  // Runs `body` in a child process in the test's directory; what it
  // writes to `report` comes back, and its exit code.
  int InChild(const std::function<int(std::FILE* report)>& body, std::string& report) {
    const std::string reportPath = (directory / "report.txt").string();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      std::filesystem::current_path(directory);
      std::FILE* out = std::fopen(reportPath.c_str(), "w");
      const int code = body(out);
      std::fclose(out);
      _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(reportPath);
    report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }

  static int RunGame(GameDevice& device) {
    hosted::InstallHostDevice(&device);
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
  }

  // Records the scripted game on a device whose clocks start here; the
  // number of frames recorded comes back, the frame that drew the level and
  // the score at the end.
  int Record(std::uint32_t milliseconds, std::uint32_t wallSeconds, int& frames, int& levelFrame, int& score) {
    std::string report;
    const std::string path = recordingPath;
    const int code = InChild(
        [&](std::FILE* out) {
          GameDevice device;
          device.keys = GameKeys;
          device.milliseconds = milliseconds;
          device.wallSeconds = wallSeconds;
          Recorder recorder;
          device.recorder = &recorder;
          InstallAnswerTap(&recorder);
          hosted::InstallHostDevice(&device);
          PlaceTheFirstPellet();
          RunGame(device);
          InstallAnswerTap(nullptr);
          RecordingInfo info;
          info.host = "Linux";
          info.build = "test";
          std::string problem;
          if (!WriteRecordingFile(path, recorder.Finish(info), problem)) return 2;
          std::fprintf(out, "%u %d %d", recorder.Frames(), device.levelFrame, static_cast<int>(TheBoard.score));
          return 0;
        },
        report);
    if (std::sscanf(report.c_str(), "%d %d %d", &frames, &levelFrame, &score) != 3) return 3;
    return code;
  }

  // Plays the recording back on a device with other clocks, another screen
  // and no keys: what the player found comes back, one line each.
  std::string Play(Player::Pictures pictures = Player::Pictures::OnTheScreen) {
    std::string report;
    const std::string path = recordingPath;
    const int code = InChild(
        [&](std::FILE* out) {
          Recording recording;
          std::string problem;
          if (!ReadRecordingFile(path.c_str(), recording, problem)) {
            std::fprintf(out, "unreadable: %s\n", problem.c_str());
            return 0;
          }
          GameDevice device;
          device.milliseconds = 77777;
          device.wallSeconds = 123456789;
          device.screen = {1024, 768};
          Player player(recording, Player::Pace::AsFastAsItCan, Player::PaceWait::Sleeping, pictures);
          InstallAnswerTap(&player);
          hosted::InstallHostDevice(&device);
          PlaceTheFirstPellet();
          RunGame(device);
          InstallAnswerTap(nullptr);
          // Whether every frame played reached the device's screen, or how
          // many pictures did.
          const bool all = device.shown >= static_cast<int>(player.FramesPlayed());
          if (player.FaithfulToTheCut()) std::fprintf(out, "as recorded to the cut\n");
          std::fprintf(out, "faithful %d\nframes %llu\nshown %s\n", player.Faithful() ? 1 : 0,
                       static_cast<unsigned long long>(player.FramesPlayed()),
                       all ? "all" : std::to_string(device.shown).c_str());
          if (!player.Difference().empty()) std::fprintf(out, "%s\n", player.Difference().c_str());
          for (const std::string& line : player.DataFileProblems()) std::fprintf(out, "%s\n", line.c_str());
          return 0;
        },
        report);
    EXPECT_EQ(code, 0);
    return report;
  }

  std::filesystem::path directory;
  std::string recordingPath;
};

// Played back with other clocks and another screen, every frame's pictures
// are the recorded ones, and each was shown on the device's screen: the
// pellet eaten and the one placed then from the wall clock among them.
TEST_F(RecordedGames, PlayBackFrameForFrame) {
  for (const std::uint32_t milliseconds : {1000u, 4294960000u}) {
    SCOPED_TRACE(milliseconds);
    int frames = 0;
    int levelFrame = 0;
    int score = 0;
    ASSERT_EQ(Record(milliseconds, SecondWithPelletOnTheWay(), frames, levelFrame, score), 0);
    ASSERT_GT(frames, 200);
    ASSERT_GE(score, 2);
    const std::string frameCount = std::to_string(frames);
    EXPECT_EQ(Play(), "faithful 1\nframes " + frameCount + "\nshown all\n");
    // Checked with the pictures going nowhere: the same frames, and none
    // shown but the one the set-up drew on the screen itself.
    EXPECT_EQ(Play(Player::Pictures::Nowhere), "faithful 1\nframes " + frameCount + "\nshown 1\n");
  }
}

// Where the recording cut off at once keeps it: its path, and the line
// that tells the frames kept, the score and the lives.
std::string cutOffPath;
std::FILE* cutOffReport = nullptr;

void Standing(std::int32_t& score, std::int32_t& lives) {
  score = TheBoard.score;
  lives = TheBoard.lives;
}

bool KeepCutOff(const std::vector<unsigned char>& file, std::uint32_t frames, RecordingEnd end) {
  std::string problem;
  if (!WriteRecordingFile(cutOffPath, file, problem)) return false;
  std::fprintf(cutOffReport, "%u %d %d %d", frames, static_cast<int>(end), static_cast<int>(TheBoard.score),
               static_cast<int>(TheBoard.lives));
  std::fflush(cutOffReport);
  return true;
}

// The process ended at once from another thread in the middle of the game,
// the game's thread inside the display: the recording up to there is kept,
// says it was cut off, with the score and lives of its last frame, and
// plays back as recorded up to its cut, where the playback ends without a
// difference, and is not taken for the whole game.
TEST_F(RecordedGames, EndedAtOnceIsKeptAndPlaysToItsCut) {
  std::string report;
  const std::string path = recordingPath;
  const int code = InChild(
      [&](std::FILE* out) {
        GameDevice device;
        device.keys = GameKeys;
        device.milliseconds = 1000;
        device.wallSeconds = SecondWithPelletOnTheWay();
        device.endAtOnce = 150;
        Recorder recorder;
        device.recorder = &recorder;
        cutOffPath = path;
        cutOffReport = out;
        recorder.FollowStanding(Standing);
        recorder.KeepWhenEndedAtOnce(RecordingInfo{"Linux", "test"}, KeepCutOff);
        InstallAnswerTap(&recorder);
        hosted::InstallHostDevice(&device);
        PlaceTheFirstPellet();
        RunGame(device);
        return 0;
      },
      report);
  EXPECT_EQ(code, 1);
  int frames = 0, end = 0, score = 0, lives = 0;
  ASSERT_EQ(std::sscanf(report.c_str(), "%d %d %d %d", &frames, &end, &score, &lives), 4) << report;
  // The frames that ended before the picture under way when the end came
  // (the set-up shows a picture of its own).
  EXPECT_EQ(frames, 148);
  EXPECT_EQ(end, static_cast<int>(RecordingEnd::EndedAtOnce));
  Recording recording;
  std::string problem;
  ASSERT_TRUE(ReadRecordingFile(path.c_str(), recording, problem)) << problem;
  EXPECT_EQ(recording.info.end, RecordingEnd::EndedAtOnce);
  EXPECT_EQ(recording.info.frames, 148u);
  EXPECT_EQ(std::make_pair(recording.info.score, recording.info.lives), std::make_pair(score, lives));
  EXPECT_GE(score, 2);
  EXPECT_EQ(Play(), "as recorded to the cut\nfaithful 0\nframes 148\nshown all\n");
  // Checked with the pictures going nowhere: the same (what the game shows
  // after the cut, on its way to its end, is the host's).
  EXPECT_EQ(Play(Player::Pictures::Nowhere).rfind("as recorded to the cut\nfaithful 0\nframes 148\n", 0), 0u);
}

// The game's end and an end at once that comes as it ends: the recording
// is kept once, by the end that came first, as it was then.
TEST(Recorder, KeepsTheRecordingOnceWhicheverEndComesFirst) {
  static std::vector<RecordingEnd> kept;
  const Recorder::Keep keep = [](const std::vector<unsigned char>& file, std::uint32_t frames, RecordingEnd end) {
    Recording recording;
    std::string problem;
    EXPECT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
    EXPECT_EQ(recording.info.frames, frames);
    EXPECT_EQ(recording.info.end, end);
    kept.push_back(end);
    return true;
  };
  Recorder recorder;
  recorder.KeepWhenEndedAtOnce(RecordingInfo{"Linux", "test"}, keep);
  recorder.FrameShown();
  EXPECT_TRUE(recorder.FinishAndKeep(RecordingInfo{"Linux", "test"}, keep));
  recorder.EndsAtOnce();
  EXPECT_EQ(kept, std::vector<RecordingEnd>{RecordingEnd::GamesEnd});
}

// A game longer than its recording holds (here: three frames) is cut off
// where the recording ends, and tells the score and the lives of its last
// frame, not those of the game's end.
TEST(Recorder, ACutOffRecordingTellsTheStandingOfItsLastFrame) {
  static std::int32_t score = 0;
  Recorder recorder(Recorder::SpinWait::Sleeping, RecordingBounds{LargestRecordingBytes, 3, MostAnswers});
  recorder.FollowStanding([](std::int32_t& now, std::int32_t& lives) {
    now = score;
    lives = 10 - score;
  });
  for (score = 1; score <= 6; ++score) recorder.FrameShown();
  RecordingInfo info{"Linux", "test"};
  info.score = 99;
  const std::vector<unsigned char> file = recorder.Finish(info);
  Recording recording;
  std::string problem;
  ASSERT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
  EXPECT_EQ(recording.info.end, RecordingEnd::TooLong);
  EXPECT_EQ(recording.info.frames, 3u);
  EXPECT_EQ(std::make_pair(recording.info.score, recording.info.lives), std::make_pair(3, 7));
}

// A level file changed after the recording: the playback says which file
// differs, and the first frame that shows the walls is the first that
// differs, with its pictures told.
TEST_F(RecordedGames, AChangedLevelIsToldAndDiffersFirstWhereItShows) {
  int frames = 0;
  int levelFrame = 0;
  int score = 0;
  ASSERT_EQ(Record(1000, 1000000, frames, levelFrame, score), 0);
  ASSERT_GT(levelFrame, 1);
  std::vector<char> level;
  {
    std::ifstream in(directory / "level01.lvl", std::ios::binary);
    level.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(level.size(), 100u);
  // Every entry of the level the other way round: walls where there were
  // none, none where there were.
  for (std::size_t at = 0; at < level.size(); ++at) level[at] = static_cast<char>(level[at] == 0 ? 1 : 0);
  {
    std::ofstream out(directory / "level01.lvl", std::ios::binary | std::ios::trunc);
    out.write(level.data(), static_cast<std::streamsize>(level.size()));
  }
  const std::string played = Play();
  EXPECT_NE(played.find("faithful 0\n"), std::string::npos) << played;
  EXPECT_NE(played.find("level01.lvl is not the file the game was recorded with"), std::string::npos) << played;
  // The splash, the intro and the menu frames came out as recorded; the
  // frame that loads the level is the first to differ.
  const std::size_t at = played.find("frame ");
  ASSERT_NE(at, std::string::npos) << played;
  EXPECT_NE(played.find("differs: its pictures are not the recorded ones"), std::string::npos) << played;
  EXPECT_EQ(std::atoi(played.c_str() + at + 6), levelFrame) << played;
}

// A data file far larger than any the game reads (a sparse one of 64 GiB)
// is digested within a bound: the recording notes its size, and a player
// that opens the same file finds it as recorded.
TEST_F(RecordedGames, AHugeDataFileIsDigestedWithinABound) {
  const std::filesystem::path huge = directory / "huge.lvl";
  { std::ofstream(huge, std::ios::binary).put('x'); }
  std::filesystem::resize_file(huge, std::uint64_t{64} << 30);
  Recorder recorder;
  InstallAnswerTap(&recorder);
  { DataFile opened(huge.string().c_str()); }
  InstallAnswerTap(nullptr);
  Recording recording;
  std::string problem;
  const std::vector<unsigned char> bytes = recorder.Finish(RecordingInfo{"Linux", "test"});
  ASSERT_TRUE(DecodeRecording(bytes.data(), bytes.size(), recording, problem)) << problem;
  ASSERT_EQ(recording.dataFiles.size(), 1u);
  EXPECT_EQ(recording.dataFiles[0].size, std::uint64_t{64} << 30);
  Player player(recording, Player::Pace::AsFastAsItCan);
  InstallAnswerTap(&player);
  { DataFile opened(huge.string().c_str()); }
  InstallAnswerTap(nullptr);
  EXPECT_TRUE(player.DataFileProblems().empty());
}

}  // namespace
