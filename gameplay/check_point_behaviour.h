// What every checkpoint does: fade in, then count 5 to 0 while the player
// may touch it; touched in time it simply goes, left alone it costs a life.
#pragma once

#include <memory>

#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"
#include "gameplay/item_handler.h"

// The shared part of CheckPoint_3x3 and CheckPoint; each form says which hit
// rectangle is current, how long its fade lasts and whether it reports the
// touch. A clear by the spawner ends it in any state without penalty. Main
// thread only.
class CheckPointBehaviour : public ItemHandler {
 public:
  static constexpr float CountDownDuration = 5.0f;

  eng::Ref<eng::CanvasGroup> CanvasUI;
  eng::AnimationCurve FadeCurve;
  eng::Ref<eng::TextLabel> CountDownLabel;

  // A touch counts while collectable, and only once.
  void UpdateItem(eng::GameObject* fingerHitBox) override;
  eng::Vec2 GetImageSize() const override;
  eng::Routine SpawnAnimation();
  eng::Routine LifeAnimation();

  bool CanCollect() const { return mCanCollect; }
  bool WasCollected() const { return mWasCollected; }

 protected:
  virtual eng::GameObject* HitBox() const = 0;
  virtual float SpawnDuration() const = 0;
  virtual bool ReportsCollection() const { return false; }
  virtual const char* DeathEffect() const { return nullptr; }

  // Clears the flags, keeps spawner and record, sets the label to "5".
  void BeginSetup(std::shared_ptr<ItemData> config, ItemSpawner* spawner);
  void OnDestroy() override;

  eng::Ref<ItemSpawner> mSpawner;
  std::shared_ptr<ItemData> mItemConfig;
  bool mCanCollect = false;
  bool mWasCollected = false;
};
