// The player's lives during a game: the row of hearts, the one place where a
// life is taken (finger lifted or hit by an item), the report of each loss on
// the main event, and the 3 s of invincibility after a loss.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/base/math.h"
#include "engine/scene/resources.h"
#include "engine/scene/routine.h"

class FingerTracker;

// Life count: from the number of hearts down to 0 while the player is in; -1
// is out, and the game-over action fires when the count drops below 0.
//
// A component of the game screens, set up once with InitLifeHandler. Main
// thread only; a second loss in the same frame finds the player invincible.
class LifeHandler : public eng::Component {
 public:
  static constexpr float InvincibilityCoolDownDuration = 3.0f;
  static constexpr const char* kHeartDeathEffect = "ParticleSystems/DeathAnimation_Heart";

  // Forced to Pressed when invincibility ends.
  eng::Ref<FingerTracker> FingerInput;
  // One heart: an image on a rectangle.
  eng::Prefab LifeIconPrefab;
  eng::Ref<eng::GameObject> LifeIconParent;
  bool adjustLifeParentSize = false;
  eng::Vec2 StartPos{-150, 0};
  eng::Vec2 Offset{0, 100};
  bool IsMainEvent = false;
  bool ShowDeathAnimation = false;
  int DefaultNumOfLives = 3;
  eng::Color AliveColor{1, 1, 1, 0.5f};
  eng::Color UsedColor{1, 1, 1, 0.5f};

  // Lays out `lives` hearts and resets the count. The first actions ever
  // given stay; later calls do not replace them.
  void InitLifeHandler(int lives, std::function<void()> onGameOver, std::function<void()> onLostLife);
  void ResetLifeCount();
  // Takes one life unless invincible or already out; see the class comment.
  void LostLife();
  // Adopts the server's count as if it were a loss (nothing is sent).
  void ResyncLives(int count);
  // Sets the count and redraws; no action, invincibility untouched.
  void SetLives(int count);
  // A continue after a buy-back: vulnerable again with `count` lives.
  void SetLivesAndContinue(int count);
  void LoseAllLives();
  int GetNumberOfLivesRemaining() const { return mLivesRemaining; }
  void SetSessionID(std::string id) { mSessionID = std::move(id); }
  const std::string& GetSessionID() const { return mSessionID; }
  void UpdateLifeFeedback();
  void TriggerLostLifeAnimation(int heartIndex);
  eng::Routine InvincibilityCoolDown();

  bool IsInvincible() const { return mIsInvincible; }
  // Whether an "event/died" of this game has not been answered yet.
  bool IsReportingDeath() const { return mDeathReportsOutstanding > 0; }
  // Runs `action` once every outstanding "event/died" has been answered (its
  // reply or its error reply), at once when none is; a one-shot.
  void AfterDeathsReported(std::function<void()> action);
  const std::vector<eng::Ref<eng::GameObject>>& lifeIconObjects() const { return mLifeIconObjects; }
  const std::vector<eng::Ref<eng::Image>>& lifeIcons() const { return mLifeIcons; }

 private:
  // Steps 4 and 5 of a loss: game over below 0, else the lost-life action and
  // invincibility.
  void AfterLoss(int count);
  void ReportDeath(int count);

  std::string mSessionID;
  int mLivesRemaining = 3;
  bool mIsInvincible = false;
  std::function<void()> mOnGameOver;
  std::function<void()> mOnLostLife;
  int mDeathReportsOutstanding = 0;
  std::vector<std::function<void()>> mAfterDeathsReported;
  std::vector<eng::Ref<eng::Image>> mLifeIcons;
  std::vector<eng::Ref<eng::GameObject>> mLifeIconObjects;
};
