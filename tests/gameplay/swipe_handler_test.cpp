// Swipes recognised from touches fed through the input layer, one frame per
// touch phase, as a scene that binds the four callbacks hears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/input.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"
#include "gameplay/swipe_handler.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;

// One touch event, which the test feeds in a frame of its own. Positions have y growing upwards,
// so a rising y is an upward swipe.
struct Step {
  TouchPhase phase;
  Vec2 position;
};

// The swipes list names the callbacks expected, in order and with repeats; an empty list means
// that none may fire.
struct Case {
  const char* name;
  bool releaseOnly;
  std::vector<Step> touch;
  std::vector<std::string> swipes;
};

// A swipe needs more than 20 units of travel along the axis that moved further, so 21 counts and
// 20 does not. Moving from (100, 100) to (140, 90) is 40 across against 10 down, hence right.
// Equal travel has no dominant axis and gives nothing. After a swipe during movement, the start
// moves to that point: having swiped at x = 50, an end at 60 has travelled only 10.
const Case kSwipes[] = {
    {"up past the threshold", false, {{TouchPhase::Began, {100, 100}}, {TouchPhase::Ended, {100, 121}}}, {"up"}},
    {"exactly the threshold", false, {{TouchPhase::Began, {100, 100}}, {TouchPhase::Ended, {100, 120}}}, {}},
    {"left", false, {{TouchPhase::Began, {100, 100}}, {TouchPhase::Ended, {70, 100}}}, {"left"}},
    {"right", false, {{TouchPhase::Began, {100, 100}}, {TouchPhase::Ended, {140, 90}}}, {"right"}},
    {"down", false, {{TouchPhase::Began, {100, 100}}, {TouchPhase::Ended, {95, 50}}}, {"down"}},
    {"equal travel on both axes", false, {{TouchPhase::Began, {0, 0}}, {TouchPhase::Ended, {30, 30}}}, {}},
    {"release only: out and back ends short",
     true,
     {{TouchPhase::Began, {0, 0}},
      {TouchPhase::Moved, {0, 100}},
      {TouchPhase::Moved, {0, 200}},
      {TouchPhase::Moved, {0, 100}},
      {TouchPhase::Ended, {0, 10}}},
     {}},
    {"while moving: one swipe per stretch out and back",
     false,
     {{TouchPhase::Began, {0, 0}},
      {TouchPhase::Moved, {0, 15}},   // 15: not yet
      {TouchPhase::Moved, {0, 36}},   // 36 from 0: up, start at 36
      {TouchPhase::Moved, {0, 200}},  // up, start at 200
      {TouchPhase::Moved, {0, 190}},  // 10 back: nothing
      {TouchPhase::Moved, {0, 100}},  // down, start at 100
      {TouchPhase::Ended, {0, 10}}},  // down
     {"up", "up", "down", "down"}},
    {"stationary and cancelled touches do nothing",
     false,
     {{TouchPhase::Began, {0, 0}}, {TouchPhase::Stationary, {0, 0}}, {TouchPhase::Canceled, {0, 90}}},
     {}},
    {"an end is measured from the last swipe",
     false,
     {{TouchPhase::Began, {0, 0}}, {TouchPhase::Moved, {50, 0}}, {TouchPhase::Ended, {60, 0}}},
     {"right"}},
};

TEST(SwipeHandlerTest, SwipeTable) {
  for (const Case& c : kSwipes) {
    SCOPED_TRACE(c.name);
    // A new host for each case gives an empty log and a handler with no leftover start point,
    // which the log count below depends on.
    eng::TestHost host;
    eng::UiSystem::Install(host.world());
    auto* swipe = host.CreateObject("Swipe")->AddComponent<SwipeHandler>();
    swipe->DetectSwipeOnlyAfterRelease = c.releaseOnly;
    std::vector<std::string> heard;
    swipe->SwipeUpCallback.AddListener([&] { heard.push_back("up"); });
    swipe->SwipeDownCallback.AddListener([&] { heard.push_back("down"); });
    swipe->SwipeLeftCallback.AddListener([&] { heard.push_back("left"); });
    swipe->SwipeRightCallback.AddListener([&] { heard.push_back("right"); });
    host.Step();
    for (const Step& s : c.touch) {
      // Each phase gets its own frame, so the handler sees the touch begin, move and end in
      // sequence.
      eng::Input::InjectTouch(0, s.phase, s.position);
      host.Step();
    }
    // One more frame without a new event shows that a finished touch does not fire again.
    host.Step();
    EXPECT_EQ(heard, c.swipes);
    // The log must agree with the callbacks: the out-and-back case hears up twice and so must log
    // it twice.
    EXPECT_EQ(host.log().Count("Swipe UP"), static_cast<int>(std::count(heard.begin(), heard.end(), "up")));
    // Input state is global and outlives the host, so it is cleared before the next case begins
    // its own touch 0.
    eng::Input::Reset();
  }
}

// With no listeners bound, a swipe 80 to the left must still be recognised and logged, and
// invoking the empty callback must do no harm.
TEST(SwipeHandlerTest, UnboundCallbacksOnlyLog) {
  eng::TestHost host;
  eng::UiSystem::Install(host.world());
  host.CreateObject("Swipe")->AddComponent<SwipeHandler>();
  eng::Input::InjectTouch(0, TouchPhase::Began, {0, 0});
  host.Step();
  eng::Input::InjectTouch(0, TouchPhase::Ended, {-80, 0});
  host.Step();
  EXPECT_TRUE(host.log().Contains("Swipe Left"));
  eng::Input::Reset();
}

}  // namespace
