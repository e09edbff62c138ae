// What every bomb does, whatever its size: fade in, warn the rows and columns
// it will strike while its label counts 5 to 0, fire its lasers along them,
// and cost a life to a finger on its body or a beam.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"
#include "gameplay/item_handler.h"

// The shared part of the bomb family (BombItem_3x3, BombItem_2x2, BombItem);
// each form says which body, beams and span are current. Timeline: fading
// 1.5 s (harmless), armed 5 s with warnings (body hits), laser 0.25 + 1 +
// 0.25 s (body and beams hit), then removed and destroyed. A clear may end
// it in any state; whatever it registered with the grid goes with it. Main
// thread only.
class BombBehaviour : public ItemHandler {
 public:
  static constexpr float SpawnDuration = 1.5f;
  static constexpr float CountDownDuration = 5.0f;
  static constexpr float LaserInDuration = 0.25f;
  static constexpr float LaserDelayDuration = 1.0f;
  static constexpr float LaserOutDuration = 0.25f;
  static constexpr float kLaserLength = 1000;

  eng::Ref<eng::CanvasGroup> CanvasUI;
  eng::AnimationCurve FadeCurve;
  eng::Ref<eng::TextLabel> CountDownLabel;
  eng::AnimationCurve LaserAnimationCurve;

  void UpdateItem(eng::GameObject* fingerHitBox) override;
  eng::Vec2 GetImageSize() const override;
  // The beam's size: the blend of start and end at LaserAnimationCurve(t).
  void FireLaser(eng::GameObject* beam, eng::Vec2 startSize, eng::Vec2 endSize, float t);
  eng::Routine SpawnAnimation();
  eng::Routine LifeAnimation();
  eng::Routine LaserAnimation();

  bool IsArmed() const { return mIsArmed; }
  bool IsLaserActive() const { return mIsLaserActive; }
  const std::vector<int>& warningNodes() const { return mWarningNodes; }

 protected:
  // The current body rectangle and beam list.
  virtual eng::GameObject* BodyHitBox() const = 0;
  virtual const std::vector<eng::Ref<eng::GameObject>>& Beams() const = 0;
  // The effect left where the bomb stood when it goes; nullptr for none.
  virtual const char* DeathEffect() const { return nullptr; }
  // Called when the fade-in ends, before the warnings go up: a form that has
  // not yet worked out its warned nodes does it here.
  virtual void PrepareWarningNodes() {}

  void ResetState();
  void OnDestroy() override;

  std::shared_ptr<ItemData> mConfig;
  eng::Ref<ItemSpawner> mSpawner;
  eng::Ref<::NodeSpawner> mNodeSpawner;
  std::vector<int> mWarningNodes;
  bool mIsArmed = false;
  bool mIsLaserActive = false;

 private:
  // Only what this bomb put on the grid is taken off it: a bomb cleared
  // during its fade-in must not take away another bomb's warnings.
  bool mWarningsAttached = false;
};
