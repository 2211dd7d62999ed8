#include "platform/win32/multimedia_timer.h"

#include <cstdlib>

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
  // With the period of 1 ms held, Sleep(1) ends at one of the timer's next
  // ticks, as the millisecond changes. Under Wine it lasts about 1.08 ms,
  // so a step's wait ends up to a millisecond after its 40th millisecond
  // has begun: a median step of 1.035x its 40 ms instead of 1.021x, for 7%
  // of a core instead of 95% (the GDI renderer, a loaded machine). A
  // waitable timer is no finer there, and no finer on Windows either.
  do {
    ::Sleep(1);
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
