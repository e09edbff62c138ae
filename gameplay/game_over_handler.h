// The panel a gameplay screen shows when a game ends: the buy-in offer with
// its countdown and buy-back, the contest win, and a battle's win, loss or tie.
#pragma once

#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/time/timer_handler.h"
#include "engine/base/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/particle_burst.h"
#include "engine/ui/text_label.h"

// Numbers are fixed: the screens and the scene refer to them.
enum class GameOverType { BuyIn = 0, ContestWinner = 1, Winner = 2, Loser = 3, Tie = 4 };

// Called with the life count play resumes with.
using PlayerContinueHandler = std::function<void(int)>;

// The buy-back purchase button as the panel needs it. The purchase button
// lives in the store library, above gameplay, so the scene builder binds
// this to the button (IAPButtonHandler::OnPurchaseItem) and binds the
// button's success and failure events to PlayerContinued and
// PlayerContinueOnFailure. An empty hook logs and does nothing.
struct BuyBackButtonLink {
  std::function<void()> OnPurchaseItem;
};

// Opens the full-screen video ad under `parent` and calls `onClosed` once it
// has gone (the scene builder binds it to PopUpAd::CreateNewPopUpAd, which
// lives in the store library). When empty the ad is skipped at once.
using GameOverAdOpener =
    std::function<void(eng::GameObject* parent, const std::string& videoUrl, std::function<void()> onClosed,
                       bool canExit, float exitDelay, const std::string& promoUrl)>;

// A component on the panel's holder (which stays active; GameOverUI is the
// part that hides). Main thread only.
//
// ShowGameOver picks the page, counts the play, may play the video ad, fades
// the panel in, rolls the cookie count up, and then either waits for the
// player (WaitForFeedback) or fades out after FadeDelay. On the buy-in page a
// 120 s countdown runs; a confirmed buy-back adds 30 s, fades the panel out
// and calls the PlayerContinueHandler with 0; a countdown that reaches 0
// loads the stats screen. The countdown is held still from the buy-back
// click until the purchase's success or failure arrives, so a revive being
// paid for never runs out into the stats screen.
class GameOverHandler : public eng::Component {
 public:
  static constexpr float GameOverTimerDuration = 120.0f;
  static constexpr float kBuyBackExtraSeconds = 30.0f;
  static constexpr float kAdCloseDelay = 10.0f;
  static constexpr float kRollUpDuration = 1.0f;
  static constexpr const char* kFallbackVideo = "Video/BattleMode";
  // The ad's link when the server gives none: the "default_promo_link" setting.
  static std::string DefaultPromoURL();
  // The page for each GameOverType, by its number.
  static const std::array<int, 5> sPageByType;

  // Scene fields, set by the scene builder.
  eng::Ref<eng::GameObject> GameOverUI;
  std::vector<eng::Ref<eng::GameObject>> GameOverPages;
  eng::Ref<eng::CanvasGroup> UIGroup;
  float FadeDelay = 3.0f;
  float FadeDuration = 0.5f;
  float FadeInDuration = 0.5f;
  eng::AnimationCurve FadeCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  bool WaitForFeedback = false;
  bool ShowAdOnGameOver = false;
  eng::Ref<TimerHandler> CountDownTimer;
  eng::Ref<eng::TextLabel> WinTieTitle;
  eng::Ref<eng::TextLabel> CookiesValueWin;
  eng::Ref<eng::TextLabel> CookiesValueLose;
  // On the buy-in page: the localized reason the last buy-back failed, shown
  // while the countdown goes on; hidden for a cancel and on a new try.
  eng::Ref<eng::TextLabel> BuyBackFailureLabel;
  eng::AnimationCurve PointAnimationCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  // The winning pages' prize headlines, each may be left empty: the grand
  // prize on the contest win, the cookies won ("+340") on a battle win or tie.
  eng::Ref<eng::TextLabel> GrandPrizeText;
  eng::Ref<eng::TextLabel> PointsWonText;
  // Bursts played once a win (Winner, ContestWinner) has fully appeared; they
  // end by themselves, so the page then stands still.
  std::vector<eng::Ref<eng::ParticleBurst>> WinCelebration;
  BuyBackButtonLink BuyBackBtn;
  GameOverAdOpener OpenPopUpAd;

  // Shows the panel for this ending with the points (cookies) won and the
  // bonus cookies shown after a plus sign.
  void ShowGameOver(GameOverType type, int points, int bonus);
  // Keeps `handler`, replacing any earlier one.
  void SubscribeToPlayerContinue(PlayerContinueHandler handler);
  // The screen marks a game over as under way while it waits for results.
  void SetAsActive() { mIsActive = true; }
  // True from SetAsActive or ShowGameOver until the panel has faded out.
  bool IsActive() const { return mIsActive; }

  // Bound to the buy-back button: starts the revive purchase. Ignored while
  // one is waiting for its outcome, while the panel fades out after one, and
  // away from the buy-in page, so a double tap never buys twice.
  void BuyBackIn();
  // The buy-back purchase was confirmed.
  void PlayerContinued();
  // The buy-back purchase failed; `reason` is a text (std::string or const
  // char*) or anything else, logged as "unknown".
  void PlayerContinueOnFailure(const std::any& reason);
  // The countdown reached 0.
  void OnGameOverTimerEnded();

  // Plays the game-over video ad and ends once it has closed.
  virtual eng::Routine PlayAd(std::string url, std::string promoURL);

  // Deactivates every page, then activates `index` when it is a page.
  void ShowPage(int index);
  void SetPoints(int points, int bonus);
  void UpdateCookiesText(int value, int bonus);

  eng::Routine GameOverInAnimation();
  eng::Routine GameOverOutAnimation();
  eng::Routine OnPlayerContinued();
  eng::Routine RollUpAnimation();

  int pageIndex() const { return mPageIndex; }
  GameOverType gameOverType() const { return mGameOverType; }
  bool isPlayingAd() const { return mIsPlayingAd; }
  // A buy-back click is waiting for its success or failure.
  bool isBuyBackPending() const { return mBuyBackPending; }

 private:
  void OnAdClosed() { mIsPlayingAd = false; }
  void SetAlpha(float alpha);
  // Whether the panel is up on the buy-in page, where a buy-back belongs.
  bool IsOnBuyInPage() const;
  void ShowBuyBackFailure(const std::string& reason);

  bool mIsActive = false;
  int mPageIndex = -1;
  GameOverType mGameOverType = GameOverType::Loser;
  PlayerContinueHandler mOnPlayerContinue;
  int mPointsWon = 0;
  int mBonusPoints = 0;
  float mBuyInClickTime = 0;
  bool mIsPlayingAd = false;
  bool mBuyBackPending = false;
  // A confirmed buy-back is fading the panel out towards the continue.
  bool mIsContinuing = false;
  // Reused for the cookie label so the roll-up does not allocate each frame.
  std::string mCookiesText;
};
