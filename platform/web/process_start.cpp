// The process's start in the browser: the page's device in place and the
// arguments that the page's module was given handed over for
// GetCommandLineA. The page's leaving comes among its events, as a close
// request (browser.js), so there is nothing else to listen for.
#include "platform/hosted/host_device.h"
#include "platform/window.h"

namespace platform {

void StartProcess(int argumentCount, char** arguments) {
  hosted::InstallHostDevice(&hosted::DefaultHostDevice());
  hosted::SetProcessArguments(argumentCount, arguments);
}

}  // namespace platform
