// The Windows back end's work in every frame: the field's exact colours
// packed into the surface's memory in the format the surface reports
// (platform/shared/pixel_format.h), against a loop that knows the format to be
// RGB565 and packs with Rgb565FromColor. The figure is what it costs not to
// assume RGB565. The two take turns, so that whatever else the machine does
// weighs on both alike; each repetition gives the ratio of their medians,
// and the median of the repetitions is the figure (the "_median" line's
// ratio).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/turns.h"
#include "game/field.h"
#include "platform/shared/pixel_format.h"

namespace {

// A field with every colour in it changing from pixel to pixel.
platform::PixelGrid BusyField() {
  platform::PixelGrid field(FieldWidth, FieldHeight);
  for (std::size_t i = 0; i < field.pixels.size(); ++i)
    field.pixels[i] = static_cast<platform::COLORREF>(i * 2654435761u) & 0xFFFFFF;
  return field;
}

// The surface's memory: rows as a 16-bit surface lays them out.
constexpr long Pitch = FieldWidth * 2;

void KnownFormatPacking(const platform::PixelGrid& field, std::vector<unsigned char>& memory) {
  for (long y = 0; y < field.height; ++y) {
    const platform::COLORREF* colours = &field.pixels[static_cast<std::size_t>(y * field.width)];
    unsigned char* row = memory.data() + y * Pitch;
    for (long x = 0; x < field.width; ++x) {
      const std::uint16_t pixel = platform::Rgb565FromColor(colours[x]);
      row[2 * x] = static_cast<unsigned char>(pixel);
      row[2 * x + 1] = static_cast<unsigned char>(pixel >> 8);
    }
  }
}

void FieldPackedByItsMasksAgainstKnownRgb565(benchmark::State& state) {
  const platform::PixelGrid field = BusyField();
  platform::PixelFormat rgb565;
  if (!platform::PixelFormatFromMasks(16, platform::Rgb565Masks.red, platform::Rgb565Masks.green,
                                      platform::Rgb565Masks.blue, &rgb565)) {
    state.SkipWithError("no RGB565 format");
    return;
  }
  std::vector<unsigned char> masked(static_cast<std::size_t>(Pitch * FieldHeight));
  std::vector<unsigned char> known(masked.size());
  auto byMasks = [&] {
    platform::PackGrid(field, rgb565, masked.data(), Pitch);
    benchmark::DoNotOptimize(masked.data());
  };
  auto byKnownFormat = [&] {
    KnownFormatPacking(field, known);
    benchmark::DoNotOptimize(known.data());
  };
  const auto [byMasksTime, knownTime] = MediansInTurns(state, byMasks, byKnownFormat);
  if (masked != known) {
    state.SkipWithError("the two packings wrote different memory");
    return;
  }
  state.counters["masks_us"] = byMasksTime;
  state.counters["known_rgb565_us"] = knownTime;
  state.counters["ratio"] = byMasksTime / knownTime;
}
BENCHMARK(FieldPackedByItsMasksAgainstKnownRgb565)
    ->Iterations(400)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
