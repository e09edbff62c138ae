// The system clock and the test clock.
#include "engine/base/clock.h"

#include <time.h>

namespace eng {
namespace {
// Gives SystemClock a reading counted from its construction, and TestClock a wall time built from
// a start point, an offset and the seconds advanced, so both test readings move together.
double BootTimeSeconds() {
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

SystemClock::SystemClock() : mStart(BootTimeSeconds()) {}

double SystemClock::RealtimeSeconds() const { return BootTimeSeconds() - mStart; }

std::chrono::system_clock::time_point SystemClock::WallClock() const { return std::chrono::system_clock::now(); }

TestClock::TestClock(std::chrono::system_clock::time_point wallStart) : mWallStart(wallStart) {}

std::chrono::system_clock::time_point TestClock::WallClock() const {
  return mWallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(mRealtime + mWallOffset));
}

void TestClock::Advance(double seconds) {
  // Zero, negative and NaN steps are ignored, so test time never runs backwards.
  if (seconds > 0) mRealtime += seconds;
}

void TestClock::SetWallClock(std::chrono::system_clock::time_point wall) {
  mWallStart = wall;
  // Cancels the seconds already advanced: set after 10 seconds, the offset is -10, so the wall
  // reads exactly `wall`, and Advance(5) then adds 5.
  mWallOffset = -mRealtime;
}

std::chrono::system_clock::time_point TestClock::DefaultWallStart() {
  // 2026-12-30 05:22:23 UTC
  return std::chrono::system_clock::time_point(std::chrono::seconds(1798608143));
}

}  // namespace eng
