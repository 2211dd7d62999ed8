#include "platform/clock.h"

#include <chrono>
#include <ctime>

#include "platform/answer_tap.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace platform {
namespace {

#if defined(__linux__)

// How many readings in a row get the same millisecond at once. The step's
// wait reads the clock thousands of times a millisecond; the few readings
// of one pass of the game's loop come at once: the next step's start, read
// just after the last step's end in the same millisecond (which keeps the
// steps at 40 ms, not 41), and a pad's repeat or a message's time between
// the two.
constexpr int ReadingsAtOnce = 4;

// The millisecond this thread was given last, and how often in a row.
thread_local std::uint64_t lastMillisecond = ~std::uint64_t{0};
thread_local int readingsOfIt = 0;

// The time slice a sleeping thread asks the scheduler for: a thread that
// asks for a short one is let run at once when it wakes, ahead of a busy
// thread's longer slice, so that the millisecond's sleep ends on time on a
// loaded machine too (Linux 6.12 on; older kernels keep their own slices).
constexpr std::uint64_t SliceNanoseconds = 100'000;

// The kernel's scheduling attributes of a thread (sched_setattr(2)), which
// the C library does not declare.
struct SchedulingAttributes {
  std::uint32_t size;
  std::uint32_t sched_policy;
  std::uint64_t sched_flags;
  std::int32_t sched_nice;
  std::uint32_t sched_priority;
  std::uint64_t sched_runtime;
  std::uint64_t sched_deadline;
  std::uint64_t sched_period;
  std::uint32_t sched_util_min;
  std::uint32_t sched_util_max;
};

// Once for each thread that sleeps here. Its policy, niceness and the rest
// stay as the thread had them; a scheduler that refuses leaves it as it was.
void AskForShortSlices() {
  thread_local bool asked = false;
  if (asked) return;
  asked = true;
  SchedulingAttributes attributes{};
  if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0) return;
  if (attributes.sched_policy != SCHED_OTHER) return;
  attributes.sched_runtime = SliceNanoseconds;
  syscall(SYS_sched_setattr, 0, &attributes, 0);
}

std::uint64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

#endif

}  // namespace

// CLOCK_MONOTONIC counts from boot on Linux (suspend aside), which is what
// "milliseconds since the system started" asks; its low 32 bits wrap as
// Windows' clock does. The sleep is an absolute one to the next
// millisecond's start: it cannot end early, and the thread's timer slack
// (50 us unless the process says otherwise) is all it may end late.
std::uint32_t SleepingMilliseconds() {
#if defined(__linux__)
  std::uint64_t millisecond = MonotonicMilliseconds();
  if (millisecond == lastMillisecond && readingsOfIt >= ReadingsAtOnce) {
    AskForShortSlices();
    const std::uint64_t next = millisecond + 1;
    const timespec until{static_cast<time_t>(next / 1000u), static_cast<long>(next % 1000u * 1000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    millisecond = MonotonicMilliseconds();
  }
  if (millisecond == lastMillisecond) {
    ++readingsOfIt;
  } else {
    lastMillisecond = millisecond;
    readingsOfIt = 1;
  }
  return static_cast<std::uint32_t>(millisecond);
#else
  // The steady clock counts from the system's start on Windows too.
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
#endif
}

namespace {

ClockReading realMilliseconds = SleepingMilliseconds;
ClockReading realWallClock = CalendarSeconds;
ClockReading replacedMilliseconds = nullptr;
ClockReading replacedWallClock = nullptr;

}  // namespace

std::uint32_t CalendarSeconds() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr))); }

std::uint32_t PlatformMilliseconds() {
  return (replacedMilliseconds != nullptr ? replacedMilliseconds : realMilliseconds)();
}

namespace {

std::uint32_t PlatformWallSeconds() { return (replacedWallClock != nullptr ? replacedWallClock : realWallClock)(); }

}  // namespace

// The game's readings pass through the answer tap, when one is in place.
std::uint32_t timeGetTime() {
  if (AnswerTap* tap = CurrentAnswerTap()) return tap->MillisecondClock(PlatformMilliseconds);
  return PlatformMilliseconds();
}

std::uint32_t WallClockSeconds() {
  if (AnswerTap* tap = CurrentAnswerTap()) return tap->WallClock(PlatformWallSeconds);
  return PlatformWallSeconds();
}

void ReplaceMillisecondClock(ClockReading clock) { replacedMilliseconds = clock; }
void ReplaceWallClock(ClockReading clock) { replacedWallClock = clock; }

void SetRealClocks(ClockReading milliseconds, ClockReading wallSeconds) {
  realMilliseconds = milliseconds != nullptr ? milliseconds : SleepingMilliseconds;
  realWallClock = wallSeconds != nullptr ? wallSeconds : CalendarSeconds;
}

}  // namespace platform
