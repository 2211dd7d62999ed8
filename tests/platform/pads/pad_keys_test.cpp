// Gamepads as keys: which key each button is, the d-pad's repeat at the
// host's pace, two pads at once, a pad that goes away mid-press, the stick.
#include "platform/pads/pad_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::PadButton;
using platform::PadKeyboard;
using platform::PadKeyReport;
using Reports = PadKeyboard::Reports;

constexpr std::uint32_t P = platform::VirtualKeyForLetter('P');
constexpr platform::KeyRepeat Repeat{true, 500, 30};

PadKeyReport Down(std::uint32_t key) { return {key, true, false}; }
PadKeyReport Again(std::uint32_t key) { return {key, true, true}; }
PadKeyReport Up(std::uint32_t key) { return {key, false, true}; }

class PadKeys : public testing::Test {
 protected:
  PadKeys() { pads.SetRepeat(Repeat); }

  // The repeats that come out when the host looks at every millisecond
  // from `from` to `to`, by the time each came.
  std::vector<std::uint32_t> RepeatsBetween(std::uint32_t from, std::uint32_t to, std::uint32_t key) {
    std::vector<std::uint32_t> times;
    for (std::uint32_t now = from; now != to + 1; ++now) {
      for (const PadKeyReport& report : pads.Repeat(now)) {
        EXPECT_EQ(report, Again(key)) << "at " << now;
        times.push_back(now);
      }
    }
    return times;
  }

  PadKeyboard pads;
};

TEST_F(PadKeys, EachButtonIsItsKeyDownThenUp) {
  const struct {
    PadButton button;
    std::uint32_t key;
  } buttons[] = {
      {PadButton::DpadUp, platform::VK_UP},
      {PadButton::DpadDown, platform::VK_DOWN},
      {PadButton::DpadLeft, platform::VK_LEFT},
      {PadButton::DpadRight, platform::VK_RIGHT},
      {PadButton::Start, P},
      {PadButton::Back, platform::VK_ESCAPE},
  };
  for (const auto& [button, key] : buttons) {
    EXPECT_EQ(pads.Press(1, button, 0), Reports{Down(key)});
    // Pressed again without a release (a host that says it twice), and let
    // go twice: one press, one release.
    EXPECT_EQ(pads.Press(1, button, 0), Reports{});
    EXPECT_EQ(pads.Release(1, button), Reports{Up(key)});
    EXPECT_EQ(pads.Release(1, button), Reports{});
  }
}

TEST_F(PadKeys, HeldDpadRepeatsAfterTheDelayAtTheInterval) {
  pads.Press(1, PadButton::DpadLeft, 1000);
  EXPECT_EQ(RepeatsBetween(1000, 1600, platform::VK_LEFT), (std::vector<std::uint32_t>{1500, 1530, 1560, 1590}));
  pads.Release(1, PadButton::DpadLeft);
  EXPECT_TRUE(RepeatsBetween(1601, 3000, platform::VK_LEFT).empty());
}

TEST_F(PadKeys, RepeatAcrossTheClocksWrap) {
  pads.Press(1, PadButton::DpadUp, 0xFFFFFF00u);
  EXPECT_EQ(RepeatsBetween(0xFFFFFF00u, 0x150, platform::VK_UP),
            (std::vector<std::uint32_t>{0xF4, 0x112, 0x130, 0x14E}));
}

TEST_F(PadKeys, ALateLookGetsOneRepeatAndTheRateGoesOnFromThere) {
  pads.Press(1, PadButton::DpadDown, 0);
  EXPECT_EQ(pads.Repeat(2000), Reports{Again(platform::VK_DOWN)});
  EXPECT_EQ(pads.Repeat(2000), Reports{});
  EXPECT_EQ(pads.Repeat(2029), Reports{});
  EXPECT_EQ(pads.Repeat(2030), Reports{Again(platform::VK_DOWN)});
}

TEST_F(PadKeys, StartBackAndTheStickNeverRepeat) {
  pads.Press(1, PadButton::Start, 0);
  EXPECT_TRUE(RepeatsBetween(0, 2000, P).empty());
  pads.Press(1, PadButton::Back, 2000);
  EXPECT_TRUE(RepeatsBetween(2000, 4000, platform::VK_ESCAPE).empty());
  EXPECT_EQ(pads.MoveStick(1, -1, 0), Reports{Down(platform::VK_LEFT)});
  EXPECT_TRUE(RepeatsBetween(4000, 6000, platform::VK_LEFT).empty());
}

TEST_F(PadKeys, TheLastPressRepeatsAsOnAKeyboard) {
  pads.Press(1, PadButton::DpadLeft, 0);
  pads.Press(1, PadButton::DpadUp, 100);
  EXPECT_EQ(RepeatsBetween(0, 630, platform::VK_UP), (std::vector<std::uint32_t>{600, 630}));
  // Letting go of the other key leaves the repeat as it is; letting go of
  // the repeating one ends it, and the first does not take it up again.
  pads.Release(1, PadButton::DpadLeft);
  EXPECT_EQ(RepeatsBetween(631, 660, platform::VK_UP), (std::vector<std::uint32_t>{660}));
  pads.Press(1, PadButton::DpadLeft, 700);
  pads.Release(1, PadButton::DpadLeft);
  EXPECT_TRUE(RepeatsBetween(661, 3000, platform::VK_UP).empty());
  // A press that does not repeat ends the repeat all the same.
  pads.Press(1, PadButton::DpadRight, 3000);
  pads.Press(1, PadButton::Start, 3100);
  EXPECT_TRUE(RepeatsBetween(3000, 5000, platform::VK_RIGHT).empty());
}

TEST_F(PadKeys, NoRepeatWhenTheHostsRepeatIsOff) {
  pads.SetRepeat({false, 500, 30});
  pads.Press(1, PadButton::DpadRight, 0);
  EXPECT_TRUE(RepeatsBetween(0, 3000, platform::VK_RIGHT).empty());
}

TEST_F(PadKeys, TwoPadsPlayAtOnce) {
  EXPECT_EQ(pads.Press(1, PadButton::DpadLeft, 0), Reports{Down(platform::VK_LEFT)});
  EXPECT_EQ(pads.Press(2, PadButton::DpadUp, 10), Reports{Down(platform::VK_UP)});
  EXPECT_EQ(pads.Release(1, PadButton::DpadLeft), Reports{Up(platform::VK_LEFT)});
  EXPECT_EQ(pads.Release(2, PadButton::DpadUp), Reports{Up(platform::VK_UP)});
  // The same key on both: each press is heard, and the key goes up with
  // the last release only.
  EXPECT_EQ(pads.Press(1, PadButton::Start, 20), Reports{Down(P)});
  EXPECT_EQ(pads.Press(2, PadButton::Start, 30), Reports{Again(P)});
  EXPECT_EQ(pads.Release(1, PadButton::Start), Reports{});
  EXPECT_EQ(pads.Release(2, PadButton::Start), Reports{Up(P)});
}

TEST_F(PadKeys, APadThatGoesAwayLetsGoOfWhatItHeld) {
  pads.Press(1, PadButton::DpadLeft, 0);
  pads.MoveStick(1, 0, 1);
  pads.Press(1, PadButton::Start, 0);
  pads.Press(2, PadButton::Start, 0);
  pads.Press(2, PadButton::DpadUp, 10);
  // Its own keys go up, in the order they went down; the key the other pad
  // holds too stays down, and so does the other pad's repeat.
  EXPECT_EQ(pads.Vanish(1), (Reports{Up(platform::VK_LEFT), Up(platform::VK_DOWN)}));
  EXPECT_EQ(RepeatsBetween(0, 510, platform::VK_UP), (std::vector<std::uint32_t>{510}));
  EXPECT_EQ(pads.Release(1, PadButton::DpadLeft), Reports{});
  EXPECT_EQ(pads.Release(2, PadButton::Start), Reports{Up(P)});
  EXPECT_EQ(pads.Vanish(2), Reports{Up(platform::VK_UP)});
  EXPECT_EQ(pads.Vanish(2), Reports{});
  // A pad that comes back under the same number starts with its stick in
  // the middle.
  EXPECT_EQ(pads.MoveStick(1, 0, 1), Reports{Down(platform::VK_DOWN)});
}

TEST_F(PadKeys, TheStickPressesOncePerPushAndShareKeysWithTheDpad) {
  EXPECT_EQ(pads.MoveStick(1, 0.3, 0), Reports{});
  EXPECT_EQ(pads.MoveStick(1, 0.8, 0), Reports{Down(platform::VK_RIGHT)});
  EXPECT_EQ(pads.MoveStick(1, 1, 0.2), Reports{});
  EXPECT_EQ(pads.MoveStick(1, 0.2, 0.9), (Reports{Up(platform::VK_RIGHT), Down(platform::VK_DOWN)}));
  // The d-pad pressing the key the stick holds: a second press; the key
  // stays down until both have let go.
  EXPECT_EQ(pads.Press(1, PadButton::DpadDown, 0), Reports{Again(platform::VK_DOWN)});
  EXPECT_EQ(pads.MoveStick(1, 0, 0), Reports{});
  EXPECT_EQ(RepeatsBetween(0, 500, platform::VK_DOWN), (std::vector<std::uint32_t>{500}));
  EXPECT_EQ(pads.Release(1, PadButton::DpadDown), Reports{Up(platform::VK_DOWN)});
}

}  // namespace
