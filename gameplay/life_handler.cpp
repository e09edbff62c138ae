// Hearts, losses, the "event/died" report and invincibility.
#include "gameplay/life_handler.h"

#include <cmath>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "gameplay/finger_tracker.h"
#include "gameplay/gameplay_links.h"

// Builds the row of hearts and runs the life count that the hearts display. A loss enters through
// LostLife or ResyncLives, which both ignore an invincible or eliminated player, then change the
// count, redraw and finish in AfterLoss. That step either fires the game-over action or fires the
// lost-life action and starts the cooldown. On the main event LostLife also sends a report, and
// AfterDeathsReported holds back work until the replies are in. InitLifeHandler has to run first,
// because it supplies both the hearts and the two actions.
void LifeHandler::InitLifeHandler(int lives, std::function<void()> onGameOver, std::function<void()> onLostLife) {
  DefaultNumOfLives = lives;
  eng::Vec2 point = StartPos;
  eng::GameObject* parent = LifeIconParent.get();
  for (int i = 0; i < lives; ++i) {
    eng::GameObject* heart = eng::Resources::Instantiate(LifeIconPrefab, parent);
    if (!heart) {
      eng::Log::Error("[LifeManager] The heart template built nothing");
      break;
    }
    if (i == 0 && adjustLifeParentSize) {
      // The row is sized from the heart itself, so the first one is measured
      // before it is placed.
      const float width = Offset.x * lives - std::fabs(Offset.x - heart->rectTransform().rect().width);
      if (parent) parent->rectTransform().SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, width);
      // With an Offset.x of 100, three lives and a heart 80 wide, the width is 300 - 20 = 280:
      // three hearts and the two gaps of 20 between them. The hearts then start at -280, -180 and
      // -80.
      point.x = -width;
    }
    heart->SetName("Life_" + std::to_string(i));
    heart->rectTransform().SetLocalPosition(eng::Vec3(point, 0));
    heart->SetActive(true);
    eng::Image* image = heart->GetComponent<eng::Image>();
    if (!image) image = heart->GetComponentInChildren<eng::Image>(true);
    // Both lists grow together, even when no image was found, so one index means the same heart in
    // each.
    mLifeIcons.emplace_back(image);
    mLifeIconObjects.emplace_back(heart);
    point += Offset;
  }
  if (!mOnGameOver) mOnGameOver = std::move(onGameOver);
  if (!mOnLostLife) mOnLostLife = std::move(onLostLife);
  ResetLifeCount();
}

void LifeHandler::ResetLifeCount() {
  mIsInvincible = false;
  mLivesRemaining = DefaultNumOfLives;
  UpdateLifeFeedback();
  eng::Log::Info("[LifeManager] Reset life count " + std::to_string(mLivesRemaining));
}

void LifeHandler::LostLife() {
  // A count of 0 still passes, since the player is in until -1. Starting from 3, the fourth loss
  // ends the game.
  if (mIsInvincible || mLivesRemaining < 0) return;
  eng::Log::Info("[LifeManager] Player Lost a life");
  --mLivesRemaining;
  UpdateLifeFeedback();
  eng::Log::Info("[LifeManager] Number of lives left: " + std::to_string(mLivesRemaining));
  // The report goes out before AfterLoss so that a game-over action calling AfterDeathsReported
  // finds this death already counted as outstanding.
  if (IsMainEvent) ReportDeath(mLivesRemaining);
  AfterLoss(mLivesRemaining);
}

void LifeHandler::ReportDeath(int count) {
  eng::Json payload = eng::Json::object();
  payload["event_sessionId"] = mSessionID;
  payload["token"] = GameplayLinks::PlayerToken();
  eng::Json placeholder = eng::Json::object();
  placeholder["lives"] = count;
  // The reply goes to the store, which raises its refresh; the results of a
  // game over wait for it, so the server has counted the death first.
  ++mDeathReportsOutstanding;
  eng::Ref<LifeHandler> self(this);
  GameplayLinks::PlayerDied(payload, placeholder, [self] {
    LifeHandler* lives = self.get();
    if (lives == nullptr) return;
    // With two deaths in flight, the first reply only lowers the counter to 1; the second one
    // releases the waiting actions.
    if (--lives->mDeathReportsOutstanding > 0) return;
    std::vector<std::function<void()>> waiting;
    // The list is emptied into a local before anything runs, so an action may queue another one or
    // destroy this component without disturbing the loop.
    waiting.swap(lives->mAfterDeathsReported);
    for (auto& action : waiting) {
      if (action) action();
    }
  });
}

void LifeHandler::AfterDeathsReported(std::function<void()> action) {
  if (!action) return;
  if (mDeathReportsOutstanding <= 0) {
    action();
    return;
  }
  mAfterDeathsReported.push_back(std::move(action));
}

void LifeHandler::ResyncLives(int count) {
  if (mIsInvincible || mLivesRemaining < 0) return;
  eng::Log::Info("[LifeManager] Player Lost a life");
  mLivesRemaining = count;
  UpdateLifeFeedback();
  eng::Log::Info("[LifeManager] Number of lives left: " + std::to_string(mLivesRemaining));
  AfterLoss(count);
}

void LifeHandler::AfterLoss(int count) {
  if (count < 0) {
    eng::Log::Info("[LifeManager] Trigger gameover");
    if (mOnGameOver) mOnGameOver();
    return;
  }
  eng::Log::Info("[LifeManager] Trigger on lost life");
  if (mOnLostLife) mOnLostLife();
  // The action may have torn the screen down; a routine needs a live, active owner.
  if (!isDestroying() && isActiveAndEnabled()) {
    StartRoutine(InvincibilityCoolDown());
  } else {
    // Nothing times this flag out, so LostLife and ResyncLives do nothing until ResetLifeCount or
    // SetLivesAndContinue clears it.
    mIsInvincible = true;
  }
}

void LifeHandler::SetLives(int count) {
  mLivesRemaining = count;
  UpdateLifeFeedback();
}

void LifeHandler::SetLivesAndContinue(int count) {
  mIsInvincible = false;
  mLivesRemaining = count;
  UpdateLifeFeedback();
  eng::Log::Info("[LifeManager] Gained life " + std::to_string(mLivesRemaining));
}

// Invincibility does not protect here and no report is sent. The early return keeps a second call
// from firing the game-over action again.
void LifeHandler::LoseAllLives() {
  if (mLivesRemaining < 0) return;
  eng::Log::Info("[LifeManager] Player Lost all lives");
  mLivesRemaining = -1;
  UpdateLifeFeedback();
  eng::Log::Info("[LifeManager] Number of lives left: " + std::to_string(mLivesRemaining));
  if (mOnGameOver) mOnGameOver();
}

void LifeHandler::UpdateLifeFeedback() {
  for (int i = 0; i < static_cast<int>(mLifeIcons.size()); ++i) {
    if (eng::Image* heart = mLifeIcons[i].get()) heart->color = i < mLivesRemaining ? AliveColor : UsedColor;
  }
  // The remaining count is also the index of the heart just lost: with 2 of 3 left, hearts 0 and 1
  // are alive and the effect plays on heart 2. A full row or -1 falls outside the list and plays
  // nothing.
  TriggerLostLifeAnimation(mLivesRemaining);
}

void LifeHandler::TriggerLostLifeAnimation(int heartIndex) {
  if (heartIndex < 0 || !ShowDeathAnimation || heartIndex >= static_cast<int>(mLifeIconObjects.size())) return;
  eng::GameObject* heart = mLifeIconObjects[heartIndex].get();
  eng::GameObject* parent = LifeIconParent.get();
  if (!heart || !parent || parent->isDestroying()) return;
  eng::GameObject* effect = eng::Resources::Instantiate(kHeartDeathEffect, parent);
  if (!effect) return;
  effect->SetName(gameObject().name() + "_deathAnimation");
  // The effect has the same parent as the hearts, so the local position can be copied unchanged.
  effect->rectTransform().SetLocalPosition(heart->rectTransform().localPosition());
}

eng::Routine LifeHandler::InvincibilityCoolDown() {
  mIsInvincible = true;
  co_await eng::WaitSeconds{InvincibilityCoolDownDuration};
  mIsInvincible = false;
  // The flag is already down here, so whatever the new finger state sets off meets a vulnerable
  // player.
  if (FingerTracker* finger = FingerInput.get()) finger->SetFingerState(FingerState::Pressed);
}
