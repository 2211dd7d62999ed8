// The process's start. The five game objects have been built before this
// runs; here the platform starts with main's arguments (the system's
// requests to end the program become close requests from then on), the
// program's icon is put among its resources, and WinMain gets
// the program's module, the command line past the program's name and the
// show command the program was started with. Its result becomes the exit
// code, 1 where the platform saw the game fail.
#include "app/application.h"
#include "res/icon.h"

using namespace platform;

namespace {

void PlaceProgramResources(HINSTANCE module) {
  static const Icon programIcon{resources::IconSize, resources::IconSize, resources::IconArgb()};
  AddIconResource(module, resources::IconGroupNumber, &programIcon);
}

}  // namespace

int main(int argumentCount, char** arguments) {
  StartProcess(argumentCount, arguments);
  HINSTANCE module = GetModuleHandleA(nullptr);
  PlaceProgramResources(module);
  STARTUPINFOA startup;
  GetStartupInfoA(&startup);
  const int showCommand = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
  char* rest = const_cast<char*>(CommandLineAfterProgramName(GetCommandLineA()));
  return ExitCodeFor(WinMain(module, nullptr, rest, showCommand));
}
