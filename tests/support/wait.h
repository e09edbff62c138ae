// Waiting on real I/O (a live backend, a socket) from a test: frames run on
// the test clock, the network gets a moment between them, and the wait ends
// as soon as the condition holds or a generous wall-clock deadline has
// passed, so a slow or busy machine is slower but never red.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test {

// Long enough for a sanitizer build on a loaded machine; a passing wait ends
// far sooner.
// A wall-clock duration, never a frame count: an integer does not convert.
using WallSeconds = std::chrono::duration<double>;
inline constexpr WallSeconds kIoDeadline{60.0};

// Runs `step` (one frame) until `done` holds or `limit` of wall-clock time
// has gone by; returns `done()`.
inline bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step,
                    WallSeconds limit = kIoDeadline) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    if (step) step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace test
