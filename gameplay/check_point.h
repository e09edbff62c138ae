// The multi-size checkpoint: one template with a small, medium and large
// form, spanning 1, 3 or 5 nodes by the record's size index.
#pragma once

#include <array>

#include "gameplay/check_point_behaviour.h"

// CheckPoint: a 1.5 s fade, then 5 s to touch it. It reports nothing to the
// screen and leaves no effect. A size index outside 0..2 uses the nearest form.
class CheckPoint : public CheckPointBehaviour {
 public:
  static constexpr float kSpawnDuration = 1.5f;

  std::array<eng::Ref<eng::GameObject>, 3> CheckPtObjects;
  std::array<eng::Ref<eng::GameObject>, 3> CheckPtHitBoxes;

  void Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) override;
  // The record as it is.
  std::shared_ptr<ItemData> GetConfig() override { return mItemConfig; }
  void AdjustSprites(const NodeSpawner& grid);
  int SizeIndex() const;

 protected:
  eng::GameObject* HitBox() const override { return CheckPtHitBoxes[SizeIndex()].get(); }
  float SpawnDuration() const override { return kSpawnDuration; }
};
