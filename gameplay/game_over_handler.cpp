// The game-over panel: page choice, play counting, the video ad, fades, the
// cookie roll-up and the buy-in countdown with its buy-back.
#include "gameplay/game_over_handler.h"

#include <algorithm>
#include <cmath>

#include "core/app/state_id.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/text/localization_manager.h"
#include "engine/base/client_config.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/scene/time.h"
#include "gameplay/gameplay_links.h"

// BuyIn, ContestWinner, Winner, Loser, Tie.
const std::array<int, 5> GameOverHandler::sPageByType = {0, 1, 1, 0, 1};

std::string GameOverHandler::DefaultPromoURL() { return eng::ClientConfig::DefaultPromoLink(); }

namespace {

// Seconds per frame over a duration; a duration of 0 or less completes at once.
float StepOver(float duration) {
  if (duration <= 0) return 1.0f;
  return static_cast<float>(eng::Time::deltaTime()) / duration;
}

std::string ReasonText(const std::any& reason) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type must
  // match exactly, so a long, or no value at all, ends as "unknown"; a null C string becomes empty
  // text.
  if (const auto* s = std::any_cast<std::string>(&reason)) return *s;
  if (const auto* c = std::any_cast<const char*>(&reason)) return *c ? *c : "";
  if (const auto* i = std::any_cast<int>(&reason)) return std::to_string(*i);
  return "unknown";
}

}  // namespace

void GameOverHandler::ShowGameOver(GameOverType type, int points, int bonus) {
  // The play is counted before GameOverInAnimation asks whether an ad is due.
  PlayerDataManager::IncreaseGamePlayCount();
  mGameOverType = type;
  const int typeIndex = static_cast<int>(type);
  // A type outside the table gives -1, which ShowPage takes as "hide every page" and which also
  // keeps the countdown from starting.
  mPageIndex = (typeIndex >= 0 && typeIndex < static_cast<int>(sPageByType.size())) ? sPageByType[typeIndex] : -1;
  if (mPageIndex < 0) eng::Log::Error("[GameOver] Unknown game over type: " + std::to_string(typeIndex));
  // Must follow the assignment of mGameOverType, which picks between the tie and the winner title.
  SetPoints(points, bonus);
  // A new game over starts clean: nothing from a buy-back of an earlier one
  // is still waiting.
  mBuyBackPending = false;
  mIsContinuing = false;
  ShowBuyBackFailure("");
  // Page 0 serves a plain loss as well as the buy-in, so both run the countdown to the stats
  // screen.
  if (mPageIndex == 0 && CountDownTimer) {
    // The timer keeps this callback, which may outlive the panel, so it holds a checked reference
    // instead of a bare this.
    eng::Ref<GameOverHandler> self(this);
    CountDownTimer->StartCountDownClock(
        GameOverTimerDuration,
        [self] {
          if (self) self->OnGameOverTimerEnded();
        },
        0);
  }
  ShowPage(mPageIndex);
  StartRoutine(GameOverInAnimation());
}

void GameOverHandler::SubscribeToPlayerContinue(PlayerContinueHandler handler) {
  mOnPlayerContinue = std::move(handler);
}

void GameOverHandler::SetPoints(int points, int bonus) {
  mPointsWon = points;
  mBonusPoints = bonus;
  if (WinTieTitle) {
    WinTieTitle->text = LocalizationManager::getLocalization(mGameOverType == GameOverType::Tie ? "battle_tietitle"
                                                                                               : "battle_winnertitle");
  }
  if (GrandPrizeText) GrandPrizeText->text = PlayerDataManager::GetGrandPrizeString();
  if (PointsWonText) PointsWonText->text = "+" + eng::FormatN0(points);
  // Shows the balance before the win; RollUpAnimation counts up from the same figure.
  UpdateCookiesText(PlayerDataManager::sCookies, bonus);
}

void GameOverHandler::UpdateCookiesText(int value, int bonus) {
  if (!CookiesValueWin && !CookiesValueLose) return;
  // With 120 cookies and a bonus of 5 the text reads "<sprite index= 1>120 + <sprite index= 0>5";
  // with ads disabled it ends after 120.
  mCookiesText.assign("<sprite index= 1>");
  mCookiesText.append(std::to_string(value));
  if (PlayerDataManager::AdConfig.AdsEnabled) {
    mCookiesText.append(" + <sprite index= 0>");
    mCookiesText.append(std::to_string(bonus));
  }
  if (CookiesValueWin && CookiesValueWin->text != mCookiesText) CookiesValueWin->text = mCookiesText;
  if (CookiesValueLose && CookiesValueLose->text != mCookiesText) CookiesValueLose->text = mCookiesText;
}

void GameOverHandler::ShowPage(int index) {
  for (auto& page : GameOverPages) {
    if (page) page->SetActive(false);
  }
  if (index >= 0 && index < static_cast<int>(GameOverPages.size()) && GameOverPages[index]) {
    GameOverPages[index]->SetActive(true);
  }
}

void GameOverHandler::SetAlpha(float alpha) {
  if (UIGroup) UIGroup->alpha = alpha;
}

bool GameOverHandler::IsOnBuyInPage() const {
  // The type is checked besides the page because a loss shares page 0. mIsActive stays true until
  // the fade-out has finished, so this still holds during that fade.
  return mIsActive && mPageIndex == 0 && mGameOverType == GameOverType::BuyIn && GameOverUI &&
         GameOverUI->activeSelf();
}

eng::Routine GameOverHandler::GameOverInAnimation() {
  mIsActive = true;
  if (GameOverUI) GameOverUI->SetActive(true);
  if (ShowAdOnGameOver && PlayerDataManager::ShouldPlayBattleAd()) {
    eng::Log::Info("[GameOver] Triggering Play Ad");
    // The pages are hidden but the panel stays opaque behind the ad; the chosen page returns once
    // the ad is over, without a fade-in.
    ShowPage(-1);
    SetAlpha(1);
    const AdSettings& ads = PlayerDataManager::AdConfig;
    std::string video = ads.GameOverVideo.empty() ? std::string(kFallbackVideo) : ads.GameOverVideo;
    // The dereference is reached only when the link holds a non-empty value.
    std::string link = ads.AdLinkUrl.value_or("").empty() ? DefaultPromoURL() : *ads.AdLinkUrl;
    co_await PlayAd(std::move(video), std::move(link));
    ShowPage(mPageIndex);
  } else {
    ShowPage(mPageIndex);
    SetAlpha(0);
    float t = 0;
    while (t < 1) {
      // Capping at 1 makes the last step read the curve at its end: steps of 0.3 give 0.3, 0.6,
      // 0.9 and 1.
      t = std::min(1.0f, t + StepOver(FadeInDuration));
      SetAlpha(FadeCurve.Evaluate(t));
      co_await eng::NextFrame();
    }
  }
  SetAlpha(1);
  if (mGameOverType == GameOverType::Winner || mGameOverType == GameOverType::ContestWinner) {
    for (auto& burst : WinCelebration) {
      if (burst) burst->Play();
    }
  }
  // Started but not awaited, so the figures roll while the delay below runs.
  if (mPointsWon > 0) StartRoutine(RollUpAnimation());
  // The panel then stays up until something else takes it down, such as the fade-out after a
  // buy-back.
  if (WaitForFeedback) co_return;
  co_await eng::WaitSeconds{FadeDelay};
  StartRoutine(GameOverOutAnimation());
}

eng::Routine GameOverHandler::PlayAd(std::string url, std::string promoURL) {
  eng::Log::Info("[GameOver] Start Ad");
  // Raised before the ad is opened: if the close callback ran during that call, raising it
  // afterwards would undo the callback's work and leave the wait below without an end.
  mIsPlayingAd = true;
  if (OpenPopUpAd) {
    eng::Ref<GameOverHandler> self(this);
    OpenPopUpAd(
        GameOverUI.get(), url,
        [self] {
          if (self) self->OnAdClosed();
        },
        true, kAdCloseDelay, promoURL);
  } else {
    eng::Log::Warning("[GameOver] No video ad player; skipping the ad");
    mIsPlayingAd = false;
  }
  co_await eng::WaitWhile{[this] { return mIsPlayingAd; }};
  eng::Log::Info("[GameOver] Completed Ad");
}

eng::Routine GameOverHandler::GameOverOutAnimation() {
  float t = 0;
  while (t < 1) {
    t += StepOver(FadeDuration);
    // The fade curve is read backwards from 1 to 0. t may overshoot on the last step, so 1.1 is
    // clamped to a reading at 0.
    SetAlpha(std::clamp(FadeCurve.Evaluate(std::clamp(1.0f - t, 0.0f, 1.0f)), 0.0f, 1.0f));
    co_await eng::NextFrame();
  }
  SetAlpha(0);
  if (GameOverUI) GameOverUI->SetActive(false);
  mIsActive = false;
  eng::Log::Info("[GameOverHandler] Finished game over animation");
}

eng::Routine GameOverHandler::RollUpAnimation() {
  // The start is read once; a change of the balance during the roll-up does not show in the
  // figures.
  const int start = PlayerDataManager::sCookies;
  const int end = start + mPointsWon;
  float t = 0;
  while (t < 1) {
    t = std::min(1.0f, t + static_cast<float>(eng::Time::deltaTime()) / kRollUpDuration);
    const float blend = PointAnimationCurve.Evaluate(t);
    // From 100 with 50 points won, a blend of 0.33 gives 116.5, shown as 116.
    UpdateCookiesText(static_cast<int>(std::trunc(start + (end - start) * static_cast<double>(blend))), mBonusPoints);
    co_await eng::NextFrame();
  }
  // Ends on the exact sum even if the curve does not finish at 1.
  UpdateCookiesText(end, mBonusPoints);
}

void GameOverHandler::BuyBackIn() {
  // mIsContinuing is needed beside the page test, because the page still counts as up while a
  // confirmed buy-back fades it out.
  if (mBuyBackPending || mIsContinuing || !IsOnBuyInPage()) {
    eng::Log::Info("[GameOver] Buy back ignored: a buy-back is already under way");
    return;
  }
  ShowBuyBackFailure("");
  mBuyInClickTime = static_cast<float>(eng::Time::realtimeSinceStartup());
  eng::Log::Info("Player Clicked buy in at t: 0");
  // The countdown holds still while the revive is paid for and confirmed;
  // the failure rule takes the time spent off afterwards.
  mBuyBackPending = true;
  if (CountDownTimer) CountDownTimer->StopTimer();
  // The click time, the pending flag and the stopped timer must be in place by now: a purchase
  // that fails within this call goes straight to PlayerContinueOnFailure, which relies on all
  // three.
  if (BuyBackBtn.OnPurchaseItem) {
    BuyBackBtn.OnPurchaseItem();
  } else {
    eng::Log::Error("[GameOver] No buy-back button is bound");
    // Taking the ordinary failure path clears the pending flag and lets the countdown run on.
    PlayerContinueOnFailure(std::string("no buy-back button"));
  }
}

void GameOverHandler::PlayerContinued() {
  const double away = eng::Time::realtimeSinceStartup() - mBuyInClickTime;
  eng::Log::Info("Player returned after t: " + eng::FormatInvariant(away));
  if (!IsOnBuyInPage()) {
    // A late confirmation (say, a recovered purchase during play): its player
    // data is already applied by the purchase, but play is not reset.
    eng::Log::Warning("[GameOver] Buy-back confirmed while the buy-in page is not up; play is not reset");
    mBuyBackPending = false;
    return;
  }
  mBuyBackPending = false;
  // Set before the fade starts, so that neither another click nor a late failure text gets through
  // while it runs.
  mIsContinuing = true;
  if (CountDownTimer) {
    CountDownTimer->StopTimer();
    CountDownTimer->IncreaseTime(kBuyBackExtraSeconds);
    CountDownTimer->UpdateTimerLabel();
  }
  StartRoutine(OnPlayerContinued());
}

eng::Routine GameOverHandler::OnPlayerContinued() {
  // Play resumes only after the panel has faded and been switched off, plus one more frame.
  co_await GameOverOutAnimation();
  co_await eng::NextFrame();
  // Cleared before the handler runs, so a new game over raised from it does not have its fresh
  // state touched afterwards.
  mIsContinuing = false;
  if (mOnPlayerContinue) mOnPlayerContinue(0);
}

void GameOverHandler::ShowBuyBackFailure(const std::string& reason) {
  eng::TextLabel* label = BuyBackFailureLabel.get();
  if (label == nullptr) return;
  // Failure texts double as localization terms; a cancel's empty text says nothing.
  label->text = reason.empty() ? std::string() : LocalizationManager::getLocalization(reason);
  label->gameObject().SetActive(!reason.empty());
}

void GameOverHandler::PlayerContinueOnFailure(const std::any& reason) {
  eng::Log::Error("Failed to continue player: " + ReasonText(reason));
  const double away = eng::Time::realtimeSinceStartup() - mBuyInClickTime;
  eng::Log::Info("Player returned after t: " + eng::FormatInvariant(away));
  // Kept aside because the flag is cleared next. A failure that no pending buy-back belongs to
  // must neither restart the timer nor take time off it.
  const bool wasPending = mBuyBackPending;
  mBuyBackPending = false;
  if (IsOnBuyInPage() && !mIsContinuing) ShowBuyBackFailure(ReasonText(reason));
  if (!CountDownTimer || !wasPending || !IsOnBuyInPage()) return;
  CountDownTimer->UnpauseTimer();
  // The time spent away is charged after all: 8 seconds left and 3 away leave 5. The pending flag
  // is already down, so a countdown that ends from this can move on to the stats screen.
  CountDownTimer->IncreaseTime(-away);
}

void GameOverHandler::OnGameOverTimerEnded() {
  if (mBuyBackPending) {
    eng::Log::Warning("[GameOver] Countdown ended while a buy-back is waiting; staying");
    return;
  }
  GameplayLinks::LoadStatsScreen();
}
