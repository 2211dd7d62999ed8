#include "platform/win32/multimedia_timer.h"

#include <cstdlib>

// The system's own delay, in 100 ns units (negative: from now); XP has it.
extern "C" __declspec(dllimport) long __stdcall NtDelayExecution(unsigned char alertable, ::LARGE_INTEGER* interval);

namespace platform::win32 {

namespace {

constexpr ::UINT FinePeriod = 1;

TimerPeriodCall beginPeriod = ::timeBeginPeriod;
TimerPeriodCall endPeriod = ::timeEndPeriod;
bool periodAsked = false;
bool periodHeld = false;

// The last reading given and how often in a row it was given. Only the
// game's thread reads the clock.
std::uint32_t lastReading = 0;
int repeats = 0;

void GiveBackAtExit() { GiveBackFineTimerPeriod(); }

}  // namespace

std::uint32_t MultimediaTimer() {
  std::uint32_t now = ::timeGetTime();
  if (now != lastReading) {
    lastReading = now;
    repeats = 0;
    return now;
  }
  if (++repeats < 2) return now;
  // The wait for the next millisecond is a fifth of one at a time. Under
  // Wine Sleep(1) lasts about 1.08 ms, so whole-millisecond sleeps drift
  // past the millisecond's start and skip a reading every ten or so: the
  // readings of one running step then step unevenly and no two steps are
  // alike, which a recording pays for in every frame. Under Wine a short
  // delay ends as asked (the step's median and 99th percentile are no
  // worse); on Windows it lasts until the timer's next tick, as the
  // millisecond changes, as Sleep(1) does with the period of 1 ms held.
  do {
    ::LARGE_INTEGER interval;
    interval.QuadPart = -2000;
    NtDelayExecution(0, &interval);
    now = ::timeGetTime();
  } while (now == lastReading);
  lastReading = now;
  repeats = 0;
  return now;
}

void HoldFineTimerPeriod() {
  if (periodAsked) return;
  periodAsked = true;
  // A period that the system refuses is not held and is not given back.
  periodHeld = beginPeriod(FinePeriod) == TIMERR_NOERROR;
  if (periodHeld) std::atexit(GiveBackAtExit);
}

void GiveBackFineTimerPeriod() {
  if (!periodHeld) return;
  periodHeld = false;
  endPeriod(FinePeriod);
}

void ReplaceTimerPeriodCalls(TimerPeriodCall begin, TimerPeriodCall end) {
  beginPeriod = begin != nullptr ? begin : ::timeBeginPeriod;
  endPeriod = end != nullptr ? end : ::timeEndPeriod;
}

}  // namespace platform::win32
