// The running step's pace on either platform, the real display and the real
// clock: the process started as the game's is (its clock the platform's),
// a window as the game's, the display set up on it, and running frames one
// after another as the message loop runs them, a waiting message handled
// before each. The steps spin on the game's millisecond clock; they are
// measured with the platform's finest steady clock (bench/pace_clock.h).
// Prints the steps' median, 99th percentile and longest against the
// 40 milliseconds of a step. A plain program, without Google Benchmark, so
// that the Windows build has it too:
//
//     glimworm-running-pace [STEPS]          (in the runnable directory)
//     cmake/wine-run PREFIX glimworm-running-pace.exe [STEPS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/pace_clock.h"
#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"
#include "game/snake.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr const char* ClassName = "GlimwormPace";

int Refuse(HWND, const char* text, const char* caption, UINT) {
  std::fprintf(stderr, "glimworm-running-pace: %s: %s\n", caption, text);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 500;
  if (steps < 1) {
    std::fprintf(stderr, "usage: glimworm-running-pace [STEPS]\n");
    return 2;
  }
  StartProcess(argc, argv);
  ReplaceMessageBox(Refuse);
  HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = module;
  windowClass.lpszClassName = ClassName;
  RegisterClassA(&windowClass);
  HWND window =
      CreateWindowExA(WS_EX_TOPMOST, ClassName, "glimworm running pace", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, module, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "glimworm-running-pace: no window\n");
    return 1;
  }
  ShowWindow(window, SW_SHOWDEFAULT);
  UpdateWindow(window);
  if (SetUpDisplay(window) != 1) return 1;

  GameState = StateRunning;
  // The first steps set the beat and warm the caches; they are not counted.
  constexpr int Settle = 10;
  std::vector<double> lasted;
  for (int i = 0; i < Settle + steps; ++i) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageA(&message);
    const double start = PaceMilliseconds();
    RunFrame(UpdateFrame);
    if (i >= Settle) lasted.push_back(PaceMilliseconds() - start);
  }
  ReleaseDisplay();
  DestroyWindow(window);

  std::sort(lasted.begin(), lasted.end());
  const double median = lasted[lasted.size() / 2];
  const double p99 = lasted[lasted.size() * 99 / 100];
  const double step = StepMilliseconds;
  std::printf("running steps: %d; median %.3f ms (%.3fx %.0f ms), 99th percentile %.3f ms (%.3fx), longest %.3f ms\n",
              steps, median, median / step, step, p99, p99 / step, lasted.back());
  return 0;
}
