// The unit-test host.
#include "engine/scene/test_host.h"

#include <cmath>

namespace eng {

// Runs a World on a TestClock that moves only when told to: the world owns the clock, the host
// keeps a plain pointer to it, and each step advances the clock before running the frame.
TestHost::TestHost(double frameTime) : mFrameTime(frameTime) {
  auto clock = std::make_unique<TestClock>();
  mClock = clock.get();
  mWorld = std::make_unique<World>(std::move(clock));
}

TestHost::~TestHost() { mWorld.reset(); }

void TestHost::Step(double seconds) {
  mClock->Advance(seconds < 0 ? mFrameTime : seconds);
  mWorld->Frame();
}

void TestHost::Steps(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void TestHost::RunFor(double seconds) {
  // Rounds up to whole frames; the small subtraction keeps 0.5 s at 1/60 s from becoming 31 frames
  // through rounding error.
  const int frames = static_cast<int>(std::ceil(seconds / mFrameTime - 1e-9));
  Steps(frames);
}

bool TestHost::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

void TestHost::GoAway(double seconds) {
  mWorld->SetAway(true);
  mClock->Advance(seconds);
  mWorld->SetAway(false);
}

}  // namespace eng
