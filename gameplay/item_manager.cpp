// The spawn clock.
#include "gameplay/item_manager.h"

#include "engine/scene/time.h"

// Adds up each frame's share of a random interval and, when the sum passes 1, has an item chosen
// and hands it to the spawner as JSON text. Starting and stopping both reset the sum and the
// sponsor flag.
void ItemManager::StartSpawningItems() {
  mSpawnProgress = 0;
  mIsSpawning = true;
  mSpawnInterval = ItemSpawner::GetRandomSpawnTime();
  ItemSpawner::sAdItemActive = false;
}

void ItemManager::StopSpawningItems() {
  mIsSpawning = false;
  mSpawnProgress = 0;
  mSpawnInterval = ItemSpawner::GetRandomSpawnTime();
  ItemSpawner::sAdItemActive = false;
}

void ItemManager::ClearAllItems() {
  if (ItemSpawner* spawner = Spawner.get()) spawner->DestryoActiveItems();
}

void ItemManager::UpdateItemSpawn(double eventSeconds) {
  if (!mIsSpawning) return;
  mSpawnProgress += static_cast<float>(eng::Time::deltaTime()) / mSpawnInterval;
  if (!(mSpawnProgress > 1)) return;
  mSpawnProgress = 0;
  // Drawn before the item is chosen, so a turn that yields no item still waits a full new
  // interval.
  mSpawnInterval = ItemSpawner::GetRandomSpawnTime();
  auto item = ItemSpawner::GetRandomItem(eventSeconds, IsEventPage);
  if (!item) return;
  if (ItemSpawner* spawner = Spawner.get()) spawner->SpawnItem(item->ToJsonText());
}

void ItemManager::UpdateActiveItems(eng::GameObject* fingerHitBox) {
  if (ItemSpawner* spawner = Spawner.get()) spawner->UpdateItems(fingerHitBox);
}
