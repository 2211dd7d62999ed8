// The page's recordings: every game played on the page is recorded, and a
// recording that the page hands over plays back in its place, on the
// page's canvas at its recorded pace (P pauses it, Escape ends it). The page
// writes a recording to play into the module's files before the module is
// made (/replay.gwrec), and takes the game's recording from them once the
// game has ended (/glimworm.gwrec): page.js has the page's side.
//
// The recorder or the player is in place from before the game's objects
// are built, since the board seeds its first pellet from the wall clock as
// it is built; the page's files are there by then.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game_objects.h"
#include "platform/answer_tap.h"
#include "platform/clock.h"
#include "platform/replay/recording_reader.h"
#include "platform/replay/recording_writer.h"
#include "platform/replay/replay_session.h"

using namespace platform;
using namespace platform::replay;

namespace {

constexpr char ReplayFile[] = "/replay.gwrec";
constexpr char RecordedFile[] = "/glimworm.gwrec";

struct PageSession {
  std::uint32_t madeAt = 0;
  Recording recording;
  std::optional<Recorder> recorder;
  std::optional<Player> player;
  // What is wrong with the recording the page handed over, in words that
  // follow its name; what became of the game's recording or playback.
  std::string problem;
  std::string outcome;
};

PageSession& Session() {
  static PageSession session;
  return session;
}

bool FileIsThere(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// How the game stands, for a recording cut off: the score and the lives of
// its last frame.
void GameStanding(std::int32_t& score, std::int32_t& lives) {
  score = TheBoard.score;
  lives = TheBoard.lives;
}

// After the process's first constructors, before the game's objects.
[[gnu::constructor(102)]] void StartTheSession() {
  PageSession& session = Session();
  session.madeAt = CalendarSeconds();
  if (!FileIsThere(ReplayFile)) {
    // The page's clock sleeps until the next millisecond itself
    // (platform/web/web_device.cpp).
    session.recorder.emplace(Recorder::SpinWait::ByTheHostsClock);
    session.recorder->FollowStanding(GameStanding);
    InstallAnswerTap(&*session.recorder);
    return;
  }
  if (!ReadRecordingFile(ReplayFile, session.recording, session.problem)) return;
  session.player.emplace(session.recording, Player::Pace::Recorded, Player::PaceWait::ByTheHostsClock);
  InstallAnswerTap(&*session.player);
}

std::string Frames(std::uint64_t frames) { return std::to_string(frames) + (frames == 1 ? " frame" : " frames"); }

}  // namespace

// The page calls these two (the build exports them by name).
extern "C" {

// "" when the recording the page handed over plays; otherwise what is wrong
// with it, in words that follow its name. Asked before the game starts.
const char* glimworm_web_replay_problem() { return Session().problem.c_str(); }

// Called by the page once the game has ended: the recording is written to
// /glimworm.gwrec, or the playback's outcome is told. Returns one line for
// the page: "" for a recording written, else what happened.
const char* glimworm_web_game_ended() {
  PageSession& session = Session();
  InstallAnswerTap(nullptr);
  session.outcome.clear();
  if (session.recorder) {
    RecordingInfo info;
    info.host = "Browser";
    info.build = std::string(GLIMWORM_VERSION) + " (" + GLIMWORM_BUILD_TYPE + ")";
    info.madeAt = session.madeAt;
    info.score = TheBoard.score;
    info.lives = TheBoard.lives;
    const std::vector<unsigned char> bytes = session.recorder->Finish(info);
    session.recorder.reset();
    std::string problem;
    // A game longer than a recording holds is kept up to there, cut off.
    if (!WriteRecordingFile(RecordedFile, bytes, problem)) {
      session.outcome = std::string("The recording was not kept: ") + RecordedFile + " " + problem + ".";
    }
  } else if (session.player) {
    const Player& player = *session.player;
    if (!player.Difference().empty()) {
      session.outcome = "The replay went another way: " + player.Difference() + ".";
    } else if (!player.DataFileProblems().empty()) {
      session.outcome = "The replay's data files are not these: " + player.DataFileProblems().front() + ".";
    } else if (player.StoppedByPlayer()) {
      session.outcome = "The replay was ended after " + Frames(player.FramesPlayed()) + ".";
    } else if (player.FaithfulToTheCut()) {
      session.outcome = "The replay has ended where its recording was cut off (" +
                        std::string(CutOffWords(session.recording.info.end)) + "): " + Frames(player.FramesPlayed()) +
                        ", each as recorded.";
    } else if (!player.Faithful()) {
      session.outcome = "The game ended after " + Frames(player.FramesPlayed()) + ", before the replay did.";
    } else {
      session.outcome = "The replay has ended: " + Frames(player.FramesPlayed()) + ", each as recorded.";
    }
  }
  return session.outcome.c_str();
}

}  // extern "C"
