// What the benchmarks share: the median of their samples, and two pieces of
// work timed in turns, each going first in every other turn, so that neither
// always finds the caches as the other left them and whatever else the
// machine does weighs on both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename Work>
double Microseconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Runs `ours` and `baseline` once each in every iteration of the benchmark,
// in turns; gives the medians of their times in microseconds.
template <typename Ours, typename Baseline>
std::pair<double, double> MediansInTurns(benchmark::State& state, Ours ours, Baseline baseline) {
  std::vector<double> oursTimes, baselineTimes;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      oursTimes.push_back(Microseconds(ours));
      baselineTimes.push_back(Microseconds(baseline));
    } else {
      baselineTimes.push_back(Microseconds(baseline));
      oursTimes.push_back(Microseconds(ours));
    }
    oursFirst = !oursFirst;
  }
  return {Median(std::move(oursTimes)), Median(std::move(baselineTimes))};
}
