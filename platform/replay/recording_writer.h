// Writes a recording as the game is played: the recorder hands over each
// answer as the game gets it and the end of each frame, and at the end of
// the game the whole file is made at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/recording.h"

namespace platform::replay {

class RecordingWriter {
 public:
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

  // The whole file: `info` as given, but for the frames and the length in
  // milliseconds, which the writer counted; the data files as given.
  std::vector<unsigned char> Finish(RecordingInfo info, const std::vector<DataFileDigest>& dataFiles);

 private:
  // The run being gathered, not yet written.
  struct Run {
    bool open = false;
    Answer answer;
  };

  void ClockReading(int clock, std::uint32_t reading);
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
};

// Writes the bytes to `path` so that a failure leaves nothing half-written
// behind and no file of that name is touched until the whole recording is
// on disk: they go to a file beside it first, which then takes its name.
// False, with the reason in words that follow the file's name, when the
// system refuses.
bool WriteRecordingFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& problem);

}  // namespace platform::replay
