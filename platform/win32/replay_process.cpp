// The Windows side of glimworm-replay: the process with no display, the
// arguments as the system's run-time has them, the host's name, and the
// folder of recordings, the program's own.
#include "platform/replay/replay_process.h"

#include <string>
#include <vector>

#include "platform/shared/memory_display.h"
#include "platform/win32/window_object.h"
#include "platform/win32/windows_bridge.h"

namespace platform::replay {

namespace {

// The message box's text has gone to standard error already; there is no
// one to close a box.
int NoBox(platform::HWND /*window*/, const char* /*text*/, const char* /*caption*/, UINT /*type*/) { return IDOK; }

}  // namespace

// A check shows nothing and takes no screen, even on a desktop: the window
// is message-only and never shown, and the display is the one in memory, so
// that no cooperative level is set and no display mode changed. It runs
// where the system has no display at all.
void StartProcessWithoutDisplay(int argumentCount, char** arguments) {
  StartProcess(argumentCount, arguments);
  win32::KeepWindowsUnseen();
  ReplaceDirectDrawCreate(CreateMemoryDirectDraw);
  ReplaceMessageBox(NoBox);
}

std::vector<std::string> EarlyArguments() {
  // The run-time splits the command line before any static object is built.
  std::vector<std::string> arguments;
  if (__argv == nullptr) return arguments;
  for (int i = 0; i < __argc && __argv[i] != nullptr; ++i) arguments.emplace_back(__argv[i]);
  return arguments;
}

const char* HostName() { return "Windows"; }

std::string RecordingFolder(std::string& folder, std::string& problem) {
  char path[MAX_PATH + 1] = {};
  const ::DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    folder = "beside the program";
    problem = "cannot be found: the program's own path is too long";
    return {};
  }
  std::string name(path, length);
  const std::string::size_type slash = name.find_last_of("\\/");
  folder = slash == std::string::npos ? std::string(".") : name.substr(0, slash);
  return folder;
}

// The Windows clock waits for its next millisecond itself (MultimediaTimer),
// in short delays; the recorder's own sleep would be a whole millisecond,
// which under Wine lasts longer and skips readings.
Recorder::SpinWait RecorderSpinWait() { return Recorder::SpinWait::ByTheHostsClock; }

}  // namespace platform::replay
