// The process's start on Windows: the system's run-time has the command line
// itself (GetCommandLineA); the clock that the game reads is the multimedia
// timer, at its finest period; the console's end requests are heard.
#include "platform/win32/end_requests.h"
#include "platform/win32/multimedia_timer.h"

namespace platform {

void StartProcess(int /*argumentCount*/, char** /*arguments*/) {
  win32::HoldFineTimerPeriod();
  SetRealClocks(win32::MultimediaTimer, nullptr);
  win32::ListenForEndRequests();
}

}  // namespace platform
