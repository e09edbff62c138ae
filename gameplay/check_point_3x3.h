// The single-size checkpoint, the kind the battle screen and the default
// main-event list use: it spans 3 nodes and reports its touch to the screen.
#pragma once

#include "gameplay/check_point_behaviour.h"

// CheckPt_3x3: a 0.75 s fade, then 5 s to touch it.
class CheckPoint_3x3 : public CheckPointBehaviour {
 public:
  static constexpr float kSpawnDuration = 0.75f;
  static constexpr const char* kDeathEffect = "ParticleSystems/DeathAnimation_CheckPt";

  eng::Ref<eng::GameObject> CheckPtObject;
  eng::Ref<eng::GameObject> CheckPtHitBox;

  void Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) override;
  // Forces size 1, centred on a node.
  std::shared_ptr<ItemData> GetConfig() override;
  virtual int GetItemSize() const { return 3; }
  void AdjustSprites(const NodeSpawner& grid);

 protected:
  eng::GameObject* HitBox() const override { return CheckPtHitBox.get(); }
  float SpawnDuration() const override { return kSpawnDuration; }
  bool ReportsCollection() const override { return true; }
  const char* DeathEffect() const override { return kDeathEffect; }
};
