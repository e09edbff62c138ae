// Frame time as the game reads it. The world fills it once a frame from its
// clock; game code reads it through the static accessors of Time.
#pragma once

#include <cstdint>

namespace eng {

struct FrameTime {
  double deltaTime = 0;          // scaled seconds of this frame
  double unscaledDeltaTime = 0;  // real seconds of this frame, clamped
  double time = 0;               // scaled seconds since start-up
  double unscaledTime = 0;       // sum of unscaled frame times
  double realtimeSinceStartup = 0;  // the clock's real time; runs while away
  double timeScale = 1;
  int64_t frameCount = 0;
};

// The longest frame time a frame can get: time spent stalled or away never
// reaches game time beyond this.
inline constexpr double kMaximumDeltaTime = 1.0 / 3.0;

// Static view of the current world's frame time (zeros without a world).
struct Time {
  static double deltaTime();
  static double unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static double timeScale();
  static void SetTimeScale(double scale);
  static int64_t frameCount();
};

}  // namespace eng
