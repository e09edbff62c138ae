// The one-against-one battle screen: the local finger against an opponent's
// finger relayed by the game server, on the same grid, for at most 300 s. The
// first lost life ends it, a timer that runs out is a tie, and the server
// decides who won and how many cookies each side gets; a 2x2 sponsor
// pick-up adds bonus cookies to the prize.
#pragma once

#include <string>

#include "core/time/timer_text_setter.h"
#include "engine/base/animation_curve.h"
#include "engine/base/date_time.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"
#include "gameplay/game_state.h"
#include "gameplay/network_finger_renderer.h"
#include "gameplay/network_finger_tracker.h"

// The server's verdict, numbered as sent in "battle_result".
enum class BattleResult : int { Lose = 0, Tie = 1, Win = 2 };

// The game-over page a verdict shows: Lose -> Loser, Tie -> Tie, Win -> Winner.
GameOverType GameOverTypeFor(BattleResult result);

// The screen state of StateID::BattleMode. It keeps GameState's scene
// components, countdown, per-frame step, game-over sequence and blocker
// dissolve, and replaces the set-up, the start, the timer, the item and grid
// updates, the bonus pick-up, the results and the focus rule.
//
// Life of a battle: set-up (the join goes out, retried every 5 s for up to
// 120 s), the start sequence, the countdown waiting behind the connecting
// label until joined, play, then one game over, the results request with its
// retries for 30 s, and the panel's Winner, Loser or Tie page. Main thread
// only.
class BattleState : public GameState {
 public:
  static constexpr double BattleConnectionTimeOut = 120.0;
  static constexpr float PrizeAnimationDuration = 0.5f;
  static constexpr float TieDuration = 300.0f;
  static constexpr float kJoinRetryDelay = 5.0f;
  static constexpr float kResultsRetryDelay = 5.0f;
  static constexpr double kResultsRetryWindow = 30.0;
  static constexpr float kStartAdExitDelay = 3.0f;
  static constexpr int kStartingPrize = 10;
  static constexpr const char* kFailedToConnect = "failed to connect...";

  // --- Scene fields (besides GameState's) ---
  eng::Ref<eng::TextLabel> PlayerOnePoints;
  eng::Ref<eng::TextLabel> PlayerTwoUsername;
  eng::Ref<eng::TextLabel> PlayerTwoPoints;
  eng::AnimationCurve PointAnimationCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  eng::Ref<eng::TextLabel> TotalPoints;
  eng::Ref<NetworkFingerRenderer> P2FingerInput;
  eng::Ref<NetworkFingerTracker> NetworkFingerManager;
  eng::Ref<TimerTextSetter> TimerText;

  // --- GameState's steps and virtual operations, battle versions ---
  void InitState(StateConfigPtr config) override;
  eng::Routine StartStateAnimation() override;
  // A battle ends once: a call after its game over has begun is ignored.
  void OnGameOver() override;
  void OnUserLostLife() override;
  void CustomUpdate() override;
  void UpdateItems() override;
  void OnSpecialItemCollected(ItemType type) override;
  void StartGameTimer(bool respawn) override;
  void DisplayGameOverScreen() override;
  void UpdateNodes() override;

  // --- Its own ---
  void TriggerTie();
  // The server has ended the battle (a ping reply said so).
  void IgnoreEliminated() { mIgnoreEliminated = true; }
  void IncreasePrizePoints(int amount);

  void JoinBattle();
  void OnBattleJoinResponse(const std::string& reply);
  eng::Routine DelayAndRejoin();
  void RefreshPlayerInfo();
  eng::Routine AnimationPts(int current, int next);
  void UpdateBattleTimer();
  void HandleAppFocusChanged(bool hasFocus);
  // Waits `delay` seconds when above 0, then sends "battle/result".
  eng::Routine RequestPlayerBattleResults(float delay);
  void OnRecievedGameoverResults(const std::string& reply);

  bool isTie() const { return mIsTie; }
  int prizePoints() const { return mPrizePoints; }
  int bonusCookies() const { return mBonusCookies; }
  float timeLeft() const { return mTimeLeft; }
  bool isTimerRunning() const { return mTimerRunning; }
  bool ignoresEliminated() const { return mIgnoreEliminated; }
  bool isShowingResultsLoading() const { return mShowingResultsLoading; }
  bool hasBattleEnded() const { return mBattleEnded; }

 protected:
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  bool mIsTie = false;
  bool mIsAnimatingPoints = false;
  int mPrizePoints = kStartingPrize;
  int mBonusCookies = 0;
  float mTimeLeft = TieDuration;
  bool mTimerRunning = false;
  bool mIgnoreEliminated = false;
  bool mShowingResultsLoading = false;
  eng::DateTime mResultsRequestTime;
  eng::DateTime mTimeOutT;
  bool mBattleEnded = false;
};
