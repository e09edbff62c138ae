// The lobby's background pulse under the test clock: each image waits out
// its delay, then fades along its curve, over and over.
#include "screens/lobby_bg_animator.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/scene/test_host.h"

namespace {

class LobbyBgAnimatorTest : public ::testing::Test {
 protected:
  eng::CanvasGroup* Radial(const char* name) {
    eng::CanvasGroup* group = host.CreateObject(name)->AddComponent<eng::CanvasGroup>();
    group->alpha = 0.7f;  // as drawn in the scene, before the pulse takes over
    return group;
  }
  eng::TestHost host{0.125};
};

TEST_F(LobbyBgAnimatorTest, EachImageWaitsItsScaledDelayThenLoopsItsScaledDuration) {
  eng::CanvasGroup* near = Radial("Near");
  eng::CanvasGroup* far = Radial("Far");
  auto* animator = host.CreateObject("Background")->AddComponent<LobbyBgAnimator>();
  animator->AnimationTimeFactor = 0.5f;
  animator->DelayTimeFactor = 2;
  LobbyBgObject first;
  first.imageCanvas = near;
  first.delay = 0;
  first.duration = 1;  // 0.5 s after the factor
  first.loopCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  LobbyBgObject second = first;
  second.imageCanvas = far;
  second.delay = 0.5f;   // 1 s after the factor
  second.duration = 2;   // 1 s
  animator->AnimatedRadials = {first, second};

  struct Frame {
    double at;  // seconds since the start
    float nearAlpha, farAlpha;
  };
  // Frames of 0.125 s; the first frame starts the pulse.
  const Frame kFrames[] = {
      {0.125, 0.25f, 0},   {0.25, 0.5f, 0},    {0.375, 0.75f, 0},  {0.5, 1, 0},  // the end is shown...
      {0.625, 0.25f, 0},                                                       // ...then it starts over
      {1.0, 1, 0},         {1.125, 0.25f, 0},  {1.25, 0.5f, 0.125f}, {1.5, 1, 0.375f},
      {2.0, 1, 0.875f},    {2.125, 0.25f, 1},  {2.25, 0.5f, 0.125f},
  };
  double now = 0;
  for (const Frame& f : kFrames) {
    while (now + 1e-9 < f.at) {
      host.Step();
      now += 0.125;
    }
    SCOPED_TRACE(f.at);
    EXPECT_NEAR(near->alpha, f.nearAlpha, 1e-4);
    EXPECT_NEAR(far->alpha, f.farAlpha, 1e-4);
  }
  EXPECT_FLOAT_EQ(animator->AnimatedRadials[0].duration, 0.5f);
  EXPECT_FLOAT_EQ(animator->AnimatedRadials[1].delay, 1);

  // A second set-up applies the factors again to what is stored.
  animator->Setup();
  EXPECT_FLOAT_EQ(animator->AnimatedRadials[0].duration, 0.25f);
  EXPECT_FLOAT_EQ(animator->AnimatedRadials[1].delay, 2);
  EXPECT_FLOAT_EQ(near->alpha, 0);
  EXPECT_FLOAT_EQ(far->alpha, 0);
}

TEST_F(LobbyBgAnimatorTest, WithoutTriggerOnStartNothingMovesUntilSetup) {
  eng::CanvasGroup* glow = Radial("Glow");
  auto* animator = host.CreateObject("Background")->AddComponent<LobbyBgAnimator>();
  animator->TriggerOnStart = false;
  LobbyBgObject entry;
  entry.imageCanvas = glow;
  entry.loopCurve = eng::AnimationCurve::Linear(0, 1, 1, 0);
  LobbyBgObject gone;  // its image was never set: skipped, not a crash
  animator->AnimatedRadials = {entry, gone};
  host.Steps(8);
  EXPECT_FLOAT_EQ(glow->alpha, 0.7f) << "left as drawn";
  animator->Setup();
  host.Step();
  EXPECT_NEAR(glow->alpha, 0.875f, 1e-4);
}

TEST_F(LobbyBgAnimatorTest, AnImageStillJoinsThePulseWhenItsObjectWasSwitchedOffDuringItsDelay) {
  // As a screen is parked inactive while its scene loads, after its start.
  eng::CanvasGroup* glow = Radial("Glow");
  eng::GameObject* background = host.CreateObject("Background");
  auto* animator = background->AddComponent<LobbyBgAnimator>();
  LobbyBgObject entry;
  entry.imageCanvas = glow;
  entry.delay = 0.5f;
  entry.loopCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  animator->AnimatedRadials = {entry};
  host.Step();
  background->SetActive(false);
  host.Steps(8);
  background->SetActive(true);
  host.RunFor(1);
  EXPECT_TRUE(animator->AnimatedRadials[0].canAnimate);
  EXPECT_GT(glow->alpha, 0);
}

}  // namespace
