// A sponsor pick-up: a grid item showing the sponsor's picture, downloaded
// from its address, that the player may touch within 5 seconds. A touch tells
// the gameplay screen (the battle pays bonus cookies for the 2x2 form);
// leaving it alone costs nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"
#include "engine/render/texture.h"
#include "gameplay/item_handler.h"

// AdItem_3x3: centred on a node, spanning 3. While any sponsor item is on the
// grid the spawner's sAdItemActive is set. The picture download may end at
// any point of the item's life, or never; the life does not wait for it.
// Main thread only.
class AdItem : public ItemHandler {
 public:
  static constexpr float SpawnDuration = 0.75f;
  static constexpr float CountDownDuration = 5.0f;
  static constexpr const char* kDeathEffect = "ParticleSystems/DeathAnimation_Cookie";

  // Scene fields.
  eng::Ref<eng::CanvasGroup> CanvasUI;
  eng::AnimationCurve FadeCurve;
  eng::Ref<eng::TextLabel> CountDownLabel;
  eng::Ref<eng::GameObject> ItemObject;
  eng::Ref<eng::GameObject> ItemHitBox;
  eng::Ref<eng::Image> ItemImage;
  std::shared_ptr<ItemData> ItemConfig;

  void Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) override;
  // A touch counts while collectable, and only once.
  void UpdateItem(eng::GameObject* fingerHitBox) override;
  eng::Vec2 GetImageSize() const override;
  // Forces the sponsor Glimmerhold, size 1, centred on a node.
  std::shared_ptr<ItemData> GetConfig() override;
  // The number of nodes the item spans.
  virtual int GetItemSize() const { return 3; }
  void AdjustSprites(const NodeSpawner& grid);

  eng::Routine LoadImage();
  eng::Routine SpawnAnimation();
  eng::Routine LifeAnimation();

  bool IsCollectable() const { return mIsCollectable; }
  bool IsCollected() const { return mIsCollected; }

 protected:
  void OnDestroy() override;

 private:
  void OnImageLoaded(const eng::SharedTexture& texture, const std::string& error);

  eng::Ref<ItemSpawner> mSpawner;
  bool mIsCollectable = false;
  bool mIsCollected = false;
};
