// The checkpoint timeline, touch test and removal.
#include "gameplay/check_point_behaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/time.h"
#include "gameplay/item_spawner.h"
#include "core/ui/util.h"

namespace {
// Runs a checkpoint from its fade to its removal. LifeAnimation opens the touch window by setting
// mCanCollect, and UpdateItem closes it when the finger's rectangle passes the test. The routine
// sees the cleared flag on its next pass, leaves the spawner's list and charges a hit only if
// mWasCollected is still false. It then destroys the object, and OnDestroy may leave an effect in
// its place.
float Dt() { return static_cast<float>(eng::Time::deltaTime()); }
}  // namespace

void CheckPointBehaviour::BeginSetup(std::shared_ptr<ItemData> config, ItemSpawner* spawner) {
  mCanCollect = false;
  mWasCollected = false;
  mSpawner = spawner;
  mItemConfig = std::move(config);
  if (eng::TextLabel* label = CountDownLabel.get()) label->text = std::to_string(static_cast<int>(CountDownDuration));
}

eng::Vec2 CheckPointBehaviour::GetImageSize() const {
  const eng::GameObject* box = HitBox();
  // Without a hit rectangle the size is zero.
  return box ? box->rectTransform().rect().size() : eng::Vec2{};
}

eng::Routine CheckPointBehaviour::SpawnAnimation() { return FadeItemIn(CanvasUI, FadeCurve, SpawnDuration()); }

eng::Routine CheckPointBehaviour::LifeAnimation() {
  co_await SpawnAnimation();
  mCanCollect = true;
  float t = 0;
  // Waiting one frame here keeps the frame that ended the fade out of the countdown.
  co_await eng::NextFrame{};
  for (;;) {
    t += Dt() / CountDownDuration;
    ShowCountDownSeconds(CountDownLabel, CountDownDuration, t);
    // One exit serves both endings: five seconds make t reach 1, and a touch clears mCanCollect.
    // The label was already refreshed for this frame.
    if (!(t < 1 && mCanCollect)) break;
    co_await eng::NextFrame{};
  }
  if (eng::TextLabel* label = CountDownLabel.get()) label->text = std::to_string(0);
  mCanCollect = false;
  ItemSpawner* spawner = mSpawner.get();
  // Off the list before the penalty, so the clear that follows a lost life
  // does not meet this checkpoint again.
  if (spawner) spawner->RemoveActiveItem(this);
  if (!mWasCollected && spawner) spawner->HitPlayer("CheckPoint");
  eng::Destroy(&gameObject());
}

void CheckPointBehaviour::UpdateItem(eng::GameObject* fingerHitBox) {
  if (!mCanCollect || !fingerHitBox) return;
  const eng::GameObject* box = HitBox();
  if (!box || !Util::RectContainsRect(box->rectTransform(), fingerHitBox->rectTransform())) return;
  if (ReportsCollection() && mItemConfig) {
    if (ItemSpawner* spawner = mSpawner.get()) spawner->OnSpecialItemCollected(mItemConfig->type);
  }
  // Clearing this both rejects further touches and ends the countdown loop; mWasCollected is what
  // tells that loop it was a touch and not a time-out.
  mCanCollect = false;
  mWasCollected = true;
}

void CheckPointBehaviour::OnDestroy() {
  const char* effectPath = DeathEffect();
  if (!effectPath) return;
  // Only a checkpoint that was itself destroyed leaves an effect; one going
  // with its whole screen does not.
  eng::GameObject* parent = gameObject().parent();
  if (!gameObject().isDestroying() || !parent || parent->isDestroying()) return;
  eng::GameObject* effect = eng::Resources::Instantiate(effectPath, parent);
  if (!effect) return;
  effect->SetName(gameObject().name() + "_deathAnimation");
  effect->rectTransform().SetLocalPosition(gameObject().rectTransform().localPosition());
}
