// The drawer's grow and shrink.
#include "store/pop_up_drawer.h"

#include <algorithm>

#include "engine/scene/time.h"

// Grows and shrinks the drawer by moving one progress value between 0 and 1. Init records the
// closed size (current width, zero height) and turns TargetSize from a growth into an absolute
// size, so {0, 650} on a panel 400 wide becomes {400, 650}. Show and hide only set the direction;
// Update then moves the progress and applies size and colour until it reaches an end.
void PopUpDrawer::Init() {
  if (eng::GameObject* panel = DrawerTransform.get()) {
    mStartSize = {panel->rectTransform().sizeDelta().x, 0};
    panel->rectTransform().SetSizeDelta(mStartSize);
  }
  TargetSize = mStartSize + TargetSize;
  mAnimationT = 0;
  mAnimationState = DrawerState::Idle;
  if (eng::GameObject* ui = DrawerUI.get()) ui->SetActive(false);
  mDrawerState = DrawerState::Out;
}

void PopUpDrawer::ShowDrawer() {
  if (eng::GameObject* ui = DrawerUI.get()) ui->SetActive(true);
  mAnimationState = DrawerState::In;
  mDrawerState = DrawerState::In;
}

void PopUpDrawer::HideDrawer() {
  // The UI object stays active here, since Update must still play the shrink; it is switched off
  // once progress reaches 0.
  mAnimationState = DrawerState::Out;
  mDrawerState = DrawerState::Out;
}

void PopUpDrawer::ToggleDrawer() {
  // Tests the requested state, not the animation, so a toggle in mid-movement reverses it.
  if (mDrawerState == DrawerState::In) {
    HideDrawer();
  } else {
    ShowDrawer();
  }
}

void PopUpDrawer::Update() {
  // At 0.5 seconds, a frame of 0.05 adds 0.1. A duration of zero or less finishes in one update
  // instead of dividing by zero.
  const float step = AnimationDuration > 0 ? static_cast<float>(eng::Time::deltaTime()) / AnimationDuration : 1.0f;
  switch (mAnimationState) {
    case DrawerState::In:
      mAnimationT = std::min(1.0f, mAnimationT + step);
      ApplyDrawerAnimation();
      if (mAnimationT >= 1) mAnimationState = DrawerState::Idle;
      break;
    case DrawerState::Out:
      mAnimationT = std::max(0.0f, mAnimationT - step);
      ApplyDrawerAnimation();
      if (mAnimationT <= 0) {
        mAnimationState = DrawerState::Idle;
        if (eng::GameObject* ui = DrawerUI.get()) ui->SetActive(false);
      }
      break;
    case DrawerState::Idle:
      break;
  }
}

void PopUpDrawer::ApplyDrawerAnimation() {
  const float f = MoveInCurve.Evaluate(mAnimationT);
  if (eng::GameObject* panel = DrawerTransform.get()) {
    // A curve value of 1.1 turns a height of 650 into 715.
    panel->rectTransform().SetSizeDelta(mStartSize + (TargetSize - mStartSize) * f);
  }
  if (eng::Image* blocker = BlockerImage.get()) blocker->color = eng::Lerp(OutColor, InColor, std::clamp(f, 0.0f, 1.0f));
}
