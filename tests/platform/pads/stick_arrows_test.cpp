// The stick as the arrow keys: the dead zone, the strongest axis, one press
// a push.
#include "platform/pads/stick_arrows.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::StickArrow;
using platform::StickDeadZone;

constexpr double JustPast = StickDeadZone + 1e-9;

struct Place {
  double x;
  double y;
  StickArrow arrow;
};

TEST(StickArrowAt, DeadZoneAndStrongestAxis) {
  const Place places[] = {
      {0, 0, StickArrow::None},
      // Half way is still the dead zone; a hair past it is an arrow.
      {-StickDeadZone, 0, StickArrow::None},
      {0, StickDeadZone, StickArrow::None},
      {-JustPast, 0, StickArrow::Left},
      {JustPast, 0, StickArrow::Right},
      {0, -JustPast, StickArrow::Up},
      {0, JustPast, StickArrow::Down},
      {-1, 0, StickArrow::Left},
      {0, 1, StickArrow::Down},
      // Both axes pushed: the one pushed further counts, even when the other
      // is past half way too.
      {0.9, -0.6, StickArrow::Right},
      {0.6, -0.9, StickArrow::Up},
      {-0.7, 0.71, StickArrow::Down},
      // Far along one axis, but inside the dead zone on the stronger one.
      {0.4, 0.45, StickArrow::None},
      // Equally far: the horizontal axis.
      {0.8, 0.8, StickArrow::Right},
      {-0.8, -0.8, StickArrow::Left},
      // A reading that is no number points nowhere.
      {std::numeric_limits<double>::quiet_NaN(), 0.9, StickArrow::None},
      {std::numeric_limits<double>::infinity(), 0, StickArrow::None},
  };
  for (const Place& place : places) {
    EXPECT_EQ(platform::StickArrowAt(place.x, place.y), place.arrow) << "(" << place.x << ", " << place.y << ")";
  }
}

struct Move {
  double x;
  double y;
  StickArrow released;
  StickArrow pressed;
};

TEST(StickArrows, OncePerPushAndLetGoOnReturnOrTurn) {
  // One stick moved through a sequence of places, with what each move lets go
  // and presses.
  const Move moves[] = {
      {0.2, 0.1, StickArrow::None, StickArrow::None},
      {0.6, 0.1, StickArrow::None, StickArrow::Right},
      // Further along and wobbling: still the same push.
      {1.0, 0.2, StickArrow::None, StickArrow::None},
      {0.7, -0.3, StickArrow::None, StickArrow::None},
      // Back to half way: let go.
      {0.5, 0, StickArrow::Right, StickArrow::None},
      {0.3, 0, StickArrow::None, StickArrow::None},
      // Pushed again: a new press.
      {0.9, 0, StickArrow::None, StickArrow::Right},
      // Swept over to down without passing the middle: a turn is a new push.
      {0.7, 0.8, StickArrow::Right, StickArrow::Down},
      // Straight across to the opposite edge.
      {0, -1, StickArrow::Down, StickArrow::Up},
      {0, 0, StickArrow::Up, StickArrow::None},
  };
  platform::StickArrows stick;
  for (const Move& move : moves) {
    const platform::StickArrows::Change change = stick.Move(move.x, move.y);
    EXPECT_EQ(change.released, move.released) << "(" << move.x << ", " << move.y << ")";
    EXPECT_EQ(change.pressed, move.pressed) << "(" << move.x << ", " << move.y << ")";
    EXPECT_EQ(stick.Held(), platform::StickArrowAt(move.x, move.y));
  }
}

}  // namespace
