// The two clocks and their replacement in tests.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

std::uint32_t Seven() { return 7; }
std::uint32_t DistantFuture() { return 0xFFFFFFFFu; }

TEST(Clocks, ReplacedAndGivenBack) {
  platform::ReplaceMillisecondClock(Seven);
  platform::ReplaceWallClock(DistantFuture);
  EXPECT_EQ(platform::timeGetTime(), 7u);
  EXPECT_EQ(platform::WallClockSeconds(), 0xFFFFFFFFu);

  // Null puts the real clocks back. Left replaced, the millisecond clock would stay at 7 and the
  // next test would measure 0.
  platform::ReplaceMillisecondClock(nullptr);
  platform::ReplaceWallClock(nullptr);
  const auto calendar = static_cast<std::uint32_t>(std::time(nullptr));
  const std::uint32_t wall = platform::WallClockSeconds();
  // Unsigned, so this accepts wall from calendar - 1 to calendar + 2; two seconds behind wraps to
  // 0xFFFFFFFF and fails.
  EXPECT_LE(wall - calendar + 1, 3u) << "the wall clock is the calendar's seconds";
  EXPECT_NE(platform::timeGetTime(), 7u);
}

TEST(Clocks, MillisecondClockCountsMilliseconds) {
  const std::uint32_t before = platform::timeGetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::uint32_t elapsed = platform::timeGetTime() - before;
  EXPECT_GE(elapsed, 49u);
  EXPECT_LT(elapsed, 5000u);
}

#if defined(__linux__)
// The step's wait reads the clock again and again: after a few readings of
// the same millisecond the next one sleeps into the millisecond after it.
// A hundred readings are then a good part of a hundred milliseconds, which
// the game's thread spends asleep, not spinning.
TEST(Clocks, ReadingsOfOneMillisecondSleepIntoTheNext) {
  std::uint32_t last = platform::SleepingMilliseconds();
  int inARow = 1;
  int mostInARow = 1;
  std::uint32_t advanced = 0;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t now = platform::SleepingMilliseconds();
    ASSERT_LT(now - last, 1000u) << "the clock went back";
    inARow = now == last ? inARow + 1 : 1;
    mostInARow = std::max(mostInARow, inARow);
    advanced += now - last;
    last = now;
  }
  EXPECT_LE(mostInARow, 4);
  EXPECT_GE(advanced, 100u / 4 - 1);
}

// A clock that a test puts in place is read as it is: it never sleeps.
TEST(Clocks, AReplacedClockNeverSleeps) {
  platform::ReplaceMillisecondClock(Seven);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(platform::timeGetTime(), 7u);
  const auto lasted = std::chrono::steady_clock::now() - start;
  platform::ReplaceMillisecondClock(nullptr);
  // Sleeping, the readings would take 5 s at the least.
  EXPECT_LT(lasted, std::chrono::seconds(2));
}
#endif

}  // namespace
