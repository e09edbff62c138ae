// A pop-up drawer: a panel that grows out of its anchor while a blocker
// behind it fades in, and shrinks back while the blocker fades out.
#pragma once

#include "engine/base/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

// Show, hide and toggle are bound to buttons. An animation reverses from
// wherever it stands, so showing during a shrink grows back from the
// current size. The panel's size follows MoveInCurve unclamped (a curve that
// overshoots makes the panel overshoot); the blocker's colour follows it
// clamped to 0..1. Main thread only.
class PopUpDrawer : public eng::Component {
 public:
  enum class DrawerState : int { Idle = 0, In = 1, Out = 2 };

  float AnimationDuration = 0.5f;
  eng::AnimationCurve MoveInCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  eng::Ref<eng::GameObject> DrawerTransform;
  eng::Ref<eng::GameObject> DrawerUI;
  // Growth over the closed size; after Init, the open size.
  eng::Vec2 TargetSize{0, 650};
  eng::Ref<eng::Image> BlockerImage;
  eng::Color OutColor{0, 0, 0, 0};
  eng::Color InColor{0, 0, 0, 0.6f};

  // Closes the drawer at once; runs when the drawer object is created.
  void Init();
  void ShowDrawer();
  void HideDrawer();
  void ToggleDrawer();

  DrawerState drawerState() const { return mDrawerState; }
  DrawerState animationState() const { return mAnimationState; }
  float animationT() const { return mAnimationT; }

 protected:
  void Awake() override { Init(); }
  void Update() override;

 private:
  void ApplyDrawerAnimation();

  eng::Vec2 mStartSize{0, 0};
  float mAnimationT = 0;
  DrawerState mAnimationState = DrawerState::Idle;
  DrawerState mDrawerState = DrawerState::Out;
};
