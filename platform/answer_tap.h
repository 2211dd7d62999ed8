// Where a recorded game takes hold: every answer that the game gets from the
// platform and that another run could give differently passes through the
// tap in place, which notes it (a recording is being made) or gives the
// recorded one in its place (a recording plays back). With no tap in place,
// and in the game itself there is none, every answer is the host's.
//
// The shared core calls the tap for the clocks (clock.cpp), the display
// object (DirectDrawCreate, whose maker the tap may wrap: every call of the
// display and of its surfaces then passes through it) and the data files
// (data_file.cpp). Each back end calls it for its message queue, the
// messages it hands the window's procedure on its own, and the screen's
// metrics: what only the back end knows. docs/replay-format.md tells what a
// recording holds; platform/replay/replay_session.h is the tap that makes and
// plays recordings.
#pragma once

#include <cstdint>

#include "platform/direct_draw.h"
#include "platform/window.h"
#include "platform/windows_types.h"

namespace platform {

class DataFile;

// Which look into the queue an answer is for.
enum class QueueLook : std::uint8_t { Peek, Get };

class AnswerTap {
 public:
  virtual ~AnswerTap() = default;

  // Whether the answers are the recording's: the back end then asks the host
  // for no look into the queue, hands the procedure none of the messages
  // that it would send on its own, and gives the tap's answers instead. A
  // playback that has ended gives the host's answers again.
  virtual bool GivesAnswers() const = 0;

  // A reading of a clock for the game: the tap reads the host's (which may
  // wait for the next millisecond) only when it needs it, so a playback
  // waits on no host clock. Called by timeGetTime and WallClockSeconds.
  using HostClock = std::uint32_t (*)();
  virtual std::uint32_t MillisecondClock(HostClock host) = 0;
  virtual std::uint32_t WallClock(HostClock host) = 0;

  // While the host answers: what a look into the queue found (null: nothing
  // waited), after the look. Called by PeekMessageA and GetMessageA.
  virtual void QueueLooked(QueueLook look, const MSG* found) = 0;
  // While the tap answers, in place of the look: whether a message is found
  // and which; `window` is the program's window, which the recording's
  // messages for a window are for (null before it is made or after it has
  // ended). The messages sent from outside before the look reach the
  // procedure first, from inside this call.
  virtual bool GiveQueueLook(QueueLook look, HWND window, MSG* message) = 0;
  // While the host answers: a message that the back end hands the window's
  // procedure on its own (the activation, the system's close request, any
  // message the system sends), before it is handed on. Not for the messages
  // that the game's own calls bring (DispatchMessageA, SendMessageA,
  // CreateWindowExA's WM_CREATE, DestroyWindow's WM_DESTROY, the default
  // handling's WM_CLOSE): those come again by themselves.
  virtual void MessageSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The program's window has been made: the messages of a recording for a
  // window are for it from now on, already before the first look into the
  // queue (Windows sends the activation while the window is shown). Called
  // by CreateWindowExA.
  virtual void WindowMade(HWND /*window*/) {}

  // A screen metric: the host's value in, the game's out. Called by
  // GetSystemMetrics.
  virtual int ScreenMetric(int index, int hostValue) = 0;

  // DirectDrawCreate's result and display object: the tap may put an object
  // of its own in front of it, through which every call of the display and
  // its surfaces then passes, and may give another result.
  virtual HRESULT DisplayMade(HRESULT result, IDirectDraw** displayObject) = 0;

  // A data file that the game opens (open or not: `file` tells), as it is
  // opened, before anything is read.
  virtual void DataFileOpened(const char* name, DataFile& file) = 0;

  // The playback's keys and pace, for the back end that shows a playback
  // on the screen: a key pressed on the host (P pauses and goes on, Escape
  // ends the playback); whether the playback is paused, while which the back
  // end lets the host run and hands its keys on.
  virtual void PlaybackKey(UINT virtualKey) = 0;
  virtual bool PlaybackPaused() const = 0;

  // The process is about to end at once, without the game's orderly end
  // (the connection to the display broke, and nothing can wake a thread
  // that waits on it): a recording under way is kept as far as it goes.
  // Called by the back end that ends it, on whichever thread the end came
  // to, while the game's thread may be anywhere; the process ends when it
  // returns.
  virtual void EndsAtOnce() {}
};

// Puts a tap in place (null: none). The program that records or plays puts
// it in place before the game's static objects are built, and takes it away
// once the game has ended. Any thread may ask for the tap in place.
void InstallAnswerTap(AnswerTap* tap);
AnswerTap* CurrentAnswerTap();

// Whether a tap in place gives the answers: a playback runs.
inline bool AnswersAreGiven() {
  const AnswerTap* tap = CurrentAnswerTap();
  return tap != nullptr && tap->GivesAnswers();
}

}  // namespace platform
