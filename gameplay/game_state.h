// The main event's game screen: wires the grid, the finger, the lives, the
// items, the show clock, the countdown overlay and the game-over panel of its
// scene together, runs the start (pre-game ad, blocker, countdown) and the
// play loop, and at game over asks the backend for the player's result.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/app/state.h"
#include "engine/base/animation_curve.h"
#include "engine/base/date_time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"
#include "gameplay/finger_tracker.h"
#include "gameplay/item_handler.h"
#include "gameplay/item_manager.h"
#include "gameplay/life_handler.h"
#include "gameplay/node_spawner.h"
#include "gameplay/game_over_handler.h"
#include "core/time/main_event_timer.h"
#include "gameplay/place_finger_now_handler.h"

// Opens the full-screen video ad under `parent` and calls `onClosed` once it
// has gone; the same hook as the game-over panel's (PopUpAd lives in the
// store library, above gameplay). When empty the ad is skipped at once.
using PopUpAdOpener = GameOverAdOpener;

// The screen state of StateID::GamePlay, and the base of the battle screen.
// Main thread only.
//
// Every action it hands to another component (the lives' game-over and
// lost-life actions, the finger's down and up actions, the panel's continue
// action, the clock's eliminated and winner actions) calls the virtual
// operation, so a derived screen's replacement is the one that runs. The
// per-frame step is Update: UpdateNodes, UpdateItems, CustomUpdate.
//
// Life of a game: InitState (synchronous), the start sequence (ad, 1 s
// blocker dissolve), the place-your-finger countdown, play, then OnGameOver,
// the results request with its retries, and the panel's page, the stats
// screen, or a continue back into the countdown.
class GameState : public State, public GameplayItemEvents {
 public:
  static constexpr int DefaultNumOfLives = 3;
  static constexpr float FingerOnAppNowTimer = 10.0f;
  static constexpr float kBlockerDuration = 1.0f;
  static constexpr float kPreGameAdExitDelay = 1.0f;
  static constexpr const char* kMainEventSession = "MainEvent";
  static constexpr const char* kPreGameVideoAd = "Video/Pre-Competition-Ad";
  static constexpr const char* kPreGameVideoNormal = "Video/Pre-Competiton-Normal";
  static constexpr const char* kPlayerDeathEffect = "ParticleSystems/DeathAnimation_Player";
  // Results: one retry this long after each failed reply, for this long
  // after the first request.
  static constexpr float kResultsRetryDelay = 5.0f;
  static constexpr double kResultsRetryWindow = 120.0;
  // Away from the app during play: a life for every started few seconds,
  // out altogether from this long on.
  static constexpr double kAwayKickSeconds = 20.0;
  static constexpr double kAwaySecondsPerLife = 3.0;

  // --- Scene fields ---
  bool IsMainEvent = false;
  eng::Ref<::NodeSpawner> NodeSpawner;
  eng::Ref<FingerTracker> FingerInput;
  eng::Ref<LifeHandler> LifeManager;
  eng::Ref<MainEventTimer> TimerManager;
  eng::Ref<GameOverHandler> GameOverManager;
  eng::Ref<ItemManager> ItemHandler;
  eng::Ref<PlaceFingerNowHandler> PlaceFingerNowManager;
  bool PlayAdOnStart = true;
  eng::Ref<eng::TextLabel> PlayerOneUsername;
  eng::Ref<eng::TextLabel> PlayersRemaing;
  eng::AnimationCurve BlockerCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  eng::Ref<eng::GameObject> BlockerImage;
  // The dissolve of BlockerImage: 0 shows it whole, 1 dissolves it away.
  eng::Ref<eng::Image> BlockerImageAffect;
  eng::Ref<eng::GameObject> ConnectingLabel;
  PopUpAdOpener OpenPopUpAd;

  // --- The screen state's steps ---
  void InitState(StateConfigPtr config) override;
  eng::Routine StartStateAnimation() override;
  void OnCompleteStartAnimation() override;
  eng::Routine EndStateAnimation() override;

  // --- Virtual operations, in their fixed order ---
  // Ends play for this player and asks for the result; ignored during the
  // countdown and while the panel is up.
  virtual void OnGameOver();
  virtual void OnUserLostLife();
  // A hook for derived screens; nothing here.
  virtual void CustomUpdate();
  virtual void OnPlayerFingerUp();
  // Shows a video ad and ends once it has closed.
  virtual eng::Routine PlayAd(std::string url, bool canExit, float delay, std::string promoURL);
  virtual void UpdateItems();
  // (the per-frame step, Update, comes here)
  void OnSpecialItemCollected(ItemType type) override;
  // Starts the show clock on the first countdown only.
  virtual void StartGameTimer(bool respawn);
  // The panel's continue after a buy-back: a new countdown with `lives`.
  virtual void OnPlayerContinued(int lives);
  virtual void OnPlayerFingerDown();
  // Keeps the game time and the request time, then asks for the results.
  virtual void DisplayGameOverScreen();
  virtual void UpdateNodes();

  // --- The rest ---
  // The place-your-finger countdown and its outcome.
  eng::Routine StartCountDownTimer(bool respawn);
  void OnAdClosed() { mIsPlayingAd = false; }
  bool IsPlayingAd() const { return mIsPlayingAd; }
  eng::Routine FadeBlockerImage(bool show);
  void ResetBlockerImage();
  void TriggerPlayerDeathAnimation();
  void OnPlayerDataRefreshed();
  // Waits `delay` seconds when above 0, then sends "event/results".
  eng::Routine RequestPlayerEventResults(float delay);
  void OnRecievedGameoverResults(const std::string& reply);
  // Reports the player out; the stats screen opens on whatever reply.
  void AdmitDefeatBtn();
  void HandleAppFocusChanged(bool hasFocus);

  bool IsSessionIdMissing() const { return SessionID.empty(); }
  bool IsPlaceFingerNowDone() const;
  bool IsGameplayActive() const { return mIsGameplayActive; }
  bool CamSpawningItems() const { return mCanSpawnItems; }
  const std::string& GetSessionID() const { return SessionID; }

  // The pre-game video the start sequence plays, from the ad settings.
  static std::string ChoosePreGameVideo();

  bool isCountingDown() const { return mIsCountingDown; }
  bool isShowingLoadingScreen() const { return mShowingLoadingScreen; }
  double gameTimeElapsed() const { return mGameTimeElapsed; }

 protected:
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Whether the game-over panel is up (or a game over is under way).
  bool IsGameOverShowing() const { return GameOverManager && GameOverManager->IsActive(); }
  eng::GameObject* OverlayParent();

  bool mCanSpawnItems = true;
  bool mIsGameplayActive = false;
  bool mIsCountingDown = false;
  // A game over arrived while the countdown ran; its end acts on it.
  bool mGameOverDuringCountdown = false;
  std::string SessionID;
  bool mIsPlayingAd = false;
  double mGameTimeElapsed = 0;
  bool mShowingLoadingScreen = false;
  eng::DateTime mResultsRequestedAt;
  bool mWasDefocused = false;
  eng::DateTime mDefocusedAt;
};
