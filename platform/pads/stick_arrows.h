// A gamepad's stick as the arrow keys: a push past half way, along the axis
// it leans to most, is one arrow pressed, once for the whole push. The arrow
// is let go when the stick comes back inside the dead zone or leans to
// another arrow, which is then a new push. Every host's pads share this rule.
#pragma once

namespace platform {

// How far the stick must be pushed, as a fraction of the way to its edge,
// before it counts as an arrow: past half way.
inline constexpr double StickDeadZone = 0.5;

enum class StickArrow { None, Left, Up, Right, Down };

// The arrow a stick at (x, y) points to: x from -1 (left) to 1 (right), y
// from -1 (up) to 1 (down). The axis pushed further wins, the horizontal one
// when both are pushed equally; None inside the dead zone.
StickArrow StickArrowAt(double x, double y);

// One stick of one pad: which arrow it holds, and what each move changes.
class StickArrows {
 public:
  struct Change {
    StickArrow released = StickArrow::None;
    StickArrow pressed = StickArrow::None;
  };

  // Called by the host's pad code whenever either axis of the stick moves.
  // A move that keeps the stick on its arrow changes nothing.
  Change Move(double x, double y);

  StickArrow Held() const { return held; }

 private:
  StickArrow held = StickArrow::None;
};

}  // namespace platform
