// The message loop. It never waits: each pass handles at most one waiting
// message and then, while the program is active, runs one frame of the
// game's frame update. The frames themselves set the game's pace.
#include "app/application.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"

using namespace platform;

std::int32_t AppActive = 0;

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR /*commandLine*/, int showCommand) {
  if (SetUpApplication(instance, showCommand) == 0) return 0;
  for (;;) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != 0) {
      if (GetMessageA(&message, nullptr, 0, 0) == 0) return static_cast<int>(message.wParam);
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (AppActive != 0) RunFrame(UpdateFrame);
  }
}
