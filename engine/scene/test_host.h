// A world on a test clock for unit tests: step frames with chosen frame
// times, run until a condition holds, inject focus changes and time away, and
// capture the log. Not for use in the game itself.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace eng {

class TestHost {
 public:
  // frameTime: the seconds each Step() advances by default.
  explicit TestHost(double frameTime = 1.0 / 60.0);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  World& world() { return *mWorld; }
  TestClock& clock() { return *mClock; }
  LogCapture& log() { return mLog; }
  double frameTime() const { return mFrameTime; }
  void SetFrameTime(double seconds) { mFrameTime = seconds; }

  // Advances the clock by `seconds` (default: the frame time) and runs a frame.
  void Step(double seconds = -1);
  void Steps(int frames);
  // Runs frames of the default frame time for about `seconds`.
  void RunFor(double seconds);
  // Steps until `done` holds (checked before each frame); false when
  // `maxFrames` ran out first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000);

  // The app goes to the background for `seconds` (focus and pause hooks run,
  // no frame runs, real time and the wall clock move on) and comes back.
  void GoAway(double seconds);
  void SetAway(bool away) { mWorld->SetAway(away); }

  // A root object in the first scene, for building a test scene.
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr) {
    return mWorld->CreateObject(name, parent);
  }

 private:
  LogCapture mLog;
  TestClock* mClock;
  std::unique_ptr<World> mWorld;
  double mFrameTime;
};

}  // namespace eng
