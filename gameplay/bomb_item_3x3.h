// The single-size bombs: the 3x3 bomb centred on a node, and the 2x2 bomb
// that sits between four nodes.
#pragma once

#include <vector>

#include "gameplay/bomb_behaviour.h"

// Bomb_3x3: spans 3 nodes; its life starts once the spawner has placed it,
// and its warned rows and columns are those of the placed cell.
class BombItem_3x3 : public BombBehaviour {
 public:
  static constexpr const char* kDeathEffect = "ParticleSystems/DeathAnimation_Bomb";

  eng::Ref<eng::GameObject> BombObject;
  eng::Ref<eng::GameObject> BombHitBox;
  std::vector<eng::Ref<eng::GameObject>> LaserHitBoxes;

  void Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) override;
  // Forces size 1, centred on a node.
  std::shared_ptr<ItemData> GetConfig() override;
  void ApplyFinalItemConfig(std::shared_ptr<ItemData> config) override;
  // Nodes spanned.
  virtual int GetItemSize() const { return 3; }
  void AdjustSprites(const NodeSpawner& grid);

 protected:
  eng::GameObject* BodyHitBox() const override { return BombHitBox.get(); }
  const std::vector<eng::Ref<eng::GameObject>>& Beams() const override { return LaserHitBoxes; }
  const char* DeathEffect() const override { return kDeathEffect; }
};

// Bomb_2x2: spans 2 nodes and sits between four nodes; it warns rows y-1 and
// y and columns x-1 and x of its placed cell.
class BombItem_2x2 : public BombItem_3x3 {
 public:
  // Forces size 1, between four nodes.
  std::shared_ptr<ItemData> GetConfig() override;
  int GetItemSize() const override { return 2; }
};
