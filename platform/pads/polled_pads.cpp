#include "platform/pads/polled_pads.h"

#include <algorithm>

namespace platform {

PadKeyboard::Reports PolledPads::Read(const std::vector<PadReading>& pads, std::uint32_t now) {
  PadKeyboard::Reports reports;
  const auto add = [&reports](const PadKeyboard::Reports& more) {
    reports.insert(reports.end(), more.begin(), more.end());
  };
  for (auto known = last.begin(); known != last.end();) {
    const bool there =
        std::any_of(pads.begin(), pads.end(), [&known](const PadReading& pad) { return pad.pad == known->first; });
    if (there) {
      ++known;
      continue;
    }
    add(keys.Vanish(known->first));
    known = last.erase(known);
  }
  for (const PadReading& pad : pads) {
    const auto before = last.find(pad.pad);
    const PadReading was = before != last.end() ? before->second : PadReading{pad.pad};
    for (const PadKey& key : PadKeys) {
      const std::uint32_t bit = PadButtonBit(key.button);
      if ((was.buttons & bit) != 0 && (pad.buttons & bit) == 0) add(keys.Release(pad.pad, key.button));
    }
    for (const PadKey& key : PadKeys) {
      const std::uint32_t bit = PadButtonBit(key.button);
      if ((was.buttons & bit) == 0 && (pad.buttons & bit) != 0) add(keys.Press(pad.pad, key.button, now));
    }
    if (pad.x != was.x || pad.y != was.y) add(keys.MoveStick(pad.pad, pad.x, pad.y));
    last[pad.pad] = pad;
  }
  add(keys.Repeat(now));
  return reports;
}

}  // namespace platform
