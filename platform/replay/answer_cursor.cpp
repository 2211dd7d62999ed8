#include "platform/replay/answer_cursor.h"

namespace platform::replay {

AnswerCursor::AnswerCursor(const Recording& recording) : recording(recording) {
  if (!recording.stretches.empty()) answer = recording.stretches.front().begin;
  Settle();
}

void AnswerCursor::Settle() {
  const auto& stretches = recording.stretches;
  for (;;) {
    if (stretch >= stretches.size()) {
      next = GivenAnswer();
      return;
    }
    const Stretch& here = stretches[stretch];
    if (answer < here.end) {
      const Answer& run = recording.answers[answer];
      next = GivenAnswer();
      next.what = GivenAnswer::What::Answer;
      next.kind = run.kind;
      next.call = run.call;
      next.value = run.value;
      switch (run.kind) {
        case AnswerKind::MillisecondClock:
        case AnswerKind::WallClock: {
          const int clock = run.kind == AnswerKind::MillisecondClock ? 0 : 1;
          next.value = lastReading[clock] + (within == 0 ? run.value : static_cast<std::uint32_t>(run.more));
          break;
        }
        case AnswerKind::ScreenMetric:
          next.metric = run.more;
          break;
        case AnswerKind::QueueMessage:
        case AnswerKind::SentMessage:
          next.message = &recording.messages[static_cast<std::size_t>(run.more)];
          break;
        case AnswerKind::QueueEmpty:
        case AnswerKind::DisplayResult:
          break;
      }
      return;
    }
    if (here.endsFrame && !frameEndTaken) {
      next = GivenAnswer();
      next.what = GivenAnswer::What::FrameEnd;
      next.digest = here.digest;
      return;
    }
    // This time through the stretch is over: again, or on to the next.
    frameEndTaken = false;
    if (++time >= here.times) {
      time = 0;
      ++stretch;
    }
    if (stretch < stretches.size()) answer = stretches[stretch].begin;
    within = 0;
  }
}

void AnswerCursor::Take() {
  switch (next.what) {
    case GivenAnswer::What::End:
      return;
    case GivenAnswer::What::FrameEnd:
      frameEndTaken = true;
      ++framesDone;
      break;
    case GivenAnswer::What::Answer: {
      const Answer& run = recording.answers[answer];
      if (run.kind == AnswerKind::MillisecondClock) lastReading[0] = next.value;
      if (run.kind == AnswerKind::WallClock) lastReading[1] = next.value;
      ++answersDone;
      if (++within >= run.count) {
        within = 0;
        ++answer;
      }
      break;
    }
  }
  Settle();
}

}  // namespace platform::replay
