// The two answer taps (platform/answer_tap.h) of recorded games: the
// recorder, which notes every answer the game gets as the host gives it and
// makes the recording's file when the game has ended, and the player, which
// gives the game a recording's answers in place of the host's and tells
// whether every frame came out as recorded.
//
// The program that records or plays (glimworm-replay) makes one of them and
// puts it in place with InstallAnswerTap before the game's static objects
// are built (they read the wall clock), runs the game as the game's own
// program does, and takes it away once WinMain has returned. The back ends
// need nothing of this header: they call the tap in place.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/answer_tap.h"
#include "platform/replay/answer_cursor.h"
#include "platform/replay/picture_digest.h"
#include "platform/replay/recording.h"
#include "platform/replay/recording_writer.h"

namespace platform::replay {

// What a display call changes: pictures the game may read again (a canvas,
// locked memory, an offscreen surface), or only the screen (a copy onto the
// flip chain, a flip), which a playback checked with no display leaves
// undrawn.
enum class Reach { Pictures, ScreenOnly };

// What both taps share: the display object they put in front of the real
// one, and the digest of the pictures of the frame under way.
class SessionTap : public AnswerTap {
 public:
  SessionTap();
  ~SessionTap() override;

  HRESULT DisplayMade(HRESULT result, IDirectDraw** displayObject) override;

  // For the display in front of the real one (display_tap.cpp): a display
  // call's result, the real call made or not as the tap decides; the
  // pictures of a canvas that the game has finished with; a flip that
  // showed the frame.
  using RealCall = HRESULT (*)(void* context);
  virtual HRESULT DisplayResult(DisplayCall call, RealCall real, void* context, Reach reach) = 0;
  void PictureFinished(PixelGrid& picture);
  virtual void FrameShown() = 0;

 protected:
  // The digest of the frame's pictures so far; a new frame starts it again.
  std::uint32_t TakeFrameDigest();
  // A recording of format 1 digests each picture whole.
  void DigestWholePictures() { wholePictures = true; }

 private:
  std::uint32_t frameDigest = 0;
  PictureDigests digests;
  bool wholePictures = false;
};

class Recorder final : public SessionTap {
 public:
  // How a spin's repeated reading is waited out (MillisecondClock): by
  // sleeping between readings, or by the host's clock alone, which the
  // browser's sleeps until the next millisecond itself, giving the page its
  // turn, where a sleep here would keep the page's one thread busy.
  enum class SpinWait { Sleeping, ByTheHostsClock };
  // The bounds are the recording's own but in tests.
  explicit Recorder(SpinWait spinWait = SpinWait::Sleeping, RecordingBounds bounds = {});

  bool GivesAnswers() const override { return false; }
  std::uint32_t MillisecondClock(HostClock host) override;
  std::uint32_t WallClock(HostClock host) override;
  void QueueLooked(QueueLook look, const MSG* found) override;
  bool GiveQueueLook(QueueLook look, HWND window, MSG* message) override;
  void MessageSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  int ScreenMetric(int index, int hostValue) override;
  void DataFileOpened(const char* name, DataFile& file) override;
  void PlaybackKey(UINT /*virtualKey*/) override {}
  bool PlaybackPaused() const override { return false; }

  HRESULT DisplayResult(DisplayCall call, RealCall real, void* context, Reach reach) override;
  void FrameShown() override;

  std::uint32_t Frames() const;
  // Whether the recording reached a bound and was cut off there.
  bool CutOff() const;
  // The recording's file, once the game has ended: `info` as the program
  // knows it (host, build, date, score and lives), the frames and the length
  // counted here, the data files as the game opened them; cut off where it
  // reached a bound, if it did, with the standing of its last frame.
  std::vector<unsigned char> Finish(RecordingInfo info);

  // How the game stands, asked on the game's thread as each frame ends, so
  // that a recording cut off tells the score and the lives of its last
  // frame.
  using Standing = void (*)(std::int32_t& score, std::int32_t& lives);
  void FollowStanding(Standing standing);
  // For a process that may end at once (EndsAtOnce): what the program does
  // with the recording then, cut off there: `info` as for Finish, and the
  // file is handed to `keep` (which writes it and says where; true when it
  // did), on whichever thread the end came to.
  using Keep = bool (*)(const std::vector<unsigned char>& file, std::uint32_t frames, RecordingEnd end);
  void KeepWhenEndedAtOnce(RecordingInfo info, Keep keep);
  // The recording up to here is made and kept, once; the recorder notes
  // nothing after it. The game's thread is not waited for beyond the answer
  // it is noting; a recording being kept at the game's end is waited for
  // (FinishAndKeep), and not kept again.
  void EndsAtOnce() override;
  // At the game's end, in a process that may end at once: the file made as
  // Finish makes it (empty when no frame was shown) and handed to `keep`,
  // whose answer comes back, so that the recording is kept once, by one
  // thread, whichever end comes first. When the end at once came first and
  // kept it, the process is ending on that thread: its end is waited for
  // (half a minute at most, then false).
  bool FinishAndKeep(RecordingInfo info, Keep keep);

 private:
  // The recording, the data files and the game's standing are the game's
  // thread's, but for the end at once, which may come on another: each is
  // touched under the lock, and the lock is never held while the host is
  // asked, so that a host that fails inside a call cannot wait for it. It
  // is held for a moment at a time, and taken by another thread once: a
  // flag that a taker waits for in short sleeps does (the Windows build's
  // runtime, of the win32 thread model, has no std::mutex).
  class Lock {
   public:
    void lock() {
      while (taken.test_and_set(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    bool try_lock() { return !taken.test_and_set(std::memory_order_acquire); }
    void unlock() { taken.clear(std::memory_order_release); }

   private:
    std::atomic_flag taken = ATOMIC_FLAG_INIT;
  };
  mutable Lock lock;
  RecordingWriter writer;
  std::vector<DataFileDigest> dataFiles;
  RecordingInfo endedAtOnceInfo;
  Standing standing = nullptr;
  // The score and the lives of the last frame recorded.
  std::int32_t lastScore = 0;
  std::int32_t lastLives = 0;
  Keep keep = nullptr;
  bool endedAtOnce = false;
  // The last reading given and when it was given; how soon after it a
  // reading counts as a spin's.
  static constexpr std::chrono::microseconds SpinGap{10};
  SpinWait spinWait;
  bool anyReading = false;
  std::uint32_t lastReading = 0;
  std::chrono::steady_clock::time_point lastAsked;
};

class Player final : public SessionTap {
 public:
  // Shown: at the recorded pace, the keys steering. Checked: as fast as it
  // can.
  enum class Pace { Recorded, AsFastAsItCan };
  // The recording must outlive the player.
  // How the recorded pace is kept: by sleeping, or by reading the host's
  // clock until the time has come, the browser's, which sleeps until the
  // next millisecond itself and gives the page its turn, where a sleep
  // here would keep the page's one thread busy.
  enum class PaceWait { Sleeping, ByTheHostsClock };
  // Where the pictures go: to the screen, or, for a check where no display
  // is, nowhere, the copies onto the screen and the flips not made.
  enum class Pictures { OnTheScreen, Nowhere };
  Player(const Recording& recording, Pace pace, PaceWait paceWait = PaceWait::Sleeping,
         Pictures pictures = Pictures::OnTheScreen);

  bool GivesAnswers() const override { return state != State::Ended; }
  std::uint32_t MillisecondClock(HostClock host) override;
  std::uint32_t WallClock(HostClock host) override;
  void QueueLooked(QueueLook /*look*/, const MSG* /*found*/) override {}
  bool GiveQueueLook(QueueLook look, HWND window, MSG* message) override;
  void MessageSent(HWND /*window*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) override {}
  void WindowMade(HWND made) override { window = made; }
  int ScreenMetric(int index, int hostValue) override;
  void DataFileOpened(const char* name, DataFile& file) override;
  void PlaybackKey(UINT virtualKey) override;
  bool PlaybackPaused() const override { return paused && state == State::Playing; }

  HRESULT DisplayResult(DisplayCall call, RealCall real, void* context, Reach reach) override;
  void FrameShown() override;

  // How the playback went, once the game has ended. Faithful: the game asked
  // for every answer as recorded, in order, to the recording's end, and
  // every frame's pictures were the recorded ones; the recording held the
  // whole game.
  bool Faithful() const { return AsRecordedToTheEnd() && recording.info.end == RecordingEnd::GamesEnd; }
  // For a recording cut off before the game's end (RecordingInfo::end): the
  // game went as recorded up to the cut, where the playback ended. What the
  // game did after the cut was never recorded and is not judged.
  bool FaithfulToTheCut() const { return AsRecordedToTheEnd() && recording.info.end != RecordingEnd::GamesEnd; }
  // The frames played whose pictures were as recorded.
  std::uint64_t FramesPlayed() const { return cursor.FramesDone(); }
  // The first way the game went otherwise, in words: "frame 12 differs: ...".
  const std::string& Difference() const { return difference; }
  // Escape (or the end of the session) ended the playback early.
  bool StoppedByPlayer() const { return stopped; }
  // One line for each data file that is not the one the game was recorded
  // with, in words that follow the file's name.
  const std::vector<std::string>& DataFileProblems() const { return dataFileProblems; }

 private:
  // The next answer, which must be of this kind: messages sent from
  // outside before it are handed to the procedure first. Null when the
  // playback has ended (or ends here, the game having gone another way).
  const GivenAnswer* Expect(AnswerKind kind, const char* what);
  void DeliverSentMessages();
  void Diverged(std::string how);
  bool AsRecordedToTheEnd() const {
    return difference.empty() && !stopped && cursor.Next().what == GivenAnswer::What::End;
  }
  // At the recording's end: whether it was cut off there, which ends the
  // playback as the game's own end would.
  bool ReachedTheCut();
  // Ends the playback: from here on the host answers, and the game is asked
  // to close at its next look into the queue.
  void End();
  bool Playing() const { return state == State::Playing; }
  void KeepPace(std::uint32_t reading, HostClock host);

  const Recording& recording;
  AnswerCursor cursor;
  const Pace pace;
  const PaceWait paceWait;
  const Pictures pictures;
  // Playing: the recording answers. Ending: the host answers, and the next
  // look into the queue asks the game to close. Ended: the host answers
  // everything, the queue's looks too.
  enum class State { Playing, Ending, Ended };
  State state = State::Playing;
  bool stopped = false;
  bool paused = false;
  HWND window = nullptr;
  std::string difference;
  std::vector<std::string> dataFileProblems;
  std::vector<std::string> filesSeen;
  // The recorded pace: the first reading and when it was given, and how long
  // the playback has been paused since.
  bool paceStarted = false;
  std::uint32_t firstReading = 0;
  std::chrono::steady_clock::time_point paceStart;
  std::chrono::steady_clock::time_point pausedAt;
};

// The words for an answer's kind, for the lines that tell a difference.
const char* AnswerKindWords(AnswerKind kind);
// Why a recording was cut off, in words: "the game's display went away".
const char* CutOffWords(RecordingEnd end);

}  // namespace platform::replay
