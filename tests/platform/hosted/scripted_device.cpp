/*
 * Gives each caller one and the same scripted device: tests write and read it through Device(),
 * the platform gets it from DefaultHostDevice(). It is built on first use and keeps its state
 * between tests.
 */
#include "tests/platform/hosted/scripted_device.h"

namespace hosted_testing {

ScriptedDevice& Device() {
  static ScriptedDevice device;
  return device;
}

HostEvent Key(HostEvent::Kind kind, platform::UINT virtualKey, HostWindowId window, bool repeat) {
  HostEvent event;
  event.kind = kind;
  event.virtualKey = virtualKey;
  event.window = window;
  event.repeat = repeat;
  return event;
}

HostEvent Pointer(HostWindowId window) {
  HostEvent event;
  event.kind = HostEvent::Kind::PointerMoved;
  event.window = window;
  return event;
}

}  // namespace hosted_testing

namespace platform::hosted {

HostDevice& DefaultHostDevice() { return hosted_testing::Device(); }

}  // namespace platform::hosted
