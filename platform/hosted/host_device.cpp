// The host device in place, and the clocks that the game reads through it.
#include "platform/hosted/host_device.h"

#include "platform/clock.h"

namespace platform::hosted {

namespace {

HostDevice* installed = nullptr;

std::uint32_t DeviceMilliseconds() { return Device().Milliseconds(); }
std::uint32_t DeviceWallSeconds() { return Device().WallSeconds(); }

}  // namespace

void InstallHostDevice(HostDevice* device) {
  installed = device;
  SetRealClocks(device != nullptr ? DeviceMilliseconds : nullptr, device != nullptr ? DeviceWallSeconds : nullptr);
}

HostDevice& Device() {
  if (installed == nullptr) InstallHostDevice(&DefaultHostDevice());
  return *installed;
}

}  // namespace platform::hosted
