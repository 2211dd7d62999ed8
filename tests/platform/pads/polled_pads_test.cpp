// Pads read whole on each pass: what changed between two readings becomes
// keys, a pad missing from a reading lets go, the held d-pad repeats.
#include "platform/pads/polled_pads.h"

#include <gtest/gtest.h>

namespace {

using platform::PadButton;
using platform::PadButtonBit;
using platform::PadKeyReport;
using platform::PadReading;
using Reports = platform::PadKeyboard::Reports;

constexpr std::uint32_t P = platform::VirtualKeyForLetter('P');

PadKeyReport Down(std::uint32_t key) { return {key, true, false}; }
PadKeyReport Again(std::uint32_t key) { return {key, true, true}; }
PadKeyReport Up(std::uint32_t key) { return {key, false, true}; }

TEST(PolledPads, ChangesBetweenReadingsAreKeys) {
  platform::PolledPads pads;
  pads.SetRepeat({true, 500, 30});
  const std::uint32_t left = PadButtonBit(PadButton::DpadLeft);
  const std::uint32_t start = PadButtonBit(PadButton::Start);
  const struct {
    std::vector<PadReading> pads;
    std::uint32_t now;
    Reports keys;
  } readings[] = {
      {{}, 0, {}},
      // A pad plugged in with a button already down presses it.
      {{{3, left, 0, 0}}, 10, {Down(platform::VK_LEFT)}},
      {{{3, left, 0, 0}}, 20, {}},
      // Let go of one, pressed another, in one reading: the release first.
      {{{3, start, 0, 0}}, 30, {Up(platform::VK_LEFT), Down(P)}},
      // A second pad, its stick pushed; the first pad's reading unchanged.
      {{{3, start, 0, 0}, {7, 0, 0.2, -0.9}}, 40, {Down(platform::VK_UP)}},
      {{{3, start, 0, 0}, {7, 0, 0.1, -1.0}}, 50, {}},
      // The first pad gone: it lets go; the second's stick comes back.
      {{{7, 0, 0, 0}}, 60, {Up(P), Up(platform::VK_UP)}},
      // The d-pad held repeats after the delay.
      {{{7, PadButtonBit(PadButton::DpadDown), 0, 0}}, 100, {Down(platform::VK_DOWN)}},
      {{{7, PadButtonBit(PadButton::DpadDown), 0, 0}}, 599, {}},
      {{{7, PadButtonBit(PadButton::DpadDown), 0, 0}}, 600, {Again(platform::VK_DOWN)}},
      // Every pad gone at once (the page lost the focus).
      {{}, 610, {Up(platform::VK_DOWN)}},
      {{}, 2000, {}},
  };
  for (const auto& reading : readings) {
    EXPECT_EQ(pads.Read(reading.pads, reading.now), reading.keys) << "at " << reading.now;
  }
}

}  // namespace
