// The heaviest frame of the game: the menu frame, which clears the field and
// loads and draws a full level, 441,960 pixel writes through the canvas.
// Measured against a baseline that clears a plain array and writes the same
// pixels straight into it; the ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/field.h"
#include "game/game_states.h"
#include "game/level_file.h"

namespace {

// Every entry on the field: entry i is cell (i mod columns, i / columns).
std::vector<unsigned char> FullLevel() {
  std::vector<unsigned char> bytes(LevelFileBytes);
  for (int i = 0; i < LevelEntryCount; ++i) StoreLevelEntry(bytes.data(), i, {i % PelletColumns, i / PelletColumns});
  return bytes;
}

void CanvasLevelLoadFrame(benchmark::State& state) {
  platform::MemoryCanvas field(FieldWidth, FieldHeight);
  platform::MemoryCanvas status(StatusBarWidth, StatusBarHeight);
  for (auto _ : state) {
    GameState = StateMenu;
    UpdateFrame(field.dc(), status.dc());
    benchmark::DoNotOptimize(field.grid.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * LevelEntryCount * 40);
}

void PlainArrayBaseline(benchmark::State& state) {
  const std::vector<unsigned char> level = FullLevel();
  std::vector<std::uint32_t> pixels(FieldWidth * FieldHeight);
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), 0u);
    for (int i = 0; i < LevelEntryCount; ++i) {
      const LevelCell cell = LevelEntry(level.data(), i);
      const int px = 5 * cell.cx, py = 5 * cell.cy;
      for (int d = 0; d <= 5; ++d) pixels[(py + d) * FieldWidth + px] = 0x808080;
      for (int d = 0; d <= 5; ++d) pixels[(py + d) * FieldWidth + px + 5] = 0x808080;
      for (int d = 0; d <= 5; ++d) pixels[py * FieldWidth + px + d] = 0x808080;
      for (int d = 0; d <= 5; ++d) pixels[(py + 5) * FieldWidth + px + d] = 0x808080;
      for (int dx = 1; dx < 5; ++dx)
        for (int dy = 1; dy < 5; ++dy) pixels[(py + dy) * FieldWidth + px + dx] = 0xC0C0C0;
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * LevelEntryCount * 40);
}

BENCHMARK(PlainArrayBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(CanvasLevelLoadFrame)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and, at the end, the canvas frame's time as a
// multiple of the baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median stands for a benchmark; without, its run.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians[name] = run.GetAdjustedRealTime();
      else if (run.run_type == Run::RT_Iteration)
        times[name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::map<std::string, double>& figures = medians.empty() ? times : medians;
    const auto canvas = figures.find("CanvasLevelLoadFrame");
    const auto baseline = figures.find("PlainArrayBaseline");
    if (canvas != figures.end() && baseline != figures.end() && baseline->second > 0)
      std::printf("level-load frame through the canvas: %.2fx the plain-array baseline (%s)\n",
                  canvas->second / baseline->second, medians.empty() ? "one run each" : "medians");
  }

 private:
  std::map<std::string, double> times;
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  // The frame reads level01.lvl from the working directory: give it one.
  char pattern[] = "/tmp/glimworm-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr || ::chdir(pattern) != 0) {
    std::perror("glimworm-bench-level: no working directory");
    return 1;
  }
  {
    const std::vector<unsigned char> level = FullLevel();
    std::ofstream(LevelFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(pattern);
  return 0;
}
