// What recording a game costs the running step: running frames on the real
// display and the real clock, as glimworm-running-pace runs them, in blocks
// with no recorder and blocks under the recorder (its display in front of
// the real one, every answer noted, every frame digested), in turns, in one
// run. Prints each kind's median and 99th percentile against 40 ms, and
// recording's against not recording's, and the recording's size per minute
// of steps:
//
//     glimworm-bench-recording-pace [STEPS PER BLOCK] [BLOCKS]   (in the runnable directory)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/pace_clock.h"
#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"
#include "game/snake.h"
#include "platform/answer_tap.h"
#include "platform/replay/replay_session.h"
#include "platform/window.h"

using namespace platform;

namespace {

constexpr const char* ClassName = "GlimwormRecordingPace";

int Refuse(HWND, const char* text, const char* caption, UINT) {
  std::fprintf(stderr, "glimworm-bench-recording-pace: %s: %s\n", caption, text);
  return 1;
}

// One block of running steps on a display set up for it; the first steps
// set the beat and are not counted.
bool RunBlock(HWND window, int steps, std::vector<double>& lasted) {
  if (SetUpDisplay(window) != 1) return false;
  GameState = StateRunning;
  constexpr int Settle = 5;
  for (int i = 0; i < Settle + steps; ++i) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) DispatchMessageA(&message);
    const double start = PaceMilliseconds();
    RunFrame(UpdateFrame);
    if (i >= Settle) lasted.push_back(PaceMilliseconds() - start);
  }
  ReleaseDisplay();
  return true;
}

struct Figures {
  double median;
  double p99;
};

Figures Of(std::vector<double> lasted) {
  std::sort(lasted.begin(), lasted.end());
  return {lasted[lasted.size() / 2], lasted[lasted.size() * 99 / 100]};
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 100;
  const int blocks = argc > 2 ? std::atoi(argv[2]) : 4;
  if (steps < 10 || blocks < 1) {
    std::fprintf(stderr, "usage: glimworm-bench-recording-pace [STEPS PER BLOCK (10 or more)] [BLOCKS]\n");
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
      CreateWindowExA(WS_EX_TOPMOST, ClassName, "glimworm recording pace", WS_POPUP, 0, 0,
                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, module, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "glimworm-bench-recording-pace: no window\n");
    return 1;
  }
  ShowWindow(window, SW_SHOWDEFAULT);
  UpdateWindow(window);

  std::vector<double> plain;
  std::vector<double> recorded;
  std::size_t bytes = 0;
  for (int block = 0; block < blocks; ++block) {
    if (!RunBlock(window, steps, plain)) return 1;
    replay::Recorder recorder;
    InstallAnswerTap(&recorder);
    const bool ran = RunBlock(window, steps, recorded);
    InstallAnswerTap(nullptr);
    if (!ran) return 1;
    bytes += recorder.Finish(replay::RecordingInfo{}).size();
  }
  DestroyWindow(window);

  const Figures off = Of(plain);
  const Figures on = Of(recorded);
  const double step = StepMilliseconds;
  std::printf("running steps: %d a kind, in %d blocks each, in turns\n", steps * blocks, blocks);
  std::printf("not recording: median %.3f ms (%.4fx %.0f ms), 99th percentile %.3f ms (%.4fx)\n", off.median,
              off.median / step, step, off.p99, off.p99 / step);
  std::printf("recording:     median %.3f ms (%.4fx %.0f ms), 99th percentile %.3f ms (%.4fx)\n", on.median,
              on.median / step, step, on.p99, on.p99 / step);
  std::printf("recording against not: median %.4fx, 99th percentile %.4fx\n", on.median / off.median, on.p99 / off.p99);
  const double minutes = static_cast<double>(steps) * blocks * step / 60000.0;
  std::printf("recordings: %zu bytes for %.2f minutes of steps, %.0f bytes a minute\n", bytes, minutes,
              static_cast<double>(bytes) / minutes);
  return 0;
}
