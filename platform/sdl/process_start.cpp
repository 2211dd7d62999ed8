// The process's start on Linux: its three standard streams, each of which is
// there, on /dev/null if it was started without it; then the SDL device in
// place, the end requests heard, and the arguments handed over for
// GetCommandLineA.
#include <fcntl.h>
#include <unistd.h>

#include "platform/sdl/end_requests.h"
#include "platform/sdl/sdl_device.h"
#include "platform/window.h"

namespace platform {

namespace {

// A program started with standard error closed (`glimworm 2>&-`) would give
// descriptor 2 to the first file it opens, the X server's connection among
// them, and a line meant for standard error would go into that stream
// instead. So before anything else runs, the program's own static objects
// included, each of 0, 1 and 2 that is closed is opened on /dev/null.
[[gnu::constructor(101)]] void OpenClosedStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1) continue;
    const int opened = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // The lowest free descriptor is the closed stream's own; should it be
    // another, the stream still gets it.
    if (opened >= 0 && opened != stream) {
      dup2(opened, stream);
      close(opened);
    }
  }
}

}  // namespace

void StartProcess(int argumentCount, char** arguments) {
  sdl::ListenForEndRequests();
  hosted::InstallHostDevice(&sdl::TheSdlDevice());
  hosted::SetProcessArguments(argumentCount, arguments);
}

}  // namespace platform
