// The game's start against a bare SDL program's (glimworm-bench-bare-start),
// the two started in turns in the same run: the time from the start of the
// process to its first picture on the screen (the game's banner, the bare
// program's magenta), and the resident memory 3 s after the start. Run it on
// an X server (Xvfb at 640 x 480 x 24 will do); the game starts in its
// runnable directory. GLIMWORM_BENCH_GAME names another build of the game
// to measure in its place.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/turns.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Colour {
  int red;
  int green;
  int blue;
};

// Where each program's first picture shows, and in what colour: the
// game's banner at (200, 200), the bare program's picture everywhere.
struct Program {
  std::string path;
  std::string directory;
  int x;
  int y;
  int width;
  int height;
  Colour colour;
};

int Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

bool Shows(Display* display, const Program& program) {
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), program.x, program.y, static_cast<unsigned>(program.width),
                static_cast<unsigned>(program.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool found = false;
  for (int y = 0; y < program.height && !found; ++y) {
    for (int x = 0; x < program.width && !found; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      found = std::abs(Channel(pixel, image->red_mask) - program.colour.red) <= 8 &&
              std::abs(Channel(pixel, image->green_mask) - program.colour.green) <= 8 &&
              std::abs(Channel(pixel, image->blue_mask) - program.colour.blue) <= 8;
    }
  }
  XDestroyImage(image);
  return found;
}

pid_t Launch(const Program& program) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(program.directory.c_str()) != 0) _exit(127);
    execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  }
  return 0;
}

struct Measured {
  double milliseconds = 0;
  double residentMegabytes = 0;
};

// Starts the program, waits for its first picture, takes its memory 3 s
// after its start and ends it. False if the picture never came.
bool Measure(Display* display, const Program& program, Measured* measured) {
  // The screen is the bare X server's again before the start.
  while (Shows(display, program)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = Clock::now();
  const pid_t pid = Launch(program);
  if (pid < 0) return false;
  bool shown = false;
  while (!shown && Clock::now() - start < std::chrono::seconds(20)) {
    shown = Shows(display, program);
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  measured->milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_until(start + std::chrono::seconds(3));
  measured->residentMegabytes = ResidentMegabytes(pid);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return shown;
}

void StartUp(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  const char* other = std::getenv("GLIMWORM_BENCH_GAME");
  const Program game{
      other != nullptr ? other : GLIMWORM_GAME, GLIMWORM_RUN_DIRECTORY, 200, 200, 208, 16, Colour{255, 255, 50}};
  const Program bare{GLIMWORM_BARE_START, GLIMWORM_RUN_DIRECTORY, 316, 236, 8, 8, Colour{255, 0, 255}};
  constexpr int Rounds = 5;
  std::vector<double> gameTimes, bareTimes, gameMemory, bareMemory;
  for (auto _ : state) {
    for (int round = 0; round < Rounds; ++round) {
      Measured g;
      Measured b;
      if (!Measure(display, bare, &b) || !Measure(display, game, &g)) {
        state.SkipWithError("a program showed no picture");
        break;
      }
      bareTimes.push_back(b.milliseconds);
      bareMemory.push_back(b.residentMegabytes);
      gameTimes.push_back(g.milliseconds);
      gameMemory.push_back(g.residentMegabytes);
    }
    state.SetIterationTime(Median(gameTimes) / 1000);
  }
  XCloseDisplay(display);
  if (gameTimes.empty()) return;
  state.counters["game_start_ms"] = Median(gameTimes);
  state.counters["bare_start_ms"] = Median(bareTimes);
  state.counters["start_ratio"] = Median(gameTimes) / Median(bareTimes);
  state.counters["game_rss_mb"] = Median(gameMemory);
  state.counters["bare_rss_mb"] = Median(bareMemory);
  state.counters["rss_ratio"] = Median(gameMemory) / Median(bareMemory);
}
BENCHMARK(StartUp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
