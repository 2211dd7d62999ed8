// The web build's side of glimworm-replay, which checks and tells
// recordings under Node (the suite's check of a recording in the web
// build): the arguments as Node has them, the host's name, and the folder
// of recordings, the one it runs in. The page records and plays back on
// its own (replay/page_session.cpp).
#include "platform/replay/replay_process.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/hosted/headless_device.h"
#include "platform/hosted/host_device.h"

// The program's arguments past its name, as Node was given them; known
// already while the static objects are built.
EM_JS(int, glimworm_replay_argument_count, (), { return arguments_.length; });
EM_JS(int, glimworm_replay_argument_size, (int index), { return lengthBytesUTF8(arguments_[index]) + 1; });
EM_JS(void, glimworm_replay_argument, (int index, char* text, int size),
      { stringToUTF8(arguments_[index], text, size); });

namespace platform::replay {

void StartProcessWithoutDisplay(int argumentCount, char** arguments) {
  hosted::InstallHostDevice(&hosted::HeadlessDevice());
  hosted::SetProcessArguments(argumentCount, arguments);
}

std::vector<std::string> EarlyArguments() {
  std::vector<std::string> arguments{"glimworm-replay"};
  const int count = glimworm_replay_argument_count();
  for (int i = 0; i < count; ++i) {
    std::string text(static_cast<std::size_t>(glimworm_replay_argument_size(i)), '\0');
    glimworm_replay_argument(i, text.data(), static_cast<int>(text.size()));
    text.resize(text.find('\0'));
    arguments.push_back(text);
  }
  return arguments;
}

const char* HostName() { return "Browser"; }

std::string RecordingFolder(std::string& folder, std::string& /*problem*/) {
  folder = ".";
  return folder;
}

// As on the page: a sleep here would keep the one thread busy.
Recorder::SpinWait RecorderSpinWait() { return Recorder::SpinWait::ByTheHostsClock; }

}  // namespace platform::replay
