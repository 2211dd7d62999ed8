// A recorded game as it is held in memory: every answer that the game got
// from the platform and that could have been different in another run, in
// the order the game asked, cut into frames that each end with a digest of
// the pictures the frame put on the screen. docs/replay-format.md tells how
// it is laid out in a file.
//
// Answers repeat a great deal (the clock read again and again while the
// snake waits out its step, the queue found empty once a pass, the same
// display results every frame), so a recording holds runs of answers and
// frames that repeat an earlier frame's answers; its memory stays a small
// multiple of its file's size, whatever counts the file claims.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::replay {

// What an answer is about.
enum class AnswerKind : std::uint8_t {
  MillisecondClock,  // a reading of timeGetTime
  WallClock,         // a reading of the wall clock's seconds
  QueueEmpty,        // PeekMessageA found nothing waiting
  QueueMessage,      // PeekMessageA found a message, or GetMessageA took one
  SentMessage,       // a message given to the window's procedure inside a look into the queue
  DisplayResult,     // the result code of one of the display's calls
  ScreenMetric,      // an answer of GetSystemMetrics
};

// Which look into the queue a message answered.
enum class QueueCall : std::uint8_t { Peek, Get };

// The display's calls whose results are recorded.
enum class DisplayCall : std::uint8_t {
  DirectDrawCreate,
  SetCooperativeLevel,
  SetDisplayMode,
  CreateSurface,
  GetAttachedSurface,
  GetDC,
  ReleaseDC,
  GetSurfaceDesc,
  BltFast,
  Flip,
  Restore,
  Lock,
  Unlock,
  SetColorKey,
};
inline constexpr std::uint8_t DisplayCallCount = 14;
// The call of a display result that succeeded: successes are recorded
// without their calls, since nearly every call succeeds.
inline constexpr std::uint8_t AnyDisplayCall = 0xFF;

// A message as the game was given it. The window is either the program's
// one window or none (the thread's own messages, WM_QUIT).
struct RecordedMessage {
  bool toWindow = false;
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
  std::uint32_t time = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const RecordedMessage&) const = default;
};

// One run of equal answers, or for a clock a run of readings that each lie
// `step` after the one before; the first lies `delta` after the clock's
// reading before the run (after 0 for the first of all).
struct Answer {
  AnswerKind kind = AnswerKind::QueueEmpty;
  std::uint8_t call = 0;    // QueueCall for a queue message, DisplayCall for a display result
  std::uint32_t count = 1;  // how many answers the run gives
  std::uint32_t value = 0;  // a clock's delta, a display result's code, a metric's index
  std::int32_t more = 0;    // a clock's step, a metric's value, a message's index in `messages`
};

// A stretch of answers, [begin, end) of `answers`, given `times` times in a
// row, each time followed by the end of a frame with the digest (the last
// stretch of a recording may end no frame: the answers after the last
// picture, as the game ends).
struct Stretch {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::uint32_t times = 1;
  bool endsFrame = true;
  std::uint32_t digest = 0;
};

// The format's version that this build writes and reads; a file of a later
// version is refused by name. Format 1 differs from 2 only in its frames'
// digests: each picture digested whole.
inline constexpr std::uint16_t FormatVersion = 2;
// A recording cut off before the game's end is written as format 3: format
// 2 with the header's cut-off flags. A reader of format 2 would refuse the
// flags as damage; it refuses format 3 as of a later version instead, and
// never takes a recording cut off for a whole game. This build reads
// formats 1 to 3.
inline constexpr std::uint16_t CutOffFormatVersion = 3;

// How a recording ends: with the game's own end, or cut off before it,
// every answer up to the cut kept, so that a game is never lost whole.
enum class RecordingEnd : std::uint8_t {
  GamesEnd,     // the game ended as it does, and its end is recorded
  EndedAtOnce,  // the process was ended at once: the game's display went away
  TooLong,      // the game went on longer than a recording may hold
};

// The recording's own data: where and when it was made, and how the game
// stood at its end (or at the cut, for a recording cut off).
struct RecordingInfo {
  std::string host;                // "Linux", "Windows", "Browser"
  std::string build;               // the game's version and the build's
  std::uint64_t madeAt = 0;        // seconds since 1970 (UTC) at the start of the game
  std::uint32_t frames = 0;        // frames shown
  std::uint32_t milliseconds = 0;  // from the first reading of the millisecond clock to the last
  std::int32_t score = 0;
  std::int32_t lives = 0;
  RecordingEnd end = RecordingEnd::GamesEnd;
  bool operator==(const RecordingInfo&) const = default;
};

// A data file the game read, by its digest.
struct DataFileDigest {
  std::string name;
  std::uint64_t size = 0;
  std::uint64_t digest = 0;
  bool operator==(const DataFileDigest&) const = default;
};

struct Recording {
  // The format's version it was read from (FormatVersion for one made here).
  std::uint16_t version = FormatVersion;
  RecordingInfo info;
  std::vector<DataFileDigest> dataFiles;
  std::vector<Answer> answers;
  std::vector<RecordedMessage> messages;
  std::vector<Stretch> stretches;
};

// Bounds on what a recording may hold, so that no file can take the
// reader's memory or keep a playback going for ever. A running game takes
// some 20 KB a minute: 32 MiB hold more than a day of play, and a game that
// goes on longer still is kept up to the bound, cut off there.
inline constexpr std::size_t LargestRecordingBytes = std::size_t{32} << 20;
inline constexpr std::uint32_t LongestRun = std::uint32_t{1} << 24;
inline constexpr std::uint64_t MostFrames = std::uint64_t{1} << 26;
inline constexpr std::uint64_t MostAnswers = std::uint64_t{1} << 32;
inline constexpr std::size_t MostDataFiles = 16;

}  // namespace platform::replay
