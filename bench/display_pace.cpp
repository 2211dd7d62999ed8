// The pace of the frames on the real clock and the real flip chain: frames
// outside the running state follow the screen's refreshes, and a running
// step lasts its 40 milliseconds plus no more than a millisecond. Run it on
// an X server (Xvfb at 640 x 480 x 24 will do), in the runnable directory,
// where the pictures are.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"
#include "platform/sdl/window_object.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct Screen {
  Screen() {
    // A set-up that fails says why on standard error; no box waits for a click.
    platform::ReplaceMessageBox([](platform::HWND, const char*, const char*, platform::UINT) { return 1; });
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window.sdlWindow = SDL_CreateWindow("glimworm bench", 0, 0, 640, 480, SDL_WINDOW_BORDERLESS);
    ready = window.sdlWindow != nullptr && SetUpDisplay(&window) == 1;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refreshRate = mode.refresh_rate;
  }
  ~Screen() {
    ReleaseDisplay();
    if (window.sdlWindow != nullptr) SDL_DestroyWindow(window.sdlWindow);
  }
  platform::Window window;
  bool ready = false;
  double refreshRate = 60;  // what the display assumes of a screen that tells none
};

void FramesOutsideTheRunningState(benchmark::State& state) {
  Screen screen;
  if (!screen.ready) {
    state.SkipWithError("the display could not be set up");
    return;
  }
  GameState = StatePause;
  RunFrame();  // the first flip sets the beat
  constexpr int Frames = 240;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < Frames; ++i) RunFrame();
    const double seconds = Milliseconds(Clock::now() - start) / 1000;
    state.SetIterationTime(seconds);
    state.counters["frames_per_second"] = Frames / seconds;
    state.counters["refresh_rate"] = screen.refreshRate;
    state.counters["ratio_to_refresh"] = Frames / seconds / screen.refreshRate;
  }
}
BENCHMARK(FramesOutsideTheRunningState)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void RunningSteps(benchmark::State& state) {
  Screen screen;
  if (!screen.ready) {
    state.SkipWithError("the display could not be set up");
    return;
  }
  GameState = StateRunning;
  constexpr int Steps = 200;
  std::vector<double> lasted;
  for (auto _ : state) {
    lasted.clear();
    for (int i = 0; i < Steps; ++i) {
      const auto start = Clock::now();
      RunFrame();
      lasted.push_back(Milliseconds(Clock::now() - start));
    }
    double total = 0;
    for (double step : lasted) total += step;
    state.SetIterationTime(total / 1000);
  }
  std::sort(lasted.begin(), lasted.end());
  const double p50 = lasted[lasted.size() / 2];
  const double p99 = lasted[lasted.size() * 99 / 100];
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = lasted.back();
  state.counters["p99_over_40ms"] = p99 - 40;
  state.counters["ratio_p99_to_40ms"] = p99 / 40;
}
BENCHMARK(RunningSteps)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
