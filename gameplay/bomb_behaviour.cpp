// The bomb timeline, lasers, hit test and removal.
#include "gameplay/bomb_behaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/time.h"
#include "gameplay/item_spawner.h"
#include "gameplay/node_spawner.h"
#include "core/ui/util.h"

namespace {
float Dt() { return static_cast<float>(eng::Time::deltaTime()); }
}  // namespace

// Clears only the two state flags, so UpdateItem ignores the finger until LifeAnimation arms the
// bomb again.
void BombBehaviour::ResetState() {
  mIsArmed = false;
  mIsLaserActive = false;
}

// Gives a zero size when there is no body. LaserAnimation takes the beams' width from here, so
// each beam is as wide as the current form's body.
eng::Vec2 BombBehaviour::GetImageSize() const {
  const eng::GameObject* body = BodyHitBox();
  return body ? body->rectTransform().rect().size() : eng::Vec2{};
}

// The blend is unclamped, so a curve that rises above 1 stretches the beam past endSize before it
// settles.
void BombBehaviour::FireLaser(eng::GameObject* beam, eng::Vec2 startSize, eng::Vec2 endSize, float t) {
  if (!beam) return;
  beam->rectTransform().SetSizeDelta(eng::LerpUnclamped(startSize, endSize, LaserAnimationCurve.Evaluate(t)));
}

eng::Routine BombBehaviour::SpawnAnimation() { return FadeItemIn(CanvasUI, FadeCurve, SpawnDuration); }

// Runs the bomb's whole life in one routine. PrepareWarningNodes has to come before
// AttachWarningBoxes, because a form may fill mWarningNodes only there.
eng::Routine BombBehaviour::LifeAnimation() {
  co_await SpawnAnimation();
  PrepareWarningNodes();
  mIsArmed = true;
  if (::NodeSpawner* grid = mNodeSpawner.get()) {
    grid->AttachWarningBoxes(mWarningNodes);
    mWarningsAttached = true;
  }
  // t is the elapsed fraction of the countdown: a 0.02 s frame adds 0.02 / 5 = 0.004. The wait
  // before the loop keeps the frame that ended the fade out of the count.
  float t = 0;
  co_await eng::NextFrame{};
  for (;;) {
    t += Dt() / CountDownDuration;
    ShowCountDownSeconds(CountDownLabel, CountDownDuration, t);
    if (t >= 1) break;
    co_await eng::NextFrame{};
  }
  if (eng::TextLabel* label = CountDownLabel.get()) label->text = std::to_string(0);
  // The list is cleared only after the grid has used it to find the boxes, and the lowered flag
  // stops OnDestroy from removing them a second time.
  if (::NodeSpawner* grid = mNodeSpawner.get(); grid && mWarningsAttached) grid->RemoveWarningBoxes(mWarningNodes);
  mWarningsAttached = false;
  mWarningNodes.clear();
  co_await LaserAnimation();
  // Disarming first means that an UpdateItem call made before the object is gone cannot cost a
  // life.
  mIsArmed = false;
  if (ItemSpawner* spawner = mSpawner.get()) spawner->RemoveActiveItem(this);
  eng::Destroy(&gameObject());
}

// Beams keep the body's width while their length runs from 0 to kLaserLength and back. They are on
// the grid for the whole of that time, the hold included.
eng::Routine BombBehaviour::LaserAnimation() {
  mIsLaserActive = true;
  if (::NodeSpawner* grid = mNodeSpawner.get()) grid->AttachHitBoxes(Beams());
  const float width = GetImageSize().x;
  const eng::Vec2 start{width, 0};
  const eng::Vec2 full{width, kLaserLength};
  float t = 0;
  do {
    // Clamping makes the last step land exactly on 1, so the beam reaches its full size: 0.1 s
    // frames give 0.4, 0.8, then 1 rather than 1.2.
    t = std::min(1.0f, t + Dt() / LaserInDuration);
    for (const auto& beam : Beams()) FireLaser(beam.get(), start, full, t);
    co_await eng::NextFrame{};
  } while (t < 1);
  co_await eng::WaitSeconds{LaserDelayDuration};
  t = 0;
  do {
    t = std::min(1.0f, t + Dt() / LaserOutDuration);
    for (const auto& beam : Beams()) FireLaser(beam.get(), start, full, 1 - t);
    co_await eng::NextFrame{};
  } while (t < 1);
  if (::NodeSpawner* grid = mNodeSpawner.get()) grid->RemoveHitBoxes(Beams());
  mIsLaserActive = false;
}

// The body counts for as long as the bomb is armed, the beams only while the laser is active. One
// call reports at most one hit, however many rectangles the finger overlaps.
void BombBehaviour::UpdateItem(eng::GameObject* fingerHitBox) {
  if (!mIsArmed || !fingerHitBox) return;
  const eng::RectTransform& finger = fingerHitBox->rectTransform();
  bool hit = false;
  if (const eng::GameObject* body = BodyHitBox()) hit = Util::RectContainsRect(body->rectTransform(), finger);
  if (!hit && mIsLaserActive) {
    for (const auto& beam : Beams()) {
      if (const eng::GameObject* b = beam.get(); b && Util::RectContainsRect(b->rectTransform(), finger)) {
        hit = true;
        break;
      }
    }
  }
  if (!hit) return;
  if (ItemSpawner* spawner = mSpawner.get()) spawner->HitPlayer("Bomb");
}

void BombBehaviour::OnDestroy() {
  if (::NodeSpawner* grid = mNodeSpawner.get()) {
    grid->RemoveHitBoxes(Beams());
    if (mWarningsAttached) grid->RemoveWarningBoxes(mWarningNodes);
  }
  mWarningsAttached = false;
  const char* effectPath = DeathEffect();
  if (!effectPath) return;
  // Only a bomb that was itself destroyed leaves an effect; one going with its
  // whole screen does not.
  ::NodeSpawner* grid = mNodeSpawner.get();
  eng::GameObject* parent = grid ? grid->PositionParent.get() : nullptr;
  if (!gameObject().isDestroying() || !parent || parent->isDestroying()) return;
  eng::GameObject* effect = eng::Resources::Instantiate(effectPath, parent);
  if (!effect) return;
  effect->SetName(gameObject().name() + "_deathAnimation");
  // The position is local, so the effect lands on the bomb only if both share PositionParent's
  // coordinate space.
  effect->rectTransform().SetLocalPosition(gameObject().rectTransform().localPosition());
}
