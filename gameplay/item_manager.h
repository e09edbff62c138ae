// The spawn clock of a gameplay screen: a random gap between items, paced by
// frame time, and the screen's single entry to its item spawner.
#pragma once

#include "engine/scene/component.h"
#include "gameplay/item_spawner.h"

// A component of each gameplay screen. The screen calls StartSpawningItems
// when play starts, UpdateItemSpawn then UpdateActiveItems every frame of
// play, ClearAllItems after a lost life, and StopSpawningItems then
// ClearAllItems at game over. Main thread only.
class ItemManager : public eng::Component {
 public:
  eng::Ref<ItemSpawner> Spawner;
  // True: items from the server's list (main event); false: the battle rule.
  bool IsEventPage = true;

  void StartSpawningItems();
  void StopSpawningItems();
  void ClearAllItems();
  // Spawns one item each time the progress passes 1 (exactly 1 does not);
  // any overshoot is dropped.
  void UpdateItemSpawn(double eventSeconds);
  void UpdateActiveItems(eng::GameObject* fingerHitBox);

  float spawnProgress() const { return mSpawnProgress; }
  float spawnInterval() const { return mSpawnInterval; }
  bool isSpawning() const { return mIsSpawning; }

 private:
  float mSpawnProgress = 0;
  float mSpawnInterval = ItemSpawner::GetSpawnRange().second;
  bool mIsSpawning = false;
};
