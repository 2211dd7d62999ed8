// The two clocks and their replacement in tests.
#include "platform/clock.h"

#include <gtest/gtest.h>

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
  // Unsigned subtraction survives a wrap between the readings: 0x00000022 - 0xFFFFFFF0 is 50.
  const std::uint32_t elapsed = platform::timeGetTime() - before;
  EXPECT_GE(elapsed, 49u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
