// The lobby's pulsing background: each image fades along its own curve, after
// its own delay, over and over.
#pragma once

#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// One pulsing image. Plain data set by the scene builder.
struct LobbyBgObject {
  eng::Ref<eng::CanvasGroup> imageCanvas;
  float delay = 0;
  float duration = 1;
  eng::AnimationCurve loopCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float timeElapsed = 0;
  bool canAnimate = false;
};

// Main thread only. The factors are applied to the stored values by each
// Setup, so a second Setup applies them again.
class LobbyBgAnimator : public eng::Component {
 public:
  float AnimationTimeFactor = 1;
  float DelayTimeFactor = 1;
  bool TriggerOnStart = true;
  std::vector<LobbyBgObject> AnimatedRadials;

  void Setup();

 protected:
  void Start() override {
    if (TriggerOnStart) Setup();
  }
  void Update() override;
  // Waits cut short by the object being switched off (a screen is parked
  // inactive while it loads, which ends its routines) start again, so every
  // image still joins the pulse after its delay.
  void OnEnable() override;

 private:
  eng::Routine DelayAndStart(size_t index);
  bool mIsRunning = false;
};
