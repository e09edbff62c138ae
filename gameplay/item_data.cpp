// JSON form and names of the grid item record.
#include "gameplay/item_data.h"

namespace {

// Turns item records into JSON text and back, and gives enum values readable names. ToJson and
// FromJsonText share their keys, so a record can travel as text from the spawn clock to the
// spawner. Enums travel as plain numbers, and one without a member is kept as it is when read
// back.
constexpr const char* kItemTypeNames[] = {"CheckPt_3x3", "Bomb_2x2", "Bomb_3x3", "AdItem_3x3",
                                          "AdItem_2x2",  "Bomb",     "CheckPoint"};

}  // namespace

std::string ItemTypeName(ItemType type) {
  const int n = static_cast<int>(type);
  // The number is the index into the array, so the names must stay in the order of ItemType: 2
  // gives "Bomb_3x3", while 9 has no entry and comes back as "9".
  if (n >= 0 && n < static_cast<int>(std::size(kItemTypeNames))) return kItemTypeNames[n];
  return std::to_string(n);
}

std::string ItemAdTypeName(ItemAdType type) {
  switch (type) {
    case ItemAdType::None:
      return "None";
    case ItemAdType::Glimmerhold:
      return "Glimmerhold";
  }
  return std::to_string(static_cast<int>(type));
}

eng::Json ItemData::ToJson() const {
  eng::Json j = eng::Json::object();
  j["type"] = static_cast<int>(type);
  j["size"] = size;
  j["spawn"] = static_cast<int>(spawn);
  j["x"] = x;
  j["y"] = y;
  j["imageUrl"] = imageUrl;
  j["itemAdType"] = static_cast<int>(itemAdType);
  return j;
}

std::optional<ItemData> ItemData::FromJsonText(std::string_view text, std::string* error) {
  auto parsed = eng::json::TryParseObject(text, error);
  if (!parsed) return std::nullopt;
  ItemData data;
  bool ok = true;
  auto readInt = [&](const char* key, int fallback) {
    auto it = parsed->find(key);
    if (it == parsed->end()) return fallback;
    std::string why;
    auto v = eng::json::TryToInt(*it, &why);
    if (!v) {
      // Written only while ok is still true, so the caller gets the first bad key even though the
      // later ones are still read.
      if (ok && error) *error = std::string("\"") + key + "\": " + why;
      ok = false;
      return fallback;
    }
    return *v;
  };
  data.type = static_cast<ItemType>(readInt("type", static_cast<int>(data.type)));
  data.size = readInt("size", data.size);
  data.spawn = static_cast<SpawnAlignment>(readInt("spawn", static_cast<int>(data.spawn)));
  data.x = readInt("x", data.x);
  data.y = readInt("y", data.y);
  data.itemAdType = static_cast<ItemAdType>(readInt("itemAdType", static_cast<int>(data.itemAdType)));
  // A null here counts as a missing key and leaves the text empty.
  if (auto it = parsed->find("imageUrl"); it != parsed->end() && !it->is_null()) {
    if (!it->is_string()) {
      if (ok && error) *error = "\"imageUrl\": not a text";
      ok = false;
    } else {
      data.imageUrl = it->get<std::string>();
    }
  }
  if (!ok) return std::nullopt;
  return data;
}
