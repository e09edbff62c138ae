// Set-up of the multi-size bomb.
#include "gameplay/bomb_item.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "gameplay/item_spawner.h"
#include "gameplay/node_spawner.h"

// Picks the index for every per-form array: size 7 gives 2 (span 5), size -1 gives 0 (span 1), and
// a missing record gives 1 (span 3).
int BombItem::SizeIndex() const { return mConfig ? std::clamp(mConfig->size, 0, 2) : 1; }

// mConfig must be stored before anything asks for SizeIndex, and the routine starts last because
// it relies on the references and beam sets filled here.
void BombItem::Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) {
  ResetState();
  mSpawner = spawner;
  mConfig = std::move(config);
  mNodeSpawner = grid;
  if (mConfig && (mConfig->size < 0 || mConfig->size > 2)) {
    eng::Log::Warning("[BombItem] size " + std::to_string(mConfig->size) + " has no form; using " +
                      std::to_string(SizeIndex()));
  }
  for (int i = 0; i < 3; ++i) {
    if (eng::GameObject* visual = BombObjects[i].get()) visual->SetActive(i == SizeIndex());
  }
  if (eng::TextLabel* label = CountDownLabel.get()) label->text = std::to_string(static_cast<int>(CountDownDuration));
  // These are copies, made so that Beams can pick a list by index; later changes to the three
  // source lists do not reach them.
  mLaserHitBoxSets = {LaserHitBoxes_Small, LaserHitBoxes_Medium, LaserHitBoxes_Large};
  if (grid) {
    for (int i = 0; i < 3; ++i) {
      if (eng::GameObject* body = BombHitBoxes[i].get()) body->rectTransform().SetSizeDelta(grid->GetSpriteSize(mBombSpans[i]));
    }
  }
  StartRoutine(LifeAnimation());
}

void BombItem::PrepareWarningNodes() {
  // By the end of the fade the spawner has written the placed cell into the record.
  ::NodeSpawner* grid = mNodeSpawner.get();
  if (grid && mConfig) mWarningNodes = grid->GetWarningNodes(mConfig->x, mConfig->y, Span());
}
