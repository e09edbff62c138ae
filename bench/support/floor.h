// The floor every frame figure is held against, measured in the same run:
// one memset and one memcpy of a 1080 x 1920 ARGB frame, and what SDL takes
// for the same fill and an unblended (SDL_BLENDMODE_NONE) copy.
#pragma once

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

constexpr int kFrameWidth = 1080;
constexpr int kFrameHeight = 1920;

// CPU seconds of the calling thread.
inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Milliseconds of CPU for one memset plus one memcpy of the frame (the best
// of a few tries, so a stray interruption does not lift it).
inline double FloorMs() {
  const size_t bytes = size_t{kFrameWidth} * kFrameHeight * 4;
  std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const double t0 = ThreadCpuSeconds();
    constexpr int kReps = 10;
    for (int i = 0; i < kReps; ++i) {
      std::memset(a.data(), i, bytes);
      benchmark::ClobberMemory();
      std::memcpy(b.data(), a.data(), bytes);
      benchmark::DoNotOptimize(b.data());
      benchmark::ClobberMemory();
    }
    best = std::min(best, (ThreadCpuSeconds() - t0) * 1000 / kReps);
  }
  return best;
}

// Reports `msPerFrame` next to the floor: "floor_ms" and "x_floor".
inline void ReportAgainstFloor(benchmark::State& state, double msPerFrame) {
  const double floor = FloorMs();
  state.counters["ms"] = msPerFrame;
  state.counters["floor_ms"] = floor;
  state.counters["x_floor"] = floor > 0 ? msPerFrame / floor : 0;
}

}  // namespace bench
