// The running step's pace on either platform, the real display and the real
// clock: a window as the game's, the display set up on it, and running
// frames one after another as the message loop runs them, a waiting message
// handled before each. Prints the steps' median, 99th percentile and longest
// against the 40 milliseconds of a step. A plain program, without Google
// Benchmark, so that the Windows build has it too:
//
//     glimworm-running-pace [STEPS]          (in the runnable directory)
//     cmake/wine-run PREFIX glimworm-running-pace.exe [STEPS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr const char* ClassName = "GlimwormPace";
constexpr double StepMilliseconds = 40;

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

  using Clock = std::chrono::steady_clock;
  GameState = StateRunning;
  // The first steps set the beat and warm the caches; they are not counted.
  constexpr int Settle = 10;
  std::vector<double> lasted;
  for (int i = 0; i < Settle + steps; ++i) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageA(&message);
    const auto start = Clock::now();
    RunFrame(UpdateFrame);
    if (i >= Settle) lasted.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  ReleaseDisplay();
  DestroyWindow(window);

  std::sort(lasted.begin(), lasted.end());
  const double median = lasted[lasted.size() / 2];
  const double p99 = lasted[lasted.size() * 99 / 100];
  std::printf("running steps: %d; median %.3f ms (%.3fx 40 ms), 99th percentile %.3f ms (%.3fx), longest %.3f ms\n",
              steps, median, median / StepMilliseconds, p99, p99 / StepMilliseconds, lasted.back());
  return 0;
}
