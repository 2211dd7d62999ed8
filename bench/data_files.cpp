// What reading the data files costs, against the plain reads measured in the
// same run: the level through the non-blocking, bounded data-file read
// against one fopen and fread of the same file, and the pictures through the
// game's own BMP decoder against SDL's BMP reader with a copy into exact
// colours (the status bar's 640 x 39 title, and one of 2100 x 2100).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/turns.h"
#include "game/level_file.h"
#include "platform/shared/bmp_file.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::COLORREF;
using platform::PixelGrid;

// Times the game's read and the baseline turn about, so that both see the
// same caches, and gives the medians and their ratio as counters.
template <typename Ours, typename Baseline>
void Compare(benchmark::State& state, Ours ours, Baseline baseline) {
  std::vector<double> oursSamples, baselineSamples;
  for (auto _ : state) {
    const auto start = Clock::now();
    ours();
    const auto between = Clock::now();
    baseline();
    const auto end = Clock::now();
    oursSamples.push_back(std::chrono::duration<double, std::micro>(between - start).count());
    baselineSamples.push_back(std::chrono::duration<double, std::micro>(end - between).count());
  }
  const double oursMedian = Median(oursSamples), baselineMedian = Median(baselineSamples);
  state.counters["game_us"] = oursMedian;
  state.counters["baseline_us"] = baselineMedian;
  state.counters["ratio_to_baseline"] = oursMedian / baselineMedian;
}

void LevelRead(benchmark::State& state) {
  Compare(
      state, [] { benchmark::DoNotOptimize(ReadLevelFile()); },
      [] {
        std::vector<unsigned char> bytes(LevelFileBytes);
        if (std::FILE* file = std::fopen(LevelFileName, "rb")) {
          benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
          std::fclose(file);
        }
        benchmark::DoNotOptimize(bytes.data());
      });
}

// SDL's reader, and its picture copied out as exact colours.
PixelGrid SdlPicture(const char* name) {
  PixelGrid picture;
  SDL_Surface* loaded = SDL_LoadBMP(name);
  if (loaded == nullptr) return picture;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (converted == nullptr) return picture;
  picture = PixelGrid(converted->w, converted->h);
  for (int y = 0; y < converted->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(converted->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * converted->pitch);
    for (int x = 0; x < converted->w; ++x) {
      const std::uint32_t pixel = row[x];
      picture.At(x, y) = platform::RGB(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                       static_cast<std::uint8_t>(pixel));
    }
  }
  SDL_FreeSurface(converted);
  return picture;
}

void PictureRead(benchmark::State& state, const char* name) {
  Compare(
      state,
      [name] {
        PixelGrid picture;
        std::string problem;
        benchmark::DoNotOptimize(platform::ReadBmpFile(name, picture, problem));
        benchmark::DoNotOptimize(picture.pixels.data());
      },
      [name] { benchmark::DoNotOptimize(SdlPicture(name).pixels.data()); });
}

void TitleRead(benchmark::State& state) { PictureRead(state, "title.bmp"); }
void LargePictureRead(benchmark::State& state) { PictureRead(state, "large.bmp"); }

BENCHMARK(LevelRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(TitleRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargePictureRead)->Unit(benchmark::kMillisecond);

// A 24-bit BMP file of that size, its pixels a pattern.
void WritePicture(const char* name, int width, int height) {
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<unsigned char> bytes(54 + rowBytes * static_cast<std::size_t>(height));
  const auto put = [&](std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()));
  put(10, 54);
  put(14, 40);
  put(18, static_cast<std::uint32_t>(width));
  put(22, static_cast<std::uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = 24;
  for (std::size_t i = 54; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  // The files are read from the working directory: give it its own.
  char pattern[] = "/tmp/glimworm-bench-files-XXXXXX";
  if (::mkdtemp(pattern) == nullptr || ::chdir(pattern) != 0) {
    std::perror("glimworm-bench-files: no working directory");
    return 1;
  }
  std::ofstream(LevelFileName, std::ios::binary)
      .write(std::vector<char>(LevelFileBytes, 1).data(), static_cast<std::streamsize>(LevelFileBytes));
  WritePicture("title.bmp", 640, 39);
  WritePicture("large.bmp", 2100, 2100);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(pattern);
  return 0;
}
