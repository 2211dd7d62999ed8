// The pace of the frames on the real clock and the real flip chain: frames
// outside the running state follow the screen's refreshes, and a running
// step lasts its 40 milliseconds plus no more than its own drawing, since
// the flip only hands the picture to the presenter. The flip's own time is
// held against a bare SDL upload and present of a 640 x 480 RGB565 picture,
// measured in the same run. Run it on an X server (Xvfb at 640 x 480 x 24
// will do), in the runnable directory, where the pictures are.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bare_sdl.h"
#include "bench/turns.h"
#include "display/display_objects.h"
#include "display/display_setup.h"
#include "display/frame_presentation.h"
#include "game/game_states.h"
#include "game/snake.h"
#include "platform/hosted/window_object.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct Screen {
  Screen() {
    // A set-up that fails says why on standard error; no box waits for a click.
    platform::ReplaceMessageBox([](platform::HWND, const char*, const char*, platform::UINT) { return 1; });
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    sdlWindow = SDL_CreateWindow("glimworm bench", 0, 0, 640, 480, SDL_WINDOW_BORDERLESS);
    window.hostWindow = sdlWindow != nullptr ? SDL_GetWindowID(sdlWindow) : 0;
    ready = sdlWindow != nullptr && SetUpDisplay(&window) == 1;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refreshRate = mode.refresh_rate;
  }
  ~Screen() {
    ReleaseDisplay();
    if (sdlWindow != nullptr) SDL_DestroyWindow(sdlWindow);
  }
  SDL_Window* sdlWindow = nullptr;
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
  RunFrame(UpdateFrame);  // the first flip sets the beat
  constexpr int Frames = 240;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < Frames; ++i) RunFrame(UpdateFrame);
    const double seconds = Milliseconds(Clock::now() - start) / 1000;
    state.SetIterationTime(seconds);
    state.counters["frames_per_second"] = Frames / seconds;
    state.counters["refresh_rate"] = screen.refreshRate;
    state.counters["ratio_to_refresh"] = Frames / seconds / screen.refreshRate;
  }
}
BENCHMARK(FramesOutsideTheRunningState)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The primary surface as the frame sees it, with the time of each flip on
// the game's thread taken down.
class TimedFlips final : public platform::IDirectDrawSurface {
 public:
  explicit TimedFlips(platform::IDirectDrawSurface* real) : real(real) {}
  ~TimedFlips() override = default;

  platform::HRESULT GetAttachedSurface(platform::DDSCAPS* caps, platform::IDirectDrawSurface** attached) override {
    return real->GetAttachedSurface(caps, attached);
  }
  platform::HRESULT GetDC(platform::HDC* dc) override { return real->GetDC(dc); }
  platform::HRESULT ReleaseDC(platform::HDC dc) override { return real->ReleaseDC(dc); }
  platform::HRESULT GetSurfaceDesc(platform::DDSURFACEDESC* description) override {
    return real->GetSurfaceDesc(description);
  }
  platform::HRESULT BltFast(platform::DWORD x, platform::DWORD y, platform::IDirectDrawSurface* source,
                            platform::RECT* sourceRect, platform::DWORD flags) override {
    return real->BltFast(x, y, source, sourceRect, flags);
  }
  platform::HRESULT Flip(platform::IDirectDrawSurface* target, platform::DWORD flags) override {
    const auto start = Clock::now();
    const platform::HRESULT result = real->Flip(target, flags);
    microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    return result;
  }
  platform::HRESULT Restore() override { return real->Restore(); }
  platform::HRESULT Lock(platform::RECT* rect, platform::DDSURFACEDESC* description, platform::DWORD flags,
                         platform::HANDLE event) override {
    return real->Lock(rect, description, flags, event);
  }
  platform::HRESULT Unlock(void* rect) override { return real->Unlock(rect); }
  platform::HRESULT SetColorKey(platform::DWORD flags, platform::DDCOLORKEY* key) override {
    return real->SetColorKey(flags, key);
  }
  platform::ULONG Release() override { return real->Release(); }

  platform::IDirectDrawSurface* const real;
  std::vector<double> microseconds;
};

void RunningSteps(benchmark::State& state) {
  BareSdl bare;
  if (bare.texture == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_HideWindow(bare.window);
  Screen screen;
  if (!screen.ready) {
    state.SkipWithError("the display could not be set up");
    return;
  }
  TimedFlips flips(PrimarySurface);
  PrimarySurface = &flips;
  GameState = StateRunning;
  // Rounds in turn: the bare program's presents on its own window, shown
  // over the game's, then the game's steps, so that whatever else the
  // machine does weighs on both alike.
  constexpr int Rounds = 4;
  constexpr int Settle = 5;
  constexpr int BarePresents = 25;
  constexpr int Steps = 50;
  std::vector<double> lasted;
  std::vector<double> barePresents;
  for (auto _ : state) {
    lasted.clear();
    double total = 0;
    for (int round = 0; round < Rounds; ++round) {
      SDL_ShowWindow(bare.window);
      for (int i = 0; i < Settle + BarePresents; ++i) {
        const auto start = Clock::now();
        bare.Present();
        if (i >= Settle)
          barePresents.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      }
      SDL_HideWindow(bare.window);
      for (int i = 0; i < Steps; ++i) {
        const auto start = Clock::now();
        RunFrame(UpdateFrame);
        lasted.push_back(Milliseconds(Clock::now() - start));
        total += lasted.back();
      }
    }
    state.SetIterationTime(total / 1000);
  }
  PrimarySurface = flips.real;
  std::sort(lasted.begin(), lasted.end());
  const double p50 = lasted[lasted.size() / 2];
  const double p99 = lasted[lasted.size() * 99 / 100];
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = lasted.back();
  state.counters["p99_over_40ms"] = p99 - StepMilliseconds;
  state.counters["ratio_median_to_40ms"] = p50 / StepMilliseconds;
  state.counters["ratio_p99_to_40ms"] = p99 / StepMilliseconds;
  const double flipMedian = Median(flips.microseconds);
  const double bareMedian = Median(barePresents);
  state.counters["flip_us"] = flipMedian;
  state.counters["bare_present_us"] = bareMedian;
  state.counters["flip_to_bare_present"] = flipMedian / bareMedian;
}
BENCHMARK(RunningSteps)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
