// Writes a recording as the game is played: the recorder hands over each
// answer as the game gets it and the end of each frame, and at the end of
// the game the whole file is made at once.
//
// A recording never grows beyond what a reader takes: a game that goes on
// longer is cut off where the next answer would not fit, and what came
// before is kept, so that the file is made all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/recording.h"

namespace platform::replay {

// What a recording may hold at most: recording.h's bounds, or a test's
// smaller ones.
struct RecordingBounds {
  std::size_t bytes = LargestRecordingBytes;
  std::uint64_t frames = MostFrames;
  std::uint64_t answers = MostAnswers;
};

class RecordingWriter {
 public:
  explicit RecordingWriter(RecordingBounds bounds = {});

  void MillisecondClock(std::uint32_t reading) { ClockReading(0, reading); }
  void WallClock(std::uint32_t reading) { ClockReading(1, reading); }
  void QueueEmpty();
  void QueueMessage(QueueCall call, const RecordedMessage& message);
  void SentMessage(const RecordedMessage& message);
  void DisplayResult(DisplayCall call, std::uint32_t result);
  void ScreenMetric(std::uint32_t index, std::int32_t value);
  // The frame's pictures are on their way to the screen, with this digest.
  void EndFrame(std::uint32_t digest);

  std::uint32_t Frames() const { return frames; }
  // The answers the recording holds.
  std::uint64_t Answers() const { return answers; }
  // Whether the recording has reached a bound and holds nothing after it.
  bool CutOff() const { return full; }
  // Whether the file has been made: the writer takes nothing more.
  bool Finished() const { return finished; }

  // The whole file: `info` as given, but for the frames and the length in
  // milliseconds, which the writer counted, and for its end, which is the
  // cut of a recording that reached a bound; the data files as given. The
  // writer takes nothing after it.
  std::vector<unsigned char> Finish(RecordingInfo info, const std::vector<DataFileDigest>& dataFiles);

 private:
  // The run being gathered, not yet written.
  struct Run {
    bool open = false;
    Answer answer;
  };

  void ClockReading(int clock, std::uint32_t reading);
  // Whether the play section has room for one more record; whether one
  // more answer fits (if not, the recording is cut off here).
  bool Fits() const;
  bool Room();
  void Open(const Answer& answer);
  void Close();
  void WriteRepeats();
  void WriteMessage(std::uint8_t tag, std::uint8_t flags, const RecordedMessage& message, bool whole);

  Run run;
  std::uint32_t lastReading[2] = {0, 0};
  bool anyReading = false;
  std::uint32_t firstMilliseconds = 0;
  // The current frame's records; the last frames written out in full, the
  // one used last first; the file's play section.
  std::vector<unsigned char> frame;
  std::vector<std::vector<unsigned char>> remembered;
  std::uint8_t repeated = 0;  // which of them the frames again repeat
  std::vector<unsigned char> play;
  std::uint32_t lastDigest = 0;
  std::uint32_t repeats = 0;  // frames again with the same digest, not yet written
  std::uint32_t frames = 0;
  // The bounds, the answers taken, and whether the recording was cut off
  // at a bound or has been finished.
  RecordingBounds bounds;
  std::uint64_t answers = 0;
  bool full = false;
  bool finished = false;
};

// Writes the bytes to `path` so that a failure leaves nothing half-written
// behind and no file of that name is touched until the whole recording is
// on disk: they go to a file beside it first, which then takes its name.
// False, with the reason in words that follow the file's name, when the
// system refuses.
bool WriteRecordingFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& problem);

}  // namespace platform::replay
