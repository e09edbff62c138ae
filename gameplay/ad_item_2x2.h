// The small sponsor pick-up, the one battles spawn: between four nodes,
// spanning 2, and worth bonus cookies in a battle.
#pragma once

#include "gameplay/ad_item.h"

// AdItem_2x2: reports the record's own sponsor (None from the spawner).
class AdItem_2x2 : public AdItem {
 public:
  // Forces size 1, centred between nodes; the sponsor stays as it is.
  std::shared_ptr<ItemData> GetConfig() override;
  int GetItemSize() const override { return 2; }
};
