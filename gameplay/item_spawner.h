// Chooses, creates, places, updates and removes the grid items of a gameplay
// screen, and is the items' one route to the rest of the game: lives,
// collected special items and touched sponsor items.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "core/data/item_spawn_settings.h"
#include "engine/scene/routine.h"
#include "gameplay/item_data.h"
#include "gameplay/item_handler.h"

class FingerTracker;
class LifeHandler;
class NodeSpawner;

// A component of each gameplay screen. Items live under ItemParent and in the
// spawner's list (spawn order) until their own routine ends them or the
// spawner clears them. Main thread only.
class ItemSpawner : public eng::Component {
 public:
  static constexpr float kDefaultMinSpawnDuration = 3.0f;
  static constexpr float kDefaultMaxSpawnDuration = 10.0f;
  // Event seconds after which a battle offers only sponsor items.
  static constexpr double kAdItemSpawnTime = 110.0;

  // The gaps between spawns: the values the player-data store writes from
  // the server's "item_spawn_min" and "item_spawn_max".
  static inline float& MIN_SPAWN_DURATION = ItemSpawnSettings::MIN_SPAWN_DURATION;
  static inline float& MAX_SPAWN_DURATION = ItemSpawnSettings::MAX_SPAWN_DURATION;
  // A sponsor item is on the grid (one flag for the whole app).
  static inline bool sAdItemActive = false;
  // Item type to template path, all seven types.
  static const std::map<ItemType, std::string>& sItemResourcePaths();

  eng::Ref<eng::GameObject> ItemParent;
  eng::Ref<::LifeHandler> LifeManager;
  eng::Ref<::NodeSpawner> NodeSpawner;
  // The screen; it must implement GameplayItemEvents. May be left empty.
  eng::Ref<eng::Component> GameplayHandler;
  // Scene fields nothing reads.
  eng::Ref<FingerTracker> FingerInput;
  bool isDebugging = false;
  ItemData debugData;

  // The spawn range in use: the two durations, a value of 0 or less replaced
  // by its default and a minimum above the maximum swapped.
  static std::pair<float, float> GetSpawnRange();
  // Uniform in the spawn range, both ends included; logs the range.
  static float GetRandomSpawnTime();
  // A new record: main-event rule (the server's item list) or battle rule.
  // nullopt, with one warning, when the main event's list is empty.
  static std::optional<ItemData> GetRandomItem(double eventSeconds, bool isEventPage);
  static void SetRandomSpawnTime(float min, float max) {
    MIN_SPAWN_DURATION = min;
    MAX_SPAWN_DURATION = max;
  }
  static void SetAdItemState(bool active) { sAdItemActive = active; }

  // Parses a record and spawns it; a text that is no record logs an error.
  void SpawnItem(const std::string& json);
  // Creates, places and registers one item; returns it (nullptr when nothing
  // was spawned).
  ItemHandler* SpawnItem(ItemData config);
  eng::Vec2 getSpawnPos(ItemData& config);
  eng::Vec2 getSpawnPosEven(ItemData& config, eng::Vec2 nodeDistance);
  static int GetAdjustedSpawnPoint(int value, int min, int max);
  // Calls UpdateItem on every item, re-reading the list before each step, so
  // a hit that clears every item ends the walk.
  void UpdateItems(eng::GameObject* fingerHitBox);
  void DestryoActiveItems();
  void RemoveActiveItem(ItemHandler* item);
  void HitPlayer(const std::string& source);
  void OnSpecialItemCollected(ItemType type);
  void TouchedAdItem(ItemAdType adType);
  const std::vector<eng::Ref<ItemHandler>>& ActiveItems() const { return mActiveItems; }

 private:
  // Clamps the record's cell into the grid and writes it back; the node's
  // position, or nullopt (logged) when the grid has no such node.
  std::optional<eng::Vec2> ClampedNodePosition(ItemData& config);
  eng::Routine InformBackend(ItemAdType adType);

  std::vector<eng::Ref<ItemHandler>> mActiveItems;
};
