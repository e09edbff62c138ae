// Where the engine's time comes from. The app uses the system clock; tests use
// TestClock, which moves only when told to. Main thread only.
#pragma once

#include <chrono>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock began; keeps running while the app is away.
  virtual double RealtimeSeconds() const = 0;
  // The wall clock (UTC).
  virtual std::chrono::system_clock::time_point WallClock() const = 0;
};

// Real time from CLOCK_BOOTTIME, which (unlike CLOCK_MONOTONIC) also counts
// time the machine spent suspended, as a phone's elapsed-realtime clock does.
class SystemClock : public Clock {
 public:
  SystemClock();
  double RealtimeSeconds() const override;
  std::chrono::system_clock::time_point WallClock() const override;

 private:
  double mStart;
};

// A clock for tests: real time and the wall clock advance only by Advance().
class TestClock : public Clock {
 public:
  // The wall clock starts at `wallStart` (default 2026-12-30 05:22:23 UTC).
  explicit TestClock(std::chrono::system_clock::time_point wallStart = DefaultWallStart());
  double RealtimeSeconds() const override { return mRealtime; }
  std::chrono::system_clock::time_point WallClock() const override;

  void Advance(double seconds);
  void SetWallClock(std::chrono::system_clock::time_point wall);
  static std::chrono::system_clock::time_point DefaultWallStart();

 private:
  double mRealtime = 0;
  std::chrono::system_clock::time_point mWallStart;
  double mWallOffset = 0;
};

}  // namespace eng
