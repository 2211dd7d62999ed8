// The heaviest frame of the game: the menu frame, which clears the field and
// reads and draws a full level, 441,960 pixel writes through the canvas.
// Measured against a baseline that clears a plain array, reads the same file
// the same way and writes the same pixels straight into the array. The two
// take turns, frame by frame, so that whatever else the machine does weighs
// on both alike; each repetition gives the ratio of their medians, and the
// median of the repetitions is the figure (the "_median" line's ratio). The
// figure is a Release build's: the canvas's check for a missing canvas keeps
// a build without -O3 from keeping the field's size at hand across a wall.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/turns.h"
#include "game/field.h"
#include "game/game_states.h"
#include "game/level_file.h"
#include "game/palette.h"

namespace {

// Every entry on the field: entry i is cell (i mod columns, i / columns).
std::vector<unsigned char> FullLevel() {
  std::vector<unsigned char> bytes(LevelFileBytes);
  for (int i = 0; i < LevelEntryCount; ++i) StoreLevelEntry(bytes.data(), i, {i % PelletColumns, i / PelletColumns});
  return bytes;
}

// The level-load frame as plain code would do it: no canvas, no checks.
void PlainArrayFrame(std::vector<platform::COLORREF>& pixels) {
  std::fill(pixels.begin(), pixels.end(), Black);
  const std::vector<unsigned char> level = ReadLevelFile();
  const int entries = SuppliedLevelEntries(level.size());
  for (int i = 0; i < entries; ++i) {
    const LevelCell cell = LevelEntry(level.data(), i);
    const int px = CellPitch * cell.cx, py = CellPitch * cell.cy;
    for (int d = 0; d <= 5; ++d) pixels[(py + d) * FieldWidth + px] = WallEdge;
    for (int d = 0; d <= 5; ++d) pixels[(py + d) * FieldWidth + px + 5] = WallEdge;
    for (int d = 0; d <= 5; ++d) pixels[py * FieldWidth + px + d] = WallEdge;
    for (int d = 0; d <= 5; ++d) pixels[(py + 5) * FieldWidth + px + d] = WallEdge;
    for (int dx = 1; dx < 5; ++dx)
      for (int dy = 1; dy < 5; ++dy) pixels[(py + dy) * FieldWidth + px + dx] = WallFill;
  }
}

void LevelLoadFrameAgainstPlainArray(benchmark::State& state) {
  platform::MemoryCanvas field(FieldWidth, FieldHeight);
  platform::MemoryCanvas status(StatusBarWidth, StatusBarHeight);
  std::vector<platform::COLORREF> pixels(static_cast<std::size_t>(FieldWidth) * FieldHeight);
  auto canvasFrame = [&] {
    GameState = StateMenu;
    UpdateFrame(field.dc(), status.dc());
    benchmark::DoNotOptimize(field.grid.pixels.data());
  };
  auto plainFrame = [&] {
    PlainArrayFrame(pixels);
    benchmark::DoNotOptimize(pixels.data());
  };
  const auto [canvas, plain] = MediansInTurns(state, canvasFrame, plainFrame);
  if (field.grid.pixels != pixels) {
    state.SkipWithError("the canvas frame and the baseline drew different fields");
    return;
  }
  state.counters["canvas_us"] = canvas;
  state.counters["plain_array_us"] = plain;
  state.counters["ratio"] = canvas / plain;
}
BENCHMARK(LevelLoadFrameAgainstPlainArray)
    ->Iterations(400)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(pattern);
  return 0;
}
