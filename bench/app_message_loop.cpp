// What the message loop costs a pass, against SDL's own look at its event
// queue measured in the same run: an idle pass (nothing waits), and a pass
// that carries one key press from the queue to the window procedure. The
// loop makes such a pass before every frame, and without pause while the
// game is inactive. Runs on the X server of DISPLAY if there is one, else on
// SDL's dummy video driver.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "platform/hosted/window_object.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace platform;

double Nanoseconds(Clock::duration duration) { return std::chrono::duration<double, std::nano>(duration).count(); }

int keysReceived = 0;

LRESULT CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) ++keysReceived;
  return DefWindowProcA(window, message, wParam, lParam);
}

struct TestWindow {
  TestWindow() {
    if (std::getenv("DISPLAY") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = CountingProcedure;
    windowClass.lpszClassName = "Bench";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "Bench", "glimworm bench", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    if (window != nullptr) ShowWindow(window, SW_SHOWNA);
    Drain();
  }
  ~TestWindow() {
    if (window != nullptr) DestroyWindow(window);
    Drain();
  }
  static void Drain() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    }
  }
  HWND window = nullptr;
};

// SDL's look at an empty event queue: the least any pass can cost.
double BaselineNanoseconds(int passes) {
  SDL_Event event;
  const auto start = Clock::now();
  for (int i = 0; i < passes; ++i) benchmark::DoNotOptimize(SDL_PollEvent(&event));
  return Nanoseconds(Clock::now() - start) / passes;
}

void IdlePass(benchmark::State& state) {
  TestWindow test;
  if (test.window == nullptr) {
    state.SkipWithError("no window could be made");
    return;
  }
  constexpr int Passes = 20000;
  for (auto _ : state) {
    const double baseline = BaselineNanoseconds(Passes);
    MSG message;
    const auto start = Clock::now();
    for (int i = 0; i < Passes; ++i) benchmark::DoNotOptimize(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    const double pass = Nanoseconds(Clock::now() - start) / Passes;
    state.counters["pass_ns"] = pass;
    state.counters["baseline_ns"] = baseline;
    state.counters["ratio_to_baseline"] = pass / baseline;
  }
}
BENCHMARK(IdlePass)->Unit(benchmark::kMillisecond)->Iterations(5);

void KeyPressPass(benchmark::State& state) {
  TestWindow test;
  if (test.window == nullptr) {
    state.SkipWithError("no window could be made");
    return;
  }
  constexpr int Passes = 20000;
  for (auto _ : state) {
    const double baseline = BaselineNanoseconds(Passes);
    keysReceived = 0;
    MSG message;
    const auto start = Clock::now();
    for (int i = 0; i < Passes; ++i) {
      // An arrow key: it types no character, so each pass carries one message.
      PostMessageA(test.window, WM_KEYDOWN, 0x25, 1);
      if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != 0 && GetMessageA(&message, nullptr, 0, 0) != 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    const double pass = Nanoseconds(Clock::now() - start) / Passes;
    if (keysReceived != Passes) state.SkipWithError("keys went astray");
    state.counters["pass_ns"] = pass;
    state.counters["baseline_ns"] = baseline;
    state.counters["ratio_to_baseline"] = pass / baseline;
  }
}
BENCHMARK(KeyPressPass)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
