// The Linux side of glimworm-replay: the process with no display, the
// host's name, and the folder of recordings, $XDG_DATA_HOME/glimworm/replays
// (~/.local/share when XDG_DATA_HOME is not set, or not an absolute path, as
// the XDG base directories ask).
#include "platform/replay/replay_process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/hosted/headless_device.h"
#include "platform/sdl/end_requests.h"
#include "platform/sdl/sdl_device.h"

namespace platform::replay {

void StartProcessWithoutDisplay(int argumentCount, char** arguments) {
  sdl::ListenForEndRequests();
  hosted::InstallHostDevice(&hosted::HeadlessDevice());
  hosted::SetProcessArguments(argumentCount, arguments);
}

std::vector<std::string> EarlyArguments() {
  // The kernel keeps them, each ended by a zero byte.
  std::ifstream line("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(line)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::string::size_type start = 0;
  while (start < all.size()) {
    std::string::size_type end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

const char* HostName() { return "Linux"; }

std::string RecordingFolder(std::string& folder, std::string& problem) {
  std::filesystem::path base;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      folder = "~/.local/share/glimworm/replays";
      problem = "cannot be found: neither XDG_DATA_HOME nor HOME is set";
      return {};
    }
    base = std::filesystem::path(home) / ".local" / "share";
  }
  const std::filesystem::path replays = base / "glimworm" / "replays";
  folder = replays.string();
  std::error_code error;
  std::filesystem::create_directories(replays, error);
  if (error) {
    problem = "could not be made: " + error.message();
    return {};
  }
  return folder;
}

// The clock reads the system's steady clock; the recorder sleeps a little
// between its readings.
Recorder::SpinWait RecorderSpinWait() { return Recorder::SpinWait::Sleeping; }

}  // namespace platform::replay
