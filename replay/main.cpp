// glimworm-replay: records a game as it is played, plays a recording back on
// the screen, checks one with no display, and tells what one holds.
//
//   glimworm-replay record [FILE]   plays a game as glimworm does and records it
//   glimworm-replay play FILE       shows the recorded game at its pace (P pauses, Escape ends)
//   glimworm-replay check FILE      plays it through with no display, as fast as it can
//   glimworm-replay info FILE       where and when it was made, its length, score and lives
//
// The game itself runs as the game's own program runs it (WinMain); the
// recorder or the player sits under it, in the platform, from before the
// game's objects are built, since the board seeds its first pellet from the
// wall clock as it is built.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/board.h"
#include "game/game_objects.h"
#include "platform/clock.h"
#include "platform/program_entry.h"
#include "platform/replay/recording_reader.h"
#include "platform/replay/recording_writer.h"
#include "platform/replay/replay_process.h"
#include "platform/replay/replay_session.h"
#include "res/icon.h"

using namespace platform;
using namespace platform::replay;

namespace {

constexpr char Usage[] =
    "usage: glimworm-replay record [FILE] | play FILE | check FILE | info FILE (P pauses a playback, Escape ends it)";
constexpr int UsageExitCode = 2;

enum class Command { None, Record, Play, Check, Info };

// What the command line asked for, worked out before the game's objects
// are built, and the tap it put in place.
struct Start {
  bool prepared = false;
  Command command = Command::None;
  std::string file;
  // A line that ends the program before any game: the recording could not
  // be read.
  std::string problem;
  std::uint32_t madeAt = 0;
  Recording recording;
  std::optional<Recorder> recorder;
  std::optional<Player> player;
};

Start& TheStart() {
  static Start start;
  return start;
}

void Line(std::FILE* stream, const std::string& text) { std::fprintf(stream, "glimworm-replay: %s\n", text.c_str()); }

// The recording's information as the program knows it, before the game's
// standing at its end.
RecordingInfo TheRecordingInfo(const Start& start) {
  RecordingInfo info;
  info.host = HostName();
  info.build = std::string(GLIMWORM_VERSION) + " (" + GLIMWORM_BUILD_TYPE + ")";
  info.madeAt = start.madeAt;
  return info;
}

void GameStanding(std::int32_t& score, std::int32_t& lives) {
  score = TheBoard.score;
  lives = TheBoard.lives;
}

bool KeepRecording(const Start& start, const std::vector<unsigned char>& bytes, std::uint32_t frames, RecordingEnd end);

// The recording written where it goes, at the game's end or as the process
// ends at once (the display went away); the lines are out before that end,
// which flushes nothing.
bool KeepTheRecording(const std::vector<unsigned char>& bytes, std::uint32_t frames, RecordingEnd end) {
  const bool written = KeepRecording(TheStart(), bytes, frames, end);
  std::fflush(stdout);
  std::fflush(stderr);
  return written;
}

void Prepare(const std::vector<std::string>& arguments) {
  Start& start = TheStart();
  start.prepared = true;
  if (arguments.size() < 2 || arguments.size() > 3) return;
  const std::string& word = arguments[1];
  if (word == "record") {
    start.command = Command::Record;
  } else if (word == "play") {
    start.command = Command::Play;
  } else if (word == "check") {
    start.command = Command::Check;
  } else if (word == "info") {
    start.command = Command::Info;
  } else {
    return;
  }
  if (arguments.size() == 3) {
    start.file = arguments[2];
  } else if (start.command != Command::Record) {
    start.command = Command::None;
    return;
  }
  start.madeAt = CalendarSeconds();
  if (start.command == Command::Record) {
    start.recorder.emplace(RecorderSpinWait());
    start.recorder->FollowStanding(GameStanding);
    start.recorder->KeepWhenEndedAtOnce(TheRecordingInfo(start), KeepTheRecording);
    InstallAnswerTap(&*start.recorder);
    return;
  }
  std::string problem;
  if (!ReadRecordingFile(start.file.c_str(), start.recording, problem)) {
    start.problem = start.file + " " + problem;
    return;
  }
  if (start.command == Command::Info) return;
  if (start.command == Command::Play) {
    start.player.emplace(start.recording, Player::Pace::Recorded);
  } else {
    start.player.emplace(start.recording, Player::Pace::AsFastAsItCan, Player::PaceWait::Sleeping,
                         Player::Pictures::Nowhere);
  }
  InstallAnswerTap(&*start.player);
}

// Before the game's objects (which are built at the default priority, after
// every constructor that has one), and after the back end's own first
// constructor, which makes sure the standard streams are there.
[[gnu::constructor(102)]] void PrepareEarly() { Prepare(EarlyArguments()); }

// The game as its own program starts it: the platform, the icon, WinMain.
int RunTheGame(int argumentCount, char** arguments, bool withDisplay) {
  if (withDisplay) {
    StartProcess(argumentCount, arguments);
  } else {
    StartProcessWithoutDisplay(argumentCount, arguments);
  }
  HINSTANCE module = GetModuleHandleA(nullptr);
  static const Icon programIcon{resources::IconSize, resources::IconSize, resources::IconArgb()};
  AddIconResource(module, resources::IconGroupNumber, &programIcon);
  STARTUPINFOA startup;
  GetStartupInfoA(&startup);
  const int showCommand = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
  char* rest = const_cast<char*>(CommandLineAfterProgramName(GetCommandLineA()));
  // A game that could not be played ends with 1, as the game itself does.
  const int exitCode = ExitCodeFor(WinMain(module, nullptr, rest, showCommand));
  InstallAnswerTap(nullptr);
  return exitCode;
}

std::string DateText(std::uint64_t seconds, bool local, const char* format) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (local) {
    localtime_r(&time, &parts);
  } else {
    gmtime_r(&time, &parts);
  }
  char text[64];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

// Where a recording goes when no file is named: the folder of recordings,
// the date and time in the name, and a number after it should that name be
// taken already.
std::string DefaultRecordingPath(std::uint32_t madeAt, std::string& problem) {
  std::string folderName;
  const std::string folder = RecordingFolder(folderName, problem);
  if (folder.empty()) {
    problem = "the folder of recordings " + folderName + " " + problem;
    return {};
  }
  const std::string stem = "glimworm-" + DateText(madeAt, true, "%Y-%m-%d-%H%M%S");
  std::filesystem::path path = std::filesystem::path(folder) / (stem + ".gwrec");
  std::error_code error;
  for (int number = 2; std::filesystem::exists(path, error) && number < 1000; ++number) {
    path = std::filesystem::path(folder) / (stem + "-" + std::to_string(number) + ".gwrec");
  }
  return path.string();
}

// Writes the recording where it goes and says where; false when it could
// not be written, with the reason.
bool KeepRecording(const Start& start, const std::vector<unsigned char>& bytes, std::uint32_t frames,
                   RecordingEnd end) {
  // A game that never showed a frame (no display to show it on, no title
  // picture) leaves no recording behind: there is nothing to play.
  if (frames == 0) {
    Line(stderr, "nothing was recorded: the game showed no frame");
    return true;
  }
  std::string problem;
  std::string path = start.file;
  if (path.empty()) path = DefaultRecordingPath(start.madeAt, problem);
  if (path.empty()) {
    Line(stderr, "the recording was not written: " + problem);
    return false;
  }
  if (!WriteRecordingFile(path, bytes, problem)) {
    Line(stderr, path + " " + problem);
    return false;
  }
  std::string said = "recorded " + std::to_string(frames) + " frames in " + path;
  if (end != RecordingEnd::GamesEnd) said += ", cut off there: " + std::string(CutOffWords(end));
  Line(stdout, said);
  return true;
}

int Record(Start& start, int argumentCount, char** arguments) {
  const int exitCode = RunTheGame(argumentCount, arguments, true);
  RecordingInfo info = TheRecordingInfo(start);
  info.score = TheBoard.score;
  info.lives = TheBoard.lives;
  // Kept once: should the display go away as the game ends, the recording
  // is the end at once's to keep, on the thread it came to.
  return start.recorder->FinishAndKeep(info, KeepTheRecording) ? exitCode : 1;
}

int Play(Start& start, int argumentCount, char** arguments) {
  const bool check = start.command == Command::Check;
  RunTheGame(argumentCount, arguments, !check);
  const Player& player = *start.player;
  for (const std::string& problem : player.DataFileProblems()) Line(stderr, problem);
  if (!player.Difference().empty()) {
    std::printf("%s\n", player.Difference().c_str());
    return 1;
  }
  if (player.StoppedByPlayer()) {
    std::printf("the playback was ended after %llu frames\n", static_cast<unsigned long long>(player.FramesPlayed()));
    return check ? 1 : 0;
  }
  // A recording cut off is checked to its cut: whatever came after it was
  // never recorded, and is neither a fault of the game nor its end.
  if (player.FaithfulToTheCut()) {
    std::printf(
        "%llu frames, each as recorded, up to where the recording was cut off (%s); the rest of the game "
        "was not recorded\n",
        static_cast<unsigned long long>(player.FramesPlayed()), CutOffWords(start.recording.info.end));
    return 0;
  }
  if (!player.Faithful()) {
    std::printf("the game ended after %llu frames, before the recording did\n",
                static_cast<unsigned long long>(player.FramesPlayed()));
    return 1;
  }
  std::printf("%llu frames, each as recorded\n", static_cast<unsigned long long>(player.FramesPlayed()));
  return 0;
}

int Info(const Start& start) {
  const RecordingInfo& info = start.recording.info;
  std::printf("made on: %s, build %s\n", info.host.c_str(), info.build.c_str());
  std::printf("date: %s\n", DateText(info.madeAt, false, "%Y-%m-%d %H:%M:%S UTC").c_str());
  const std::uint32_t tenths = info.milliseconds / 100;
  std::printf("length: %u frames, %u:%02u.%u\n", static_cast<unsigned>(info.frames), tenths / 600, tenths / 10 % 60,
              tenths % 10);
  if (info.end != RecordingEnd::GamesEnd) {
    std::printf("cut off: %s; the rest of the game was not recorded\n", CutOffWords(info.end));
    std::printf("at the cut: score %d, lives %d\n", static_cast<int>(info.score), static_cast<int>(info.lives));
  } else {
    std::printf("at the end: score %d, lives %d\n", static_cast<int>(info.score), static_cast<int>(info.lives));
  }
  for (const DataFileDigest& file : start.recording.dataFiles) {
    if (file.size == 0 && file.digest == 0) {
      std::printf("data file: %s (missing)\n", file.name.c_str());
    } else {
      std::printf("data file: %s (%llu bytes)\n", file.name.c_str(), static_cast<unsigned long long>(file.size));
    }
  }
  return 0;
}

}  // namespace

int main(int argumentCount, char** arguments) {
  Start& start = TheStart();
  if (!start.prepared) Prepare(std::vector<std::string>(arguments, arguments + argumentCount));
  if (!start.problem.empty()) {
    Line(stderr, start.problem);
    return 1;
  }
  switch (start.command) {
    case Command::None:
      Line(stderr, Usage);
      return UsageExitCode;
    case Command::Record:
      return Record(start, argumentCount, arguments);
    case Command::Play:
    case Command::Check:
      return Play(start, argumentCount, arguments);
    case Command::Info:
      return Info(start);
  }
  return UsageExitCode;
}
