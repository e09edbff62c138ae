// The place-your-finger countdown, its fade and the refocus rule.
#include "gameplay/place_finger_now_handler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

// Runs a countdown as two clocks side by side: a routine that steps and punches the visible
// number, and mTimeLeft, which Update runs down and a return to the app shortens. Show resets both
// and subscribes to refocus; Hide ends the routine, unsubscribes and leaves Update to fade the
// overlay out. mIsCompleted is what stops the number loop and the clock.
void PlaceFingerNowHandler::Show(float seconds) {
  StopAllRoutines();
  eng::Log::Info("Showing TouchNowAnimation");
  mIsActive = true;
  if (FocusHandler.Subscribe) FocusHandler.Subscribe(this, [this](float away) { HandleAppRefoucsed(away); });
  mShowing = true;
  mIsCompleted = false;
  mRefocusedAfterTimer = false;
  mTimeLeft = std::max(0.0f, seconds);
  if (FocusHandler.SetActive) FocusHandler.SetActive(true);
  StartRoutine(NumberAnimation(seconds));
}

void PlaceFingerNowHandler::Hide() {
  if (FocusHandler.SetActive) FocusHandler.SetActive(false);
  mIsCompleted = true;
  StopAllRoutines();
  eng::Log::Info("Hiding TouchNowAnimation");
  if (FocusHandler.Unsubscribe) FocusHandler.Unsubscribe(this);
  mShowing = false;
}

void PlaceFingerNowHandler::HandleAppRefoucsed(float away) {
  if (!mIsActive) return;
  // Strictly below zero: with 4 s left, 4 s away leaves the flag alone and 5 s sets it. It has to
  // be tested before the clamp below hides the overrun.
  if (mTimeLeft - away < 0) mRefocusedAfterTimer = true;
  mTimeLeft = std::max(0.0, mTimeLeft - away);
}

// Show(3) steps through 3, 2, 1 and 0, about a second each. Below -1 or at it nothing is shown and
// the countdown completes at once.
eng::Routine PlaceFingerNowHandler::NumberAnimation(float seconds) {
  int n = static_cast<int>(std::trunc(seconds));
  while (n >= 0 && !mIsCompleted) {
    if (eng::TextLabel* label = NumberCountDown.get()) label->text = std::to_string(n);
    float t = 0;
    bool stopped = false;
    for (;;) {
      if (mIsCompleted) {
        stopped = true;
        break;
      }
      // Tested after the yield, so the frame with t at 1 is still shown before the number changes.
      if (t >= 1) break;
      t = std::min(1.0f, t + static_cast<float>(eng::Time::deltaTime()));
      if (eng::GameObject* number = NumberTransform.get()) {
        const float s = eng::LerpUnclamped(1.0f, kPunchScale, PunchAnimation.Evaluate(t));
        number->rectTransform().SetLocalScale(eng::Vec3(s, s, s));
      }
      co_await eng::NextFrame{};
    }
    if (stopped) break;
    --n;
  }
  mIsCompleted = true;
}

void PlaceFingerNowHandler::Update() {
  if (!mIsCompleted) mTimeLeft = std::max(0.0, mTimeLeft - eng::Time::deltaTime());
  if (!mIsActive) return;
  const float step = static_cast<float>(eng::Time::deltaTime()) * kFadePerSecond;
  mAlpha = mShowing ? std::min(1.0f, mAlpha + step) : std::max(0.0f, mAlpha - step);
  if (eng::CanvasGroup* group = TouchNowGroup.get(); group && group->alpha != mAlpha) group->alpha = mAlpha;
  // Once faded out, later frames leave the group alone until the next Show.
  if (!mShowing && mAlpha <= 0) mIsActive = false;
}
