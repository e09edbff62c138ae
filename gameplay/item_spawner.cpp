// Item choice, creation, placement, the per-frame walk and the item reports.
#include "gameplay/item_spawner.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/scene/resources.h"
#include "gameplay/gameplay_links.h"
#include "gameplay/life_handler.h"
#include "gameplay/node_spawner.h"

// Chooses, creates, places and updates the items on the grid. The spawn clock asks the static
// functions for an interval and a record, then passes the record to SpawnItem as text. SpawnItem
// finds the template by type, sets up its handler, clamps the cell and adds the item to
// mActiveItems, the list that UpdateItems walks. Hits and collected items are passed on to the
// life handler and the gameplay screen, if they are still there.
const std::map<ItemType, std::string>& ItemSpawner::sItemResourcePaths() {
  static const std::map<ItemType, std::string> paths = {
      {ItemType::CheckPt_3x3, "Gameplay/Items/CheckPtItem_3x3"}, {ItemType::Bomb_2x2, "Gameplay/Items/BombItem_2x2"},
      {ItemType::Bomb_3x3, "Gameplay/Items/BombItem_3x3"},       {ItemType::AdItem_3x3, "Gameplay/Items/AdItem_3x3"},
      {ItemType::AdItem_2x2, "Gameplay/Items/AdItem_2x2"},       {ItemType::Bomb, "Gameplay/Items/BombItemPrefab"},
      {ItemType::CheckPoint, "Gameplay/Items/CheckPtItemPrefab"},
  };
  return paths;
}

std::pair<float, float> ItemSpawner::GetSpawnRange() {
  float lo = MIN_SPAWN_DURATION;
  float hi = MAX_SPAWN_DURATION;
  // The server's numbers: a gap of 0 would spawn every frame.
  if (!(lo > 0)) lo = kDefaultMinSpawnDuration;
  // Written as a negated test so that NaN, which fails every comparison, also falls back to the
  // default.
  if (!(hi > 0)) hi = kDefaultMaxSpawnDuration;
  // Comes after the defaults, since a default put in for one bound may lie on the wrong side of
  // the other. Bounds of 6 and 2 become 2 and 6.
  if (lo > hi) std::swap(lo, hi);
  return {lo, hi};
}

float ItemSpawner::GetRandomSpawnTime() {
  const auto [lo, hi] = GetSpawnRange();
  // Usable bounds come back unchanged, so a difference means that one was replaced or the two were
  // swapped.
  if (lo != MIN_SPAWN_DURATION || hi != MAX_SPAWN_DURATION) {
    eng::Log::Warning("[ItemSpawner] unusable spawn range [" + eng::FormatInvariant(MIN_SPAWN_DURATION) + ", " +
                      eng::FormatInvariant(MAX_SPAWN_DURATION) + "], using [" + eng::FormatInvariant(lo) + ", " +
                      eng::FormatInvariant(hi) + "]");
  }
  eng::Log::Info("spawn range [" + eng::FormatInvariant(lo) + ", " + eng::FormatInvariant(hi) + "]");
  return eng::Random::Range(lo, hi);
}

std::optional<ItemData> ItemSpawner::GetRandomItem(double eventSeconds, bool isEventPage) {
  ItemType type = ItemType::CheckPt_3x3;
  if (isEventPage) {
    const std::vector<int> list = GameplayLinks::ItemList();
    if (list.empty()) {
      eng::Log::Warning("[ItemSpawner] The server's item list is empty; no item spawned");
      return std::nullopt;
    }
    // The upper bound is exclusive, so the index stays inside the list. A type listed twice is
    // twice as likely, and a number with no template path is dropped later by SpawnItem.
    type = static_cast<ItemType>(list[eng::Random::Range(0, static_cast<int>(list.size()))]);
  } else {
    const bool adsAllowed = GameplayLinks::AdItemsAllowed();
    if (adsAllowed && !sAdItemActive) {
      // From this time on the pick is a sponsor item every time, until one is active or they are
      // no longer allowed.
      if (eventSeconds >= kAdItemSpawnTime) {
        eng::Random::Range(0, 1);
        type = ItemType::AdItem_2x2;
      } else {
        // Six checkpoints and one sponsor item.
        type = eng::Random::Range(0, 7) == 6 ? ItemType::AdItem_2x2 : ItemType::CheckPt_3x3;
      }
    } else {
      eng::Random::Range(0, 1);
    }
  }
  const auto size = ::NodeSpawner::GetGridSize();
  ItemData data;
  data.type = type;
  data.size = 1;
  // Any cell of the grid may come up here, the rim included; SpawnItem moves it inwards once the
  // item's real size is known.
  data.x = eng::Random::Range(0, size[0]);
  data.y = eng::Random::Range(0, size[1]);
  return data;
}

void ItemSpawner::SpawnItem(const std::string& json) {
  std::string error;
  auto data = ItemData::FromJsonText(json, &error);
  if (!data) {
    eng::Log::Error("[ItemSpawner] Not an item record (" + error + "): " + json);
    return;
  }
  SpawnItem(*data);
}

ItemHandler* ItemSpawner::SpawnItem(ItemData config) {
  const auto& paths = sItemResourcePaths();
  auto path = paths.find(config.type);
  if (path == paths.end()) return nullptr;
  // Shared with the item, so the cell written during placement is also seen by the item.
  auto record = std::make_shared<ItemData>(std::move(config));
  eng::Log::Info("[ItemSpawner] spawning new item with config: " + record->ToJsonText());
  if (!eng::Resources::HasPrefab(path->second)) {
    eng::Log::Error("[ItemSpawner] No template for " + ItemTypeName(record->type) + " at " + path->second);
    return nullptr;
  }
  eng::GameObject* object = eng::Resources::Instantiate(path->second, ItemParent.get());
  if (!object) return nullptr;
  object->SetName(ItemTypeName(record->type) + "_" + std::to_string(paths.size()));
  ItemHandler* item = object->GetComponent<ItemHandler>();
  if (!item) {
    eng::Log::Error("[ItemSpawner] The template at " + path->second + " has no item component");
    eng::Destroy(object);
    return nullptr;
  }
  item->Setup(record, this, NodeSpawner.get());
  // Taken back before placement because the item's class may fix the size and alignment, and both
  // decide where it goes.
  record = item->GetConfig();
  if (!record) {
    eng::Log::Error("[ItemSpawner] The item lost its record: " + object->name());
    eng::Destroy(object);
    return nullptr;
  }
  const eng::Vec2 position = record->spawn == SpawnAlignment::Even
                                 ? getSpawnPosEven(*record, NodeSpawner ? NodeSpawner->GetDistanceBetweenNodes()
                                                                        : eng::Vec2{})
                                 : getSpawnPos(*record);
  object->rectTransform().SetLocalPosition(eng::Vec3(position, 0));
  // Must follow the placement, which writes the clamped cell into the record.
  item->ApplyFinalItemConfig(record);
  object->SetActive(true);
  // Listed only once it is set up and placed, so the early returns above leave no entry behind.
  mActiveItems.emplace_back(item);
  return item;
}

int ItemSpawner::GetAdjustedSpawnPoint(int value, int min, int max) {
  if (value > min && value < max) return value;
  if (value <= min) return min;
  return max;
}

std::optional<eng::Vec2> ItemSpawner::ClampedNodePosition(ItemData& config) {
  const int s = config.size;
  const auto grid = ::NodeSpawner::GetGridSize();
  // Keeps `s` nodes free on either side. With size 1 on a grid 10 wide, 0 becomes 1 and 9 becomes
  // 8. The result goes into the caller's record, not into a copy.
  config.x = config.x <= s ? s : std::min(config.x, grid[0] - s - 1);
  config.y = config.y <= s ? s : std::min(config.y, grid[1] - s - 1);
  std::optional<std::array<float, 2>> node;
  if (NodeSpawner) node = NodeSpawner->GetNodePosition(config.x, config.y);
  if (!node) {
    eng::Log::Error("Position was out of grid size: " + config.ToJsonText());
    return std::nullopt;
  }
  return eng::Vec2{(*node)[0], (*node)[1]};
}

namespace {
std::string PositionLog(const char* what, const ItemData& c, eng::Vec2 p) {
  return std::string(what) + "[" + std::to_string(c.x) + "][" + std::to_string(c.y) + "] at pos: v(" +
         eng::FormatInvariant(p.x) + ", " + eng::FormatInvariant(p.y) + ")";
}
}  // namespace

eng::Vec2 ItemSpawner::getSpawnPos(ItemData& config) {
  auto p = ClampedNodePosition(config);
  // Without a node the item goes to its parent's local origin; the spawn is not cancelled.
  if (!p) return {};
  eng::Log::Info(PositionLog("Got Spawn index", config, *p));
  return *p;
}

eng::Vec2 ItemSpawner::getSpawnPosEven(ItemData& config, eng::Vec2 nodeDistance) {
  auto p = ClampedNodePosition(config);
  if (!p) return {};
  // Half a step back from node (x, y) is the midpoint between it and (x-1, y-1). With nodes 120
  // apart, a node at (240, 240) gives (180, 180).
  const eng::Vec2 shifted = *p - nodeDistance / 2;
  eng::Log::Info(PositionLog("Got Even Spawn index", config, shifted));
  return shifted;
}

void ItemSpawner::UpdateItems(eng::GameObject* fingerHitBox) {
  // Goes by index and reads the size again each turn, because an item's update may change the list
  // and would invalidate an iterator.
  for (size_t i = 0; i < mActiveItems.size(); ++i) {
    if (ItemHandler* item = mActiveItems[i].get()) item->UpdateItem(fingerHitBox);
  }
}

void ItemSpawner::DestryoActiveItems() {
  for (const auto& item : mActiveItems) {
    // The handler is only a component, so its whole game object is destroyed; items already gone
    // are passed over.
    if (ItemHandler* live = item.get()) eng::Destroy(&live->gameObject());
  }
  mActiveItems = std::vector<eng::Ref<ItemHandler>>();
}

// Drops only the list entry and leaves the object alive. An item that is not listed changes
// nothing.
void ItemSpawner::RemoveActiveItem(ItemHandler* item) {
  auto it = std::find_if(mActiveItems.begin(), mActiveItems.end(),
                         [item](const eng::Ref<ItemHandler>& r) { return r.get() == item; });
  if (it != mActiveItems.end()) mActiveItems.erase(it);
}

void ItemSpawner::HitPlayer(const std::string& source) {
  eng::Log::Info(source + " hit player");
  if (::LifeHandler* lives = LifeManager.get()) lives->LostLife();
}

void ItemSpawner::OnSpecialItemCollected(ItemType type) {
  // The screen is reached through the events interface. If it has gone or does not implement that,
  // the cast gives null and the report is dropped.
  if (auto* screen = dynamic_cast<GameplayItemEvents*>(GameplayHandler.get())) screen->OnSpecialItemCollected(type);
}

void ItemSpawner::TouchedAdItem(ItemAdType adType) { StartRoutine(InformBackend(adType)); }

eng::Routine ItemSpawner::InformBackend(ItemAdType adType) {
  co_await eng::NextFrame{};
  eng::Log::Info("Inform backend we touched an ad: " + ItemAdTypeName(adType));
}
