// The sponsor pick-ups' picture, fade-in, countdown, touch and removal.
#include "gameplay/ad_item.h"

#include <algorithm>

#include "core/data/player_data_manager.h"
#include "core/ui/util.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/render/sprite.h"
#include "engine/scene/time.h"
#include "engine/net/web.h"
#include "gameplay/ad_item_2x2.h"
#include "gameplay/item_spawner.h"
#include "gameplay/node_spawner.h"

namespace {
float Dt() { return static_cast<float>(eng::Time::deltaTime()); }
}  // namespace

void AdItem::Setup(std::shared_ptr<ItemData> config, ItemSpawner* spawner, NodeSpawner* grid) {
  // OnDestroy lowers this flag again, so it covers the whole life of the item, including the
  // fade-in before it can be touched.
  ItemSpawner::SetAdItemState(true);
  mIsCollectable = false;
  mIsCollected = false;
  ItemConfig = std::move(config);
  mSpawner = spawner;
  const std::string& serverPicture = PlayerDataManager::AdConfig.AdItemImageUrl;
  // The address is written into the shared record, so every holder of that record sees it. It has
  // to be in place before LoadImage() starts, which reads the address from there.
  if (ItemConfig && !serverPicture.empty()) ItemConfig->imageUrl = serverPicture;
  if (eng::TextLabel* label = CountDownLabel.get()) label->text = std::to_string(static_cast<int>(CountDownDuration));
  if (eng::GameObject* visual = ItemObject.get()) visual->SetActive(true);
  if (grid) AdjustSprites(*grid);
  StartRoutine(LoadImage());
  StartRoutine(LifeAnimation());
}

std::shared_ptr<ItemData> AdItem::GetConfig() {
  if (ItemConfig) {
    // The values go into the shared record itself, not into a copy. Without a record the caller
    // gets null.
    ItemConfig->itemAdType = ItemAdType::Glimmerhold;
    ItemConfig->size = 1;
    ItemConfig->spawn = SpawnAlignment::Odd;
  }
  return ItemConfig;
}

std::shared_ptr<ItemData> AdItem_2x2::GetConfig() {
  if (ItemConfig) {
    // The record's size stays 1 although GetItemSize() gives 2: the span used for the hit box is a
    // separate number.
    ItemConfig->size = 1;
    ItemConfig->spawn = SpawnAlignment::Even;
  }
  return ItemConfig;
}

eng::Vec2 AdItem::GetImageSize() const {
  const eng::GameObject* box = ItemHitBox.get();
  return box ? box->rectTransform().rect().size() : eng::Vec2{};
}

void AdItem::AdjustSprites(const NodeSpawner& grid) {
  // GetItemSize() is virtual, so this one method fits both forms: the hit box gets
  // GetSpriteSize(3) here and GetSpriteSize(2) for AdItem_2x2.
  if (eng::GameObject* box = ItemHitBox.get()) box->rectTransform().SetSizeDelta(grid.GetSpriteSize(GetItemSize()));
}

eng::Routine AdItem::LoadImage() {
  const std::string url = ItemConfig ? ItemConfig->imageUrl : std::string();
  // Without an address the template's own picture stays.
  if (url.empty()) co_return;
  // Hidden so that the template's picture does not show during the download. OnImageLoaded() shows
  // the image again on success and on failure alike.
  if (eng::Image* image = ItemImage.get()) image->SetEnabled(false);
  // Held by both the routine and the callback, so the flag outlives whichever of them ends first.
  auto done = std::make_shared<bool>(false);
  eng::Ref<AdItem> self(this);
  // Owned by the item: its destruction aborts the download and the callback
  // never runs.
  eng::Web::DownloadTexture(url, this, [self, done](eng::SharedTexture texture, const std::string& error) {
    *done = true;
    if (AdItem* item = self.get()) item->OnImageLoaded(texture, error);
  });
  while (!*done) co_await eng::NextFrame{};
}

void AdItem::OnImageLoaded(const eng::SharedTexture& texture, const std::string& error) {
  eng::Image* image = ItemImage.get();
  // No texture means the download failed: the reason is logged and the template's sprite comes
  // back unchanged.
  if (!texture) {
    eng::Log::Info(error);
  } else {
    eng::Log::Info("Finshed getting Image");
    if (image) {
      auto sprite = std::make_shared<eng::Sprite>();
      sprite->name = ItemConfig ? ItemConfig->imageUrl : std::string();
      sprite->texture = texture;
      sprite->rect = eng::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
      image->sprite = sprite;
      image->color = eng::Color::White();
    }
  }
  if (image) image->SetEnabled(true);
}

eng::Routine AdItem::SpawnAnimation() { return FadeItemIn(CanvasUI, FadeCurve, SpawnDuration); }

eng::Routine AdItem::LifeAnimation() {
  co_await SpawnAnimation();
  mIsCollectable = true;
  float t = 0;
  co_await eng::NextFrame{};
  for (;;) {
    // t is the share of the countdown used up, not seconds: with 5 seconds in all, one second adds
    // 0.2.
    t += Dt() / CountDownDuration;
    ShowCountDownSeconds(CountDownLabel, CountDownDuration, t);
    // UpdateItem() clears mIsCollectable on a touch, so a touched item leaves the loop on its next
    // pass instead of waiting out the countdown.
    if (!(t < 1 && mIsCollectable)) break;
    co_await eng::NextFrame{};
  }
  // Time up or touched: either way it simply goes.
  if (eng::TextLabel* label = CountDownLabel.get()) label->text = std::to_string(0);
  // After a timeout the flag is still set; clearing it keeps a touch from counting on an item that
  // is already leaving.
  mIsCollectable = false;
  if (ItemSpawner* spawner = mSpawner.get()) spawner->RemoveActiveItem(this);
  eng::Destroy(&gameObject());
}

void AdItem::UpdateItem(eng::GameObject* fingerHitBox) {
  if (!mIsCollectable || !fingerHitBox) return;
  const eng::GameObject* box = ItemHitBox.get();
  if (!box || !Util::RectContainsRect(box->rectTransform(), fingerHitBox->rectTransform())) return;
  // Both flags change before the spawner is looked up, so the touch is used up, and
  // LifeAnimation() ends the item, even when there is nobody to tell.
  mIsCollectable = false;
  mIsCollected = true;
  ItemSpawner* spawner = mSpawner.get();
  if (!spawner || !ItemConfig) return;
  spawner->TouchedAdItem(ItemConfig->itemAdType);
  spawner->OnSpecialItemCollected(ItemConfig->type);
}

void AdItem::OnDestroy() {
  ItemSpawner::SetAdItemState(false);
  // Only an item that was itself destroyed leaves the effect; one going with
  // its whole screen does not.
  eng::GameObject* parent = gameObject().parent();
  if (!gameObject().isDestroying() || !parent || parent->isDestroying()) return;
  eng::GameObject* effect = eng::Resources::Instantiate(kDeathEffect, parent);
  if (!effect) return;
  effect->SetName(gameObject().name() + "_deathAnimation");
  // The effect has the same parent as the item, so the item's local position puts it exactly where
  // the item stood.
  effect->rectTransform().SetLocalPosition(gameObject().rectTransform().localPosition());
}
