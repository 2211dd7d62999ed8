// Any byte string as a recording: the reader either refuses it with one
// printable line and keeps nothing, or reads it whole, and then what the
// walk through its answers gives, written out again by the writer and read
// back, gives the very same walk. Each input is read as it is and, since
// almost no byte string has its own checksum, once more with its length and
// checksum put right, so that the fuzzer reaches the sections behind them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/replay/answer_cursor.h"
#include "platform/replay/checksum.h"
#include "platform/replay/file_layout.h"
#include "platform/replay/recording_reader.h"
#include "platform/replay/recording_writer.h"

using namespace platform::replay;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "recording fuzz: %s\n", what);
  std::abort();
}

// Walks longer than this are not written out again: they tell the fuzzer
// nothing new and take long.
constexpr std::uint64_t LongestWalk = 200000;

std::uint64_t WalkLength(const Recording& recording) {
  std::vector<std::uint64_t> before(recording.answers.size() + 1, 0);
  for (std::size_t i = 0; i < recording.answers.size(); ++i) before[i + 1] = before[i] + recording.answers[i].count;
  std::uint64_t length = 0;
  for (const Stretch& stretch : recording.stretches) {
    if (stretch.begin > stretch.end || stretch.end > recording.answers.size())
      Fail("a stretch lies outside the answers");
    length += (before[stretch.end] - before[stretch.begin] + (stretch.endsFrame ? 1 : 0)) * stretch.times;
  }
  return length;
}

void Feed(RecordingWriter& writer, const GivenAnswer& given) {
  if (given.what == GivenAnswer::What::FrameEnd) {
    writer.EndFrame(given.digest);
    return;
  }
  switch (given.kind) {
    case AnswerKind::MillisecondClock:
      writer.MillisecondClock(given.value);
      break;
    case AnswerKind::WallClock:
      writer.WallClock(given.value);
      break;
    case AnswerKind::QueueEmpty:
      writer.QueueEmpty();
      break;
    case AnswerKind::QueueMessage:
      writer.QueueMessage(static_cast<QueueCall>(given.call), *given.message);
      break;
    case AnswerKind::SentMessage:
      writer.SentMessage(*given.message);
      break;
    case AnswerKind::DisplayResult:
      if ((given.call == AnyDisplayCall) != (given.value == 0)) Fail("a display result's call and code disagree");
      writer.DisplayResult(given.call == AnyDisplayCall ? DisplayCall::Flip : static_cast<DisplayCall>(given.call),
                           given.value);
      break;
    case AnswerKind::ScreenMetric:
      writer.ScreenMetric(given.value, given.metric);
      break;
  }
}

bool SameGiven(const GivenAnswer& a, const GivenAnswer& b) {
  if (a.what != b.what) return false;
  if (a.what == GivenAnswer::What::FrameEnd) return a.digest == b.digest;
  if (a.what == GivenAnswer::What::End) return true;
  if (a.kind != b.kind || a.call != b.call || a.value != b.value || a.metric != b.metric) return false;
  if ((a.message == nullptr) != (b.message == nullptr)) return false;
  return a.message == nullptr || *a.message == *b.message;
}

void Check(const unsigned char* data, std::size_t size) {
  Recording recording;
  std::string problem;
  if (!DecodeRecording(data, size, recording, problem)) {
    if (problem.empty()) Fail("a recording was refused without a reason");
    if (!PrintableText(problem)) Fail("a refusal is not one printable line");
    if (!recording.answers.empty() || !recording.stretches.empty() || !recording.messages.empty())
      Fail("a refused recording left answers behind");
    return;
  }
  const std::uint64_t length = WalkLength(recording);
  if (length > LongestWalk) return;

  RecordingWriter writer;
  std::uint64_t frames = 0;
  for (AnswerCursor cursor(recording); cursor.Next().what != GivenAnswer::What::End; cursor.Take()) {
    Feed(writer, cursor.Next());
    frames += cursor.Next().what == GivenAnswer::What::FrameEnd ? 1 : 0;
  }
  if (frames != recording.info.frames) Fail("the walk ends a different number of frames than the recording says");
  const std::vector<unsigned char> again = writer.Finish(recording.info, recording.dataFiles);
  Recording reread;
  if (!DecodeRecording(again.data(), again.size(), reread, problem)) Fail("a recording written again is refused");
  if (reread.dataFiles != recording.dataFiles || reread.info.host != recording.info.host ||
      reread.info.build != recording.info.build || reread.info.score != recording.info.score)
    Fail("a recording written again lost its information");
  AnswerCursor first(recording), second(reread);
  for (;;) {
    if (!SameGiven(first.Next(), second.Next())) Fail("a recording written again gives other answers");
    if (first.Next().what == GivenAnswer::What::End) break;
    first.Take();
    second.Take();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  Check(data, size);
  if (size >= HeaderBytes + ChecksumBytes) {
    std::vector<unsigned char> sealed(data, data + size);
    for (int i = 0; i < 4; ++i) sealed[12 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(size >> (8 * i));
    const std::uint32_t crc = Crc32(sealed.data(), size - ChecksumBytes);
    for (int i = 0; i < 4; ++i)
      sealed[size - ChecksumBytes + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
    Check(sealed.data(), sealed.size());
  }
  return 0;
}
