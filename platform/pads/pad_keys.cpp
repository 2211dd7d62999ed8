#include "platform/pads/pad_keys.h"

#include <algorithm>

namespace platform {

namespace {

// Whether the clock has reached `when`, across its wrap.
bool Reached(std::uint32_t now, std::uint32_t when) { return static_cast<std::int32_t>(now - when) >= 0; }

const PadKey* KeyOf(PadButton button) {
  for (const PadKey& key : PadKeys) {
    if (key.button == button) return &key;
  }
  return nullptr;
}

}  // namespace

std::uint32_t ArrowKeyFor(StickArrow arrow) {
  switch (arrow) {
    case StickArrow::Left:
      return VK_LEFT;
    case StickArrow::Up:
      return VK_UP;
    case StickArrow::Right:
      return VK_RIGHT;
    case StickArrow::Down:
      return VK_DOWN;
    case StickArrow::None:
      break;
  }
  return 0;
}

bool PadKeyboard::IsHeld(std::uint32_t virtualKey) const {
  return std::any_of(holders.begin(), holders.end(),
                     [virtualKey](const Holder& holder) { return holder.virtualKey == virtualKey; });
}

PadKeyboard::Reports PadKeyboard::Hold(const Holder& holder, std::uint32_t now) {
  for (const Holder& held : holders) {
    if (held.pad == holder.pad && held.source == holder.source) return {};
  }
  const bool wasDown = IsHeld(holder.virtualKey);
  holders.push_back(holder);
  // A new press ends the repeat of the key pressed before it, as on a
  // keyboard; it repeats itself if it is a key that does.
  repeating = holder.repeats && keyRepeat.on;
  repeatingKey = holder.virtualKey;
  nextRepeat = now + keyRepeat.delayMilliseconds;
  return {{holder.virtualKey, true, wasDown}};
}

PadKeyboard::Reports PadKeyboard::LetGo(PadId pad, int source) {
  const auto found = std::find_if(holders.begin(), holders.end(), [pad, source](const Holder& holder) {
    return holder.pad == pad && holder.source == source;
  });
  if (found == holders.end()) return {};
  const std::uint32_t virtualKey = found->virtualKey;
  holders.erase(found);
  if (repeating && repeatingKey == virtualKey) {
    // The repeat goes on only while a button that repeats still holds it.
    repeating = std::any_of(holders.begin(), holders.end(), [virtualKey](const Holder& holder) {
      return holder.virtualKey == virtualKey && holder.repeats;
    });
  }
  if (IsHeld(virtualKey)) return {};
  return {{virtualKey, false, true}};
}

PadKeyboard::Reports PadKeyboard::Press(PadId pad, PadButton button, std::uint32_t now) {
  const PadKey* key = KeyOf(button);
  if (key == nullptr) return {};
  return Hold({pad, static_cast<int>(button), key->virtualKey, key->repeats}, now);
}

PadKeyboard::Reports PadKeyboard::Release(PadId pad, PadButton button) { return LetGo(pad, static_cast<int>(button)); }

PadKeyboard::Reports PadKeyboard::MoveStick(PadId pad, double x, double y) {
  const StickArrows::Change change = sticks[pad].Move(x, y);
  Reports reports;
  if (change.released != StickArrow::None) reports = LetGo(pad, StickSource);
  if (change.pressed != StickArrow::None) {
    // The stick's arrow never repeats, so the time of its press is never read.
    const Reports pressed = Hold({pad, StickSource, ArrowKeyFor(change.pressed), false}, 0);
    reports.insert(reports.end(), pressed.begin(), pressed.end());
  }
  return reports;
}

PadKeyboard::Reports PadKeyboard::Vanish(PadId pad) {
  Reports reports;
  // Let go in the order they were pressed.
  while (true) {
    const auto held =
        std::find_if(holders.begin(), holders.end(), [pad](const Holder& holder) { return holder.pad == pad; });
    if (held == holders.end()) break;
    const Reports released = LetGo(pad, held->source);
    reports.insert(reports.end(), released.begin(), released.end());
  }
  sticks.erase(pad);
  return reports;
}

PadKeyboard::Reports PadKeyboard::Repeat(std::uint32_t now) {
  if (!repeating || !Reached(now, nextRepeat)) return {};
  const std::uint32_t interval = std::max<std::uint32_t>(keyRepeat.intervalMilliseconds, 1);
  nextRepeat += interval;
  if (Reached(now, nextRepeat)) nextRepeat = now + interval;
  return {{repeatingKey, true, true}};
}

}  // namespace platform
