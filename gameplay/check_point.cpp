// Set-up of both checkpoint forms.
#include "gameplay/check_point.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "gameplay/check_point_3x3.h"
#include "gameplay/node_spawner.h"

// Sets up the single-size and the multi-size checkpoint. BeginSetup comes first because it stores
// the record that SizeIndex reads, then the visual is shown and the hit rectangles are fitted if
// there is a grid. The life routine starts last, so it finds visuals and rectangles already
// prepared.
void CheckPoint_3x3::Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) {
  BeginSetup(std::move(config), spawner);
  if (eng::GameObject* visual = CheckPtObject.get()) visual->SetActive(true);
  if (grid) AdjustSprites(*grid);
  StartRoutine(LifeAnimation());
}

std::shared_ptr<ItemData> CheckPoint_3x3::GetConfig() {
  if (mItemConfig) {
    // These writes go into the shared record itself, so other holders of the same ItemData see
    // them too. Without a record the result is null.
    mItemConfig->size = 1;
    mItemConfig->spawn = SpawnAlignment::Odd;
  }
  return mItemConfig;
}

void CheckPoint_3x3::AdjustSprites(const NodeSpawner& grid) {
  if (eng::GameObject* box = CheckPtHitBox.get()) box->rectTransform().SetSizeDelta(grid.GetSpriteSize(GetItemSize()));
}

// A size of 7 gives 2, a size of -1 gives 0, and a missing record gives the middle form.
int CheckPoint::SizeIndex() const { return mItemConfig ? std::clamp(mItemConfig->size, 0, 2) : 1; }

void CheckPoint::Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) {
  BeginSetup(std::move(config), spawner);
  for (int i = 0; i < 3; ++i) {
    if (eng::GameObject* visual = CheckPtObjects[i].get()) visual->SetActive(i == SizeIndex());
  }
  if (grid) AdjustSprites(*grid);
  StartRoutine(LifeAnimation());
}

void CheckPoint::AdjustSprites(const NodeSpawner& grid) {
  constexpr std::array<int, 3> spans{1, 3, 5};
  for (int i = 0; i < 3; ++i) {
    if (eng::GameObject* box = CheckPtHitBoxes[i].get()) box->rectTransform().SetSizeDelta(grid.GetSpriteSize(spans[i]));
  }
}
