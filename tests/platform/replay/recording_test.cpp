// A recording written by the writer and read back by the reader gives the
// same answers, in the same order, with the same frame ends, as went in; and
// it stays small while it does.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "answer_log.h"
#include "platform/replay/recording_reader.h"

using namespace replay_testing;

namespace {

constexpr std::uint32_t StillDrawing = 0x8876021C;
constexpr std::uint32_t SurfaceLost = 0x887601C2;

// The display's answers of one plain frame: two canvases opened and closed,
// two copies and the flip, which waits `waits` times first.
void PlainFrame(AnswerLog& log, int waits = 0) {
  log.Display(DisplayCall::GetDC, 0);
  log.Display(DisplayCall::GetDC, 0);
  log.Display(DisplayCall::ReleaseDC, 0);
  log.Display(DisplayCall::ReleaseDC, 0);
  log.Display(DisplayCall::BltFast, 0);
  log.Display(DisplayCall::BltFast, 0);
  for (int i = 0; i < waits; ++i) log.Display(DisplayCall::Flip, StillDrawing);
  log.Display(DisplayCall::Flip, 0);
}

// Whether a reading of the clock comes a millisecond late: never, unless a
// load is given.
using Load = std::function<bool()>;

// One running step: a pass of the loop finds the queue empty, the snake
// reads the clock and waits out its 40 milliseconds.
void RunningStep(AnswerLog& log, std::uint32_t& clock, std::uint32_t digest, const Load& late = {}) {
  log.QueueEmpty();
  log.Display(DisplayCall::GetDC, 0);
  log.Display(DisplayCall::GetDC, 0);
  const std::uint32_t start = ++clock;
  log.Milliseconds(start);
  while (clock - start < 40) {
    clock += late && late() ? 2 : 1;
    log.Milliseconds(clock);
  }
  log.Display(DisplayCall::ReleaseDC, 0);
  log.Display(DisplayCall::ReleaseDC, 0);
  log.Display(DisplayCall::BltFast, 0);
  log.Display(DisplayCall::BltFast, 0);
  log.Display(DisplayCall::Flip, 0);
  log.Frame(digest);
}

struct Game {
  const char* name;
  std::function<void(AnswerLog&)> play;
};

const Game Games[] = {
    {"NoAnswersAtAll", [](AnswerLog&) {}},
    {"AnswersButNoFrame",
     [](AnswerLog& log) {
       log.WallSeconds(1'700'000'000);
       log.Metric(1, 480);
       log.Metric(0, 640);
       log.Display(DisplayCall::DirectDrawCreate, 0x80004005);
     }},
    {"BannerSetUpAndRunning",
     [](AnswerLog& log) {
       log.WallSeconds(1'700'000'000);
       log.Metric(1, 1080);
       log.Metric(0, 1920);
       log.SentMessage({true, 0x001C, 1, 0, 0, 0, 0});
       for (DisplayCall call :
            {DisplayCall::DirectDrawCreate, DisplayCall::SetCooperativeLevel, DisplayCall::SetDisplayMode,
             DisplayCall::CreateSurface, DisplayCall::GetAttachedSurface, DisplayCall::CreateSurface})
         log.Display(call, 0);
       std::uint32_t clock = 5000;
       for (int frame = 0; frame < 6; ++frame) {
         log.QueueEmpty();
         PlainFrame(log, frame % 3);
         log.Frame(frame < 3 ? 7 : 0xDEADBEEF + static_cast<std::uint32_t>(frame));
       }
       log.WallSeconds(1'700'000'001);
       const Load everySeventh = [n = 0]() mutable { return ++n % 7 == 0; };
       for (int step = 0; step < 20; ++step)
         RunningStep(log, clock, 100 + static_cast<std::uint32_t>(step), everySeventh);
     }},
    {"ClockWrapsAndGoesBack",
     [](AnswerLog& log) {
       for (std::uint32_t reading : {0xFFFFFFF0u, 0xFFFFFFF8u, 0u, 8u, 16u, 16u, 16u, 3u, 3u, 0x80000000u, 0u})
         log.Milliseconds(reading);
       log.WallSeconds(0xFFFFFFFF);
       log.WallSeconds(0);
       log.Frame(1);
       log.Milliseconds(0);
       log.Frame(1);
       log.Milliseconds(0);
       log.Frame(1);
     }},
    {"FramesAgainWithNewAndSameDigests",
     [](AnswerLog& log) {
       std::uint32_t clock = 0;
       for (int step = 0; step < 50; ++step) RunningStep(log, clock, static_cast<std::uint32_t>(step) * 2654435761u);
       // The pause: the same picture at the screen's pace.
       for (int frame = 0; frame < 300; ++frame) {
         log.QueueEmpty();
         PlainFrame(log, 1);
         log.Frame(42);
       }
       log.QueueEmpty();
       PlainFrame(log, 2);
       log.Frame(42);
       for (int step = 0; step < 5; ++step) RunningStep(log, clock, 43);
     }},
    {"MessagesOfEveryKind",
     [](AnswerLog& log) {
       log.QueueMessage(QueueCall::Peek, KeyReport(0x25, 1000));
       log.QueueMessage(QueueCall::Get, KeyReport(0x25, 1000));
       log.Frame(5);
       log.SentMessage({true, 0x0010, 0, 0, 0, 0, 0});
       log.SentMessage({true, 0x0020, 0xFFFFFFFF, -2147483647 - 1, 0, 0, 0});
       log.QueueMessage(QueueCall::Get, {false, 0x0012, 0, 0, 0xFFFFFFFF, -1, 2147483647});
       log.Display(DisplayCall::Flip, SurfaceLost);
       log.Display(DisplayCall::Restore, 0);
     }},
};

class WrittenAndRead : public testing::TestWithParam<Game> {};

TEST_P(WrittenAndRead, GivesEveryAnswerBackInItsOrder) {
  AnswerLog log;
  GetParam().play(log);
  const std::vector<unsigned char> file = log.File();
  Recording recording;
  std::string problem;
  ASSERT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
  EXPECT_EQ(Walk(recording), log.logged);
  std::uint32_t frames = 0;
  for (const Logged& entry : log.logged) frames += entry.what == GivenAnswer::What::FrameEnd ? 1 : 0;
  EXPECT_EQ(recording.info.frames, frames);
}

INSTANTIATE_TEST_SUITE_P(Games, WrittenAndRead, testing::ValuesIn(Games),
                         [](const testing::TestParamInfo<Game>& game) { return std::string(game.param.name); });

TEST(Recording, KeepsItsInformationAndDataFiles) {
  AnswerLog log;
  log.Milliseconds(1000);
  log.Frame(1);
  log.Milliseconds(1250);
  log.Frame(2);
  RecordingInfo info{"Linux", "Glimworm 0.04 (RelWithDebInfo)", 1'766'000'000'123, 0, 0, 17, -3};
  const std::vector<DataFileDigest> files = {{"level01.lvl", 88392, 0x0123456789ABCDEFu},
                                             {"title.bmp", 76854, 0xFEDCBA9876543210u}};
  const std::vector<unsigned char> file = log.File(info, files);
  Recording recording;
  std::string problem;
  ASSERT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
  info.frames = 2;          // counted by the writer
  info.milliseconds = 250;  // from the first reading to the last
  EXPECT_EQ(recording.info, info);
  EXPECT_EQ(recording.dataFiles, files);
}

// Ten minutes of the running game at its 40-millisecond step, a key every
// two seconds and a picture that differs in every frame, under a load that
// makes the clock's reading a millisecond late at random, once in every
// other step: far more than the pace the game keeps on a loaded machine.
TEST(Recording, TenMinutesOfRunningGameFitIn256Kilobytes) {
  AnswerLog log;
  std::uint32_t clock = 1'000'000;
  std::mt19937 pictures(1);
  std::mt19937 load(2);
  std::bernoulli_distribution lateReading(1.0 / 80);
  const Load late = [&] { return lateReading(load); };
  constexpr int Steps = 10 * 60 * 25;
  for (int step = 0; step < Steps; ++step) {
    if (step % 50 == 0) {
      log.QueueMessage(QueueCall::Peek, KeyReport(0x25 + static_cast<std::uint32_t>(step % 4), clock));
      log.QueueMessage(QueueCall::Get, KeyReport(0x25 + static_cast<std::uint32_t>(step % 4), clock));
    }
    RunningStep(log, clock, static_cast<std::uint32_t>(pictures()), late);
  }
  const std::vector<unsigned char> file = log.File();
  RecordProperty("bytes", static_cast<int>(file.size()));
  EXPECT_LE(file.size(), 256u * 1024u);
  Recording recording;
  std::string problem;
  ASSERT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
  EXPECT_EQ(recording.info.frames, static_cast<std::uint32_t>(Steps));
  EXPECT_GE(recording.info.milliseconds, static_cast<std::uint32_t>(Steps) * 40);
  EXPECT_EQ(Walk(recording), log.logged);
}

// A long game whose every answer is new: the clock read at random, a
// hundred times a frame, and each frame's digest at random, so that
// nothing repeats and each answer costs its bytes, some six of them.
constexpr int ReadingsAFrame = 100;

void PlayLongGame(RecordingWriter& writer, std::uint64_t frames) {
  std::mt19937 numbers(7);
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    for (int reading = 0; reading < ReadingsAFrame; ++reading) writer.MillisecondClock(numbers());
    writer.EndFrame(numbers());
  }
}

// Walks the recording against the long game: every answer and frame end
// given is the game's, in its order. The answers given.
std::uint64_t WalkLongGame(const Recording& recording) {
  std::mt19937 numbers(7);
  AnswerCursor cursor(recording);
  std::uint64_t answers = 0;
  for (int reading = 0; cursor.Next().what != GivenAnswer::What::End; cursor.Take()) {
    const GivenAnswer& given = cursor.Next();
    const std::uint32_t wanted = numbers();
    if (reading == ReadingsAFrame) {
      if (given.what != GivenAnswer::What::FrameEnd || given.digest != wanted) break;
      reading = 0;
    } else {
      if (given.kind != AnswerKind::MillisecondClock || given.value != wanted) break;
      ++reading;
      ++answers;
    }
  }
  EXPECT_EQ(cursor.Next().what, GivenAnswer::What::End) << "the recording went otherwise after " << answers;
  return answers;
}

struct LongGameCase {
  const char* name;
  RecordingBounds bounds;
  std::uint64_t frames;  // frames the game plays
  // What the recording keeps (0 frames: as many as its bytes hold), and
  // whether it is cut off.
  std::uint64_t keptFrames;
  std::uint64_t keptAnswers;
};

const LongGameCase LongGames[] = {
    // Some 8 MiB, twice what a recording once held: kept whole.
    {"TwiceTheOldBoundIsWhole", {}, 14'000, 14'000, 14'000 * ReadingsAFrame},
    // Beyond the 32 MiB: kept up to there, the file within the bound.
    {"PastTheBytesIsCutThere", {}, 60'000, 0, 0},
    // The frame that has no room to end keeps its answers, the last ones.
    {"PastTheFramesIsCutThere", {LargestRecordingBytes, 50, MostAnswers}, 60, 50, 51 * ReadingsAFrame},
    {"PastTheAnswersIsCutThere", {LargestRecordingBytes, MostFrames, 1'234}, 60, 12, 1'234},
};

class LongGame : public testing::TestWithParam<LongGameCase> {};

TEST_P(LongGame, IsKeptUpToTheRecordingsBounds) {
  const LongGameCase& game = GetParam();
  RecordingWriter writer(game.bounds);
  PlayLongGame(writer, game.frames);
  const bool cut = game.keptAnswers != game.frames * ReadingsAFrame;
  EXPECT_EQ(writer.CutOff(), cut);
  const std::vector<unsigned char> file = writer.Finish(RecordingInfo{"Linux", "test"}, {});
  EXPECT_LE(file.size(), game.bounds.bytes);
  Recording recording;
  std::string problem;
  ASSERT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
  EXPECT_EQ(recording.info.end, cut ? RecordingEnd::TooLong : RecordingEnd::GamesEnd);
  const std::uint64_t answers = WalkLongGame(recording);
  EXPECT_EQ(answers, writer.Answers());
  if (game.keptFrames == 0) {
    // Cut where the bytes ran out: close to the bound, not far before it.
    EXPECT_GT(file.size(), game.bounds.bytes - 8192);
    EXPECT_EQ(recording.info.frames, answers / ReadingsAFrame);
  } else {
    EXPECT_EQ(recording.info.frames, game.keptFrames);
    EXPECT_EQ(answers, game.keptAnswers);
  }
  RecordProperty("bytes", static_cast<int>(file.size()));
}

INSTANTIATE_TEST_SUITE_P(Games, LongGame, testing::ValuesIn(LongGames),
                         [](const testing::TestParamInfo<LongGameCase>& game) { return std::string(game.param.name); });

// A recording cut off says so, and why, and is otherwise read as any.
TEST(Recording, CutOffSaysWhy) {
  for (const RecordingEnd end : {RecordingEnd::GamesEnd, RecordingEnd::EndedAtOnce, RecordingEnd::TooLong}) {
    AnswerLog log;
    log.Milliseconds(1000);
    log.Frame(1);
    log.QueueEmpty();
    RecordingInfo info{"Linux", "test"};
    info.end = end;
    const std::vector<unsigned char> file = log.File(info);
    Recording recording;
    std::string problem;
    ASSERT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
    EXPECT_EQ(recording.info.end, end);
    // A whole game in the format of today; one cut off in the next, which
    // a reader of today refuses as of a later version.
    EXPECT_EQ(file[8], end == RecordingEnd::GamesEnd ? FormatVersion : CutOffFormatVersion);
    EXPECT_EQ(file[10], end == RecordingEnd::GamesEnd ? 0 : end == RecordingEnd::EndedAtOnce ? 1 : 2);
    EXPECT_EQ(Walk(recording), log.logged);
  }
}

}  // namespace
