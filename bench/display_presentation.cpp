// The presentation of one frame (the canvases opened and closed, the two
// copies into the back buffer, the flip and the upload to the screen) against
// a bare SDL program that uploads and presents a ready 640 x 480 RGB565
// picture. The two take turns in short rounds, each on a full-screen window
// of its own on the same screen, so that whatever else the machine does
// weighs on both alike; the figure is the ratio of their medians. Run it on an X server (Xvfb at
// 640 x 480 x 24 will do) in the runnable directory, where the pictures are.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bare_sdl.h"
#include "bench/turns.h"
#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"
#include "platform/direct_draw.h"
#include "platform/hosted/screen_pace.h"
#include "platform/hosted/window_object.h"

namespace {

using Clock = std::chrono::steady_clock;

// The flip chain keeps the pace of the screen's refreshes; here every flip
// finds the previous one on the screen already, so that only the work is
// measured.
std::uint64_t Now = 0;
std::uint64_t EverySecondARefresh() { return Now += 1000000000ull; }

void FramePresentationAgainstBareSdl(benchmark::State& state) {
  BareSdl bare;
  if (bare.texture == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  platform::Window window;
  SDL_Window* sdlWindow = FullScreenWindow();
  window.hostWindow = SDL_GetWindowID(sdlWindow);
  if (SetUpDisplay(&window) != 1) {
    state.SkipWithError("the display could not be set up");
    return;
  }
  platform::hosted::ReplaceRefreshClock(EverySecondARefresh);
  // A state whose frame update draws nothing: the frame is all presentation.
  GameState = StateExit;

  // Rounds in turn, each with its own window shown and the other hidden
  // (the X server spares a covered window its drawing), after a few frames
  // to settle.
  constexpr int Settle = 5;
  constexpr int Timed = 50;
  std::vector<double> bareTimes, frameTimes;
  for (auto _ : state) {
    SDL_HideWindow(sdlWindow);
    SDL_ShowWindow(bare.window);
    for (int i = 0; i < Settle + Timed; ++i) {
      const auto start = Clock::now();
      bare.Present();
      if (i >= Settle) bareTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    SDL_HideWindow(bare.window);
    SDL_ShowWindow(sdlWindow);
    for (int i = 0; i < Settle + Timed; ++i) {
      const auto start = Clock::now();
      RunFrame(UpdateFrame);
      if (i >= Settle) frameTimes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  platform::hosted::ReplaceRefreshClock(nullptr);
  ReleaseDisplay();
  SDL_DestroyWindow(sdlWindow);

  const double bareMedian = Median(bareTimes);
  const double frameMedian = Median(frameTimes);
  state.counters["bare_sdl_us"] = bareMedian;
  state.counters["frame_us"] = frameMedian;
  state.counters["ratio"] = frameMedian / bareMedian;
}
BENCHMARK(FramePresentationAgainstBareSdl)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
  // A set-up that fails says why on standard error; no box waits for a click.
  platform::ReplaceMessageBox([](platform::HWND, const char*, const char*, platform::UINT) { return 1; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
