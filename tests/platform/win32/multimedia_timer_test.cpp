// The multimedia timer as the game reads it: the 1 ms timer period held from
// the process's start and given back once at its end, and the running
// step's wait on the clock, which sleeps between the milliseconds and never
// ends early.
#include "platform/win32/multimedia_timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/win32/performance_counter.h"

namespace {

using namespace platform;

// The system's answers to the period calls, told on standard error, where
// the parent of a death test reads them.
::MMRESULT WINAPI TellBegin(::UINT period) {
  std::fprintf(stderr, "begin %u;", period);
  return TIMERR_NOERROR;
}
::MMRESULT WINAPI RefuseBegin(::UINT period) {
  std::fprintf(stderr, "begin %u;", period);
  return TIMERR_NOCANDO;
}
::MMRESULT WINAPI TellEnd(::UINT period) {
  std::fprintf(stderr, "end %u;", period);
  return TIMERR_NOERROR;
}

struct PeriodCase {
  const char* name;
  win32::TimerPeriodCall begin;
  bool givenBackFirst;  // as the console's end before there is a window
  const char* told;
};

TEST(TimerPeriod, HeldFromTheStartAndGivenBackOnceAtTheEnd) {
  const PeriodCase cases[] = {
      {"the program's exit", TellBegin, false, "^begin 1;end 1;$"},
      {"given back, then the exit", TellBegin, true, "^begin 1;end 1;$"},
      {"refused by the system", RefuseBegin, false, "^begin 1;$"},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          std::setvbuf(stderr, nullptr, _IONBF, 0);
          win32::ReplaceTimerPeriodCalls(c.begin, TellEnd);
          StartProcess(0, nullptr);
          StartProcess(0, nullptr);
          if (c.givenBackFirst) win32::GiveBackFineTimerPeriod();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), c.told);
  }
}

TEST(MultimediaTimer, AStepsWaitSleepsBetweenTheMillisecondsAndEndsOnTime) {
  // The running step's wait, as the game writes it, twice: 40 ms from the
  // step's first reading.
  for (int step = 0; step < 2; ++step) {
    const double began = win32::PerformanceCounterMilliseconds();
    const std::uint32_t start = win32::MultimediaTimer();
    std::set<std::uint32_t> milliseconds{start};
    int readings = 1;
    std::uint32_t previous = start;
    for (;;) {
      const std::uint32_t now = win32::MultimediaTimer();
      ++readings;
      ASSERT_LT(now - previous, 1000u) << "the clock went back";
      previous = now;
      milliseconds.insert(now);
      if (now - start >= 40) break;
    }
    const double lasted = win32::PerformanceCounterMilliseconds() - began;
    // A spin that never slept would read each millisecond thousands of
    // times; the wait reads it twice and sleeps until the next one.
    EXPECT_LE(readings, 2 * static_cast<int>(milliseconds.size()));
    // The first reading may come at the end of its millisecond.
    EXPECT_GE(lasted, 39.0);
  }
}

}  // namespace
