// The colour match: the pixel value that a colour takes in a surface's own
// format, read through a lock, with pixel (0, 0) given back.
#include "display/color_key.h"

#include <gtest/gtest.h>

#include "tests/display/fake_display.h"

using namespace platform;

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

struct MatchCase {
  const char* name;
  int bitsPerPixel;
  int stillDrawing;  // answers of the lock before it goes
  COLORREF colour;
  std::uint32_t expected;
};

const MatchCase MatchCases[] = {
    // The neighbouring pixel is white: the high half of the first word is
    // 0xFFFF, and must not show in a 16-bit value.
    {"BlackOn16Bits", 16, 0, RGB(0, 0, 0), 0},
    {"BlackOn16BitsAfterRetries", 16, 3, RGB(0, 0, 0), 0},
    {"StatusTextOn16Bits", 16, 0, RGB(255, 231, 52), 0xFF26},
    {"WhiteOn16Bits", 16, 0, White, 0xFFFF},
    // At 32 bits the whole word is the value, the top byte included.
    {"ColourOn32Bits", 32, 0, RGB(1, 2, 3), 0xFF010203},
    {"ColourOn32BitsAfterRetries", 32, 2, RGB(1, 2, 3), 0xFF010203},
};

class Match : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Match, GivesTheSurfacesValueAndLeavesPixelZeroAsItWas) {
  const MatchCase& test = GetParam();
  fake::Calls.clear();
  fake::Surface surface("s", 4, 2, White, test.bitsPerPixel);
  surface.grid.At(0, 0) = RGB(10, 20, 30);
  surface.script.Answer("Lock",
                        std::deque<HRESULT>(static_cast<std::size_t>(test.stillDrawing), DDERR_WASSTILLDRAWING));

  EXPECT_EQ(MatchSurfaceColor(&surface, test.colour), test.expected);

  EXPECT_EQ(surface.grid.At(0, 0), RGB(10, 20, 30));
  std::vector<std::string> expected = {"s.GetDC", "s.ReleaseDC"};
  for (int i = 0; i <= test.stillDrawing; ++i) expected.push_back("s.Lock flags=0");
  expected.insert(expected.end(), {"s.Unlock", "s.GetDC", "s.ReleaseDC"});
  EXPECT_EQ(fake::Calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Match, ::testing::ValuesIn(MatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatchSurfaceColor, InvalidColourDrawsNothingAndGivesThePixelAlreadyThere) {
  fake::Calls.clear();
  fake::Surface surface("s", 2, 1, White);
  surface.grid.At(0, 0) = RGB(255, 0, 0);
  EXPECT_EQ(MatchSurfaceColor(&surface, CLR_INVALID), 0xF800u);
  EXPECT_EQ(fake::Calls, (std::vector<std::string>{"s.Lock flags=0", "s.Unlock"}));
}

TEST(MatchSurfaceColor, FailedLockGivesInvalidAndStillGivesThePixelBack) {
  fake::Calls.clear();
  fake::Surface surface("s", 2, 1, White);
  surface.script.Answer("Lock", {DDERR_WASSTILLDRAWING, DDERR_SURFACELOST});
  EXPECT_EQ(MatchSurfaceColor(&surface, RGB(0, 0, 0)), CLR_INVALID);
  EXPECT_EQ(surface.grid.At(0, 0), White);
  EXPECT_EQ(fake::CallsFrom("s.Unlock"), std::vector<std::string>{}) << "nothing to unlock";
}

TEST(SetSourceColorKey, KeysTheMatchedValueAsLowAndHigh) {
  fake::Calls.clear();
  fake::Surface surface("s", 2, 1);
  surface.script.Answer("SetColorKey", {DDERR_SURFACELOST});
  EXPECT_EQ(SetSourceColorKey(&surface, RGB(255, 231, 52)), DDERR_SURFACELOST) << "its result is SetColorKey's";
  EXPECT_EQ(fake::Calls.back(), "s.SetColorKey flags=8 key=ff26-ff26");
}

}  // namespace
