// A recording made by the real writer while the same answers are kept in a
// plain list, so that what the cursor gives back can be compared with what
// went in, answer by answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/answer_cursor.h"
#include "platform/replay/recording_writer.h"

namespace replay_testing {

using namespace platform::replay;

// One answer or frame end, as it went in.
struct Logged {
  GivenAnswer::What what = GivenAnswer::What::Answer;
  AnswerKind kind = AnswerKind::QueueEmpty;
  std::uint8_t call = 0;
  std::uint32_t value = 0;
  std::int32_t metric = 0;
  RecordedMessage message;
  std::uint32_t digest = 0;
  bool operator==(const Logged&) const = default;
};

class AnswerLog {
 public:
  void Milliseconds(std::uint32_t reading);
  void WallSeconds(std::uint32_t reading);
  void QueueEmpty();
  void QueueMessage(QueueCall call, const RecordedMessage& message);
  void SentMessage(const RecordedMessage& message);
  void Display(DisplayCall call, std::uint32_t result);
  void Metric(std::uint32_t index, std::int32_t value);
  void Frame(std::uint32_t digest);

  // The file, with this information and these data files.
  std::vector<unsigned char> File(const RecordingInfo& info = {}, const std::vector<DataFileDigest>& files = {});

  RecordingWriter writer;
  std::vector<Logged> logged;
};

// What a cursor gives, from the start to the end, as logged answers.
std::vector<Logged> Walk(const Recording& recording);

// A message for the window, as a key's report would be.
RecordedMessage KeyReport(std::uint32_t virtualKey, std::uint32_t time);

}  // namespace replay_testing
