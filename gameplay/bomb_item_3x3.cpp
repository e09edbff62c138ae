// Set-up and placement of the single-size bombs.
#include "gameplay/bomb_item_3x3.h"

#include "engine/scene/game_object.h"
#include "gameplay/item_spawner.h"
#include "gameplay/node_spawner.h"

// Leaves the life routine unstarted: the bomb stays unarmed until ApplyFinalItemConfig delivers
// the placed record.
void BombItem_3x3::Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) {
  ResetState();
  mSpawner = spawner;
  mConfig = std::move(config);
  mNodeSpawner = grid;
  if (eng::GameObject* visual = BombObject.get()) visual->SetActive(true);
  if (eng::TextLabel* label = CountDownLabel.get()) label->text = std::to_string(static_cast<int>(CountDownDuration));
  if (grid) AdjustSprites(*grid);
}

// Writes into the shared record itself, so other holders see the forced values too. A null record
// is returned as null.
std::shared_ptr<ItemData> BombItem_3x3::GetConfig() {
  if (mConfig) {
    mConfig->size = 1;
    mConfig->spawn = SpawnAlignment::Odd;
  }
  return mConfig;
}

std::shared_ptr<ItemData> BombItem_2x2::GetConfig() {
  if (mConfig) {
    mConfig->size = 1;
    mConfig->spawn = SpawnAlignment::Even;
  }
  return mConfig;
}

// The warned nodes are worked out before the routine starts, since this form leaves
// PrepareWarningNodes empty. GetItemSize is virtual, so the 2x2 form asks for a span of 2 here.
void BombItem_3x3::ApplyFinalItemConfig(std::shared_ptr<ItemData> config) {
  mConfig = std::move(config);
  if (::NodeSpawner* grid = mNodeSpawner.get(); grid && mConfig) {
    mWarningNodes = grid->GetWarningNodes(mConfig->x, mConfig->y, GetItemSize());
  }
  StartRoutine(LifeAnimation());
}

// Sizes the body alone; the beams take their width from it later, through GetImageSize.
void BombItem_3x3::AdjustSprites(const NodeSpawner& grid) {
  if (eng::GameObject* body = BombHitBox.get()) body->rectTransform().SetSizeDelta(grid.GetSpriteSize(GetItemSize()));
}
