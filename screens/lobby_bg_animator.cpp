// The background pulse.
#include "screens/lobby_bg_animator.h"

#include <algorithm>

#include "engine/scene/time.h"

// Runs each image's fade as a loop: Setup hides the images, scales their timings and starts one
// wait per entry, and Update advances only entries whose wait has set canAnimate, writing the
// curve's value to the canvas group. Until Setup has run, mIsRunning keeps Update and OnEnable
// idle.
void LobbyBgAnimator::Setup() {
  for (size_t i = 0; i < AnimatedRadials.size(); ++i) {
    LobbyBgObject& entry = AnimatedRadials[i];
    if (entry.imageCanvas) entry.imageCanvas->alpha = 0;
    entry.duration *= AnimationTimeFactor;
    entry.delay *= DelayTimeFactor;
    StartRoutine(DelayAndStart(i));
  }
  mIsRunning = true;
}

eng::Routine LobbyBgAnimator::DelayAndStart(size_t index) {
  if (AnimatedRadials[index].delay > 0) co_await eng::WaitSeconds{AnimatedRadials[index].delay};
  if (index < AnimatedRadials.size()) AnimatedRadials[index].canAnimate = true;
}

void LobbyBgAnimator::OnEnable() {
  if (!mIsRunning) return;
  for (size_t i = 0; i < AnimatedRadials.size(); ++i) {
    if (!AnimatedRadials[i].canAnimate) StartRoutine(DelayAndStart(i));
  }
}

void LobbyBgAnimator::Update() {
  if (!mIsRunning) return;
  const float dt = static_cast<float>(eng::Time::deltaTime());
  for (LobbyBgObject& entry : AnimatedRadials) {
    if (!entry.canAnimate) continue;
    // A duration of 0 or less finishes the pass in one frame, with no division by zero.
    entry.timeElapsed = std::clamp(entry.timeElapsed + (entry.duration > 0 ? dt / entry.duration : 1.0f), 0.0f, 1.0f);
    if (entry.imageCanvas) entry.imageCanvas->alpha = entry.loopCurve.Evaluate(entry.timeElapsed);
    if (entry.timeElapsed >= 1) entry.timeElapsed = 0;
  }
}
