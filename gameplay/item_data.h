// The record that describes one grid item, with the enums its JSON form uses.
// The spawner makes one per spawn and hands the same record to the item.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/json.h"

// The numbers are those of the server's "item_list".
enum class ItemType { CheckPt_3x3 = 0, Bomb_2x2 = 1, Bomb_3x3 = 2, AdItem_3x3 = 3, AdItem_2x2 = 4, Bomb = 5, CheckPoint = 6 };
// Odd: centred on node (x, y). Even: centred between nodes (x-1, y-1) and (x, y).
enum class SpawnAlignment { Odd = 0, Even = 1 };
enum class ItemAdType { None = -1, Glimmerhold = 0 };
// The size index of the multi-size bomb and checkpoint (spans of 1, 3, 5 nodes).
enum class BombSize { Small = 0, Medium = 1, Large = 2 };

// Member names as the log lines write them ("Bomb_3x3"); the number itself for
// a value with no member.
std::string ItemTypeName(ItemType type);
std::string ItemAdTypeName(ItemAdType type);

struct ItemData {
  ItemType type = ItemType::Bomb;
  int size = 1;
  SpawnAlignment spawn = SpawnAlignment::Odd;
  int x = 0;
  int y = 0;
  std::string imageUrl;
  ItemAdType itemAdType = ItemAdType::None;

  // {"type", "size", "spawn", "x", "y", "imageUrl", "itemAdType"} in that
  // order, enums as numbers.
  eng::Json ToJson() const;
  std::string ToJsonText() const { return eng::json::Dump(ToJson()); }
  // Reads an object with any of those keys (others ignored); a missing key
  // keeps its default. nullopt, with the reason in `error`, for text that is
  // not a JSON object or a key whose value is not a whole number (a string
  // for "imageUrl").
  static std::optional<ItemData> FromJsonText(std::string_view text, std::string* error = nullptr);
};
