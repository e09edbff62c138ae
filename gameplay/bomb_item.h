// The multi-size bomb: one template with a small, medium and large form,
// spanning 1, 3 or 5 nodes by the record's size index.
#pragma once

#include <array>
#include <vector>

#include "gameplay/bomb_behaviour.h"

// Bomb: its life starts at set-up; its warned nodes come from the placed
// cell. A size index outside 0..2 is treated as the nearest form. Leaves no
// effect behind.
class BombItem : public BombBehaviour {
 public:
  std::array<eng::Ref<eng::GameObject>, 3> BombObjects;
  std::array<eng::Ref<eng::GameObject>, 3> BombHitBoxes;
  std::vector<eng::Ref<eng::GameObject>> LaserHitBoxes_Small;
  std::vector<eng::Ref<eng::GameObject>> LaserHitBoxes_Medium;
  std::vector<eng::Ref<eng::GameObject>> LaserHitBoxes_Large;

  void Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) override;
  // The record as it is.
  std::shared_ptr<ItemData> GetConfig() override { return mConfig; }
  // The form in use, 0..2.
  int SizeIndex() const;
  int Span() const { return mBombSpans[SizeIndex()]; }

 protected:
  eng::GameObject* BodyHitBox() const override { return BombHitBoxes[SizeIndex()].get(); }
  const std::vector<eng::Ref<eng::GameObject>>& Beams() const override { return mLaserHitBoxSets[SizeIndex()]; }
  void PrepareWarningNodes() override;

 private:
  std::array<std::vector<eng::Ref<eng::GameObject>>, 3> mLaserHitBoxSets;
  static constexpr std::array<int, 3> mBombSpans{1, 3, 5};
};
