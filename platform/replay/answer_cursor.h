// Walks a recording's answers one at a time, in the order the game got
// them, with each frame's end between them: what the player gives the game
// in place of the host's answers.
#pragma once

#include <cstdint>

#include "platform/replay/recording.h"

namespace platform::replay {

// One answer as the game is to be given it, or a frame's end, or the end of
// the recording.
struct GivenAnswer {
  enum class What { Answer, FrameEnd, End };
  What what = What::End;
  AnswerKind kind = AnswerKind::QueueEmpty;
  std::uint8_t call = 0;  // QueueCall or DisplayCall
  // A clock's reading, a display result's code, a metric's index.
  std::uint32_t value = 0;
  std::int32_t metric = 0;                   // a metric's value
  const RecordedMessage* message = nullptr;  // a queue's or a sent message
  std::uint32_t digest = 0;                  // a frame's end: its pictures' digest
};

class AnswerCursor {
 public:
  // The recording must outlive the cursor.
  explicit AnswerCursor(const Recording& recording);

  // What comes next, without taking it.
  const GivenAnswer& Next() const { return next; }
  // Takes it: the next one comes up.
  void Take();

  // Frames whose end has been taken.
  std::uint64_t FramesDone() const { return framesDone; }
  // Single answers taken, frame ends not counted.
  std::uint64_t AnswersDone() const { return answersDone; }

 private:
  void Settle();

  const Recording& recording;
  // Where the cursor stands: the stretch, the time through it, the answer
  // run within it (its end: the frame's end), and the answer within the run.
  std::size_t stretch = 0;
  std::uint32_t time = 0;
  std::uint32_t answer = 0;
  std::uint32_t within = 0;
  bool frameEndTaken = false;
  std::uint32_t lastReading[2] = {0, 0};
  GivenAnswer next;
  std::uint64_t framesDone = 0;
  std::uint64_t answersDone = 0;
};

}  // namespace platform::replay
