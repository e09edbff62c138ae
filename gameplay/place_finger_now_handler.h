// The overlay that tells the player to put a finger on the screen before play
// begins, with a big number counting down second by second, and that notices
// a return to the app after the countdown's time ran out.
#pragma once

#include <functional>

#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"

// The app-focus tracker as the countdown uses it: switched on while the
// countdown shows, with one refocus handler (seconds away) subscribed per
// show. The game screen binds these to the app core's focus tracker
// (OSFocusHandler: SetActive, Subscribe, Unsubscribe); unset members do
// nothing.
struct FocusLink {
  std::function<void(bool active)> SetActive;
  std::function<void(const eng::Object* owner, std::function<void(float)> onRefocused)> Subscribe;
  std::function<void(const eng::Object* owner)> Unsubscribe;
};

// A component of the game screen's overlay. Visible at creation (alpha 1).
// Main thread only.
//
// The countdown keeps its own clock of the time left (the role of the label
// timer): Show starts it at the countdown's length, frames run it down, and a
// return to the app takes the seconds away off it. Only when the time away
// reaches past the end of the countdown is RefocusedAfterTimer set; Show
// clears it, so a countdown after a continue starts clean.
class PlaceFingerNowHandler : public eng::Component {
 public:
  static constexpr float kFadePerSecond = 4;  // 0.25 s fades
  static constexpr float kPunchScale = 1.2f;

  eng::Ref<eng::CanvasGroup> TouchNowGroup;
  FocusLink FocusHandler;
  eng::AnimationCurve PunchAnimation;
  eng::Ref<eng::TextLabel> NumberCountDown;
  eng::Ref<eng::GameObject> NumberTransform;

  // Starts a countdown from `seconds` (whole seconds shown, down to 0).
  void Show(float seconds);
  // Ends the countdown at once and fades the overlay out.
  void Hide();
  bool IsCompleted() const { return mIsCompleted; }
  bool RefocusedAfterTimer() const { return mRefocusedAfterTimer; }
  // The focus tracker's callback: the app came back after `away` seconds.
  void HandleAppRefoucsed(float away);
  eng::Routine NumberAnimation(float seconds);

  // Seconds left on the countdown's clock.
  double GetTimeLeft() const { return mTimeLeft; }
  float alpha() const { return mAlpha; }
  bool isShowing() const { return mShowing; }

 protected:
  void Update() override;

 private:
  bool mIsActive = true;
  bool mShowing = true;
  float mAlpha = 1;
  bool mRefocusedAfterTimer = false;
  bool mIsCompleted = false;
  double mTimeLeft = 0;
};
