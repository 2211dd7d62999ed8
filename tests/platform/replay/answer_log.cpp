#include "answer_log.h"

namespace replay_testing {

namespace {

Logged Answered(AnswerKind kind) {
  Logged logged;
  logged.kind = kind;
  return logged;
}

}  // namespace

void AnswerLog::Milliseconds(std::uint32_t reading) {
  writer.MillisecondClock(reading);
  Logged entry = Answered(AnswerKind::MillisecondClock);
  entry.value = reading;
  logged.push_back(entry);
}

void AnswerLog::WallSeconds(std::uint32_t reading) {
  writer.WallClock(reading);
  Logged entry = Answered(AnswerKind::WallClock);
  entry.value = reading;
  logged.push_back(entry);
}

void AnswerLog::QueueEmpty() {
  writer.QueueEmpty();
  logged.push_back(Answered(AnswerKind::QueueEmpty));
}

void AnswerLog::QueueMessage(QueueCall call, const RecordedMessage& message) {
  writer.QueueMessage(call, message);
  Logged entry = Answered(AnswerKind::QueueMessage);
  entry.call = static_cast<std::uint8_t>(call);
  entry.message = message;
  logged.push_back(entry);
}

void AnswerLog::SentMessage(const RecordedMessage& message) {
  writer.SentMessage(message);
  Logged entry = Answered(AnswerKind::SentMessage);
  entry.message = message;
  // A sent message has no time and no place in the recording.
  entry.message.time = 0;
  entry.message.x = 0;
  entry.message.y = 0;
  logged.push_back(entry);
}

void AnswerLog::Display(DisplayCall call, std::uint32_t result) {
  writer.DisplayResult(call, result);
  Logged entry = Answered(AnswerKind::DisplayResult);
  // A success is recorded without its call.
  entry.call = result == 0 ? AnyDisplayCall : static_cast<std::uint8_t>(call);
  entry.value = result;
  logged.push_back(entry);
}

void AnswerLog::Metric(std::uint32_t index, std::int32_t value) {
  writer.ScreenMetric(index, value);
  Logged entry = Answered(AnswerKind::ScreenMetric);
  entry.value = index;
  entry.metric = value;
  logged.push_back(entry);
}

void AnswerLog::Frame(std::uint32_t digest) {
  writer.EndFrame(digest);
  Logged entry;
  entry.what = GivenAnswer::What::FrameEnd;
  entry.digest = digest;
  logged.push_back(entry);
}

std::vector<unsigned char> AnswerLog::File(const RecordingInfo& info, const std::vector<DataFileDigest>& files) {
  return writer.Finish(info, files);
}

std::vector<Logged> Walk(const Recording& recording) {
  std::vector<Logged> walked;
  AnswerCursor cursor(recording);
  while (cursor.Next().what != GivenAnswer::What::End) {
    const GivenAnswer& given = cursor.Next();
    Logged entry;
    entry.what = given.what;
    if (given.what == GivenAnswer::What::FrameEnd) {
      entry.digest = given.digest;
    } else {
      entry.kind = given.kind;
      entry.call = given.call;
      entry.value = given.value;
      entry.metric = given.metric;
      if (given.message != nullptr) entry.message = *given.message;
    }
    walked.push_back(entry);
    cursor.Take();
  }
  return walked;
}

RecordedMessage KeyReport(std::uint32_t virtualKey, std::uint32_t time) {
  RecordedMessage message;
  message.toWindow = true;
  message.message = 0x0100;  // WM_KEYDOWN
  message.wParam = virtualKey;
  message.lParam = 1;
  message.time = time;
  message.x = 320;
  message.y = -5;
  return message;
}

}  // namespace replay_testing
