#include "platform/pads/stick_arrows.h"

#include <cmath>

namespace platform {

StickArrow StickArrowAt(double x, double y) {
  // A reading that is not a number points nowhere.
  if (!std::isfinite(x) || !std::isfinite(y)) return StickArrow::None;
  const double across = std::fabs(x);
  const double along = std::fabs(y);
  if (across >= along) {
    if (across <= StickDeadZone) return StickArrow::None;
    return x < 0 ? StickArrow::Left : StickArrow::Right;
  }
  if (along <= StickDeadZone) return StickArrow::None;
  return y < 0 ? StickArrow::Up : StickArrow::Down;
}

StickArrows::Change StickArrows::Move(double x, double y) {
  const StickArrow now = StickArrowAt(x, y);
  if (now == held) return {};
  const Change change{held, now};
  held = now;
  return change;
}

}  // namespace platform
