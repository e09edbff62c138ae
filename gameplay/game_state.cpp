// The game screen's start, play loop, game over and results.
#include "gameplay/game_state.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/app/loading_screen.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/net/credential_redaction.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/scene/resources.h"
#include "engine/scene/time.h"
#include "gameplay/gameplay_links.h"

namespace {

// A reply member read the way the server's loose booleans are meant: true,
// a non-zero number or the text "true" (any case); anything else is false.
bool ToBoolean(const eng::Json& reply, const char* key) {
  // A missing key counts as false, so a reply without "is_winner" or "buyin_active" ends up at
  // AdmitDefeatBtn instead of failing.
  auto it = reply.find(key);
  if (it == reply.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) {
    std::string text = it->get<std::string>();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text != "false") {
      eng::Log::Warning(std::string("[GameState] Results member ") + key + " is no boolean: " + text);
    }
    return false;
  }
  return false;
}

// The reply's "error" text: empty when the member is missing, null or "".
std::string ErrorText(const eng::Json& reply) {
  auto it = reply.find("error");
  if (it == reply.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  // An error that is no string still counts: 5 gives "5", and even false gives "false". Either is
  // non-empty, so the caller treats the reply as failed.
  return it->dump();
}

}  // namespace

// --- Set-up and start ---

void GameState::InitState(StateConfigPtr /*config*/) {
  eng::Log::Info("[GameState] Init Gameplay state");
  // A new game: the last one's reason for being out no longer applies.
  PlayerDataManager::SetOutAtCountdownEnd(false);
  // OnDestroy removes this handler again; the two calls must name the same object and method.
  PlayerDataManager::OnRefreshData.Add(this, &GameState::OnPlayerDataRefreshed);
  SessionID = kMainEventSession;
  if (LifeManager) LifeManager->SetSessionID(kMainEventSession);
  if (NodeSpawner) NodeSpawner->CreateGrid();

  // The components keep these callbacks and may call them after the screen has gone, so each one
  // tests the reference instead of using a bare this.
  eng::Ref<GameState> self(this);
  if (GameOverManager) {
    GameOverManager->SubscribeToPlayerContinue([self](int lives) {
      if (self) self->OnPlayerContinued(lives);
    });
  }
  if (LifeManager) {
    LifeManager->InitLifeHandler(
        DefaultNumOfLives, [self] { if (self) self->OnGameOver(); },
        [self] { if (self) self->OnUserLostLife(); });
  }
  if (FingerInput) {
    FingerInput->InitFingerTracker([self] { if (self) self->OnPlayerFingerDown(); },
                                   [self] { if (self) self->OnPlayerFingerUp(); });
    if (NodeSpawner) FingerInput->AdjustFingerSprite(*NodeSpawner);
  }
  ResetBlockerImage();
  if (PlayerOneUsername) PlayerOneUsername->text = PlayerDataManager::GetUserName(true);
  // The event only reports later refreshes, so the remaining-players label is filled once by hand.
  // The lives are left alone here as long as play has not begun.
  OnPlayerDataRefreshed();
  StartRoutine(StartStateAnimation());
}

// A video named in the ad settings wins over both built-in ones; AdsEnabled only chooses between
// those two when the setting is empty.
std::string GameState::ChoosePreGameVideo() {
  const AdSettings& ads = PlayerDataManager::AdConfig;
  if (!ads.PreGameVideo.empty()) return ads.PreGameVideo;
  return ads.AdsEnabled ? kPreGameVideoAd : kPreGameVideoNormal;
}

eng::Routine GameState::StartStateAnimation() {
  if (PlayAdOnStart) {
    co_await StartRoutine(PlayAd(ChoosePreGameVideo(), false, kPreGameAdExitDelay, ""));
  }
  // Passing true runs the dissolve from 0 to 1, which clears the blocker off the screen. The
  // countdown starts only after this has finished.
  co_await StartRoutine(FadeBlockerImage(true));
  OnCompleteStartAnimation();
  // From here the hearts show the server's count, not the set-up's.
  if (LifeManager) LifeManager->SetLives(PlayerDataManager::GetNumOfLives());
}

void GameState::OnCompleteStartAnimation() {
  State::OnCompleteStartAnimation();
  // The finger must be tracked before the countdown starts, because the countdown's end checks
  // whether it is pressed.
  if (FingerInput) FingerInput->SetActive(true);
  StartRoutine(StartCountDownTimer(false));
}

eng::Routine GameState::PlayAd(std::string url, bool canExit, float delay, std::string promoURL) {
  eng::Log::Info("Start Ad");
  // Set before the opener is called: if the ad closed at once, setting it afterwards would
  // overwrite OnAdClosed's false and the loop below would never end.
  mIsPlayingAd = true;
  if (OpenPopUpAd) {
    eng::Ref<GameState> self(this);
    OpenPopUpAd(OverlayParent(), url, [self] { if (self) self->OnAdClosed(); }, canExit, delay, promoURL);
  } else {
    eng::Log::Warning("[GameState] No video ad opener is set; the ad is skipped");
    // Clears the flag just set, so the wait below falls straight through when there is no opener.
    OnAdClosed();
  }
  while (mIsPlayingAd) co_await eng::NextFrame();
  eng::Log::Info("Completed Ad");
}

eng::Routine GameState::FadeBlockerImage(bool show) {
  const float start = show ? 0.0f : 1.0f;
  const float end = show ? 1.0f : 0.0f;
  if (eng::Image* effect = BlockerImageAffect.get()) effect->dissolve = start;
  if (eng::GameObject* blocker = BlockerImage.get()) blocker->SetActive(true);
  float t = 0;
  while (t < 1) {
    // The clamp makes the last step land on exactly 1, so the curve's end value is shown whatever
    // the frame rate. With a duration of 1 s, t = 0.99 and a 0.016 s frame give 1, not 1.006.
    t = std::min(1.0f, t + static_cast<float>(eng::Time::deltaTime()) / kBlockerDuration);
    // The reference is looked up again every frame, since the image may be destroyed while the
    // routine is suspended.
    if (eng::Image* effect = BlockerImageAffect.get()) {
      effect->dissolve = eng::LerpUnclamped(start, end, BlockerCurve.Evaluate(t));
    }
    co_await eng::NextFrame();
  }
  if (eng::GameObject* blocker = BlockerImage.get()) blocker->SetActive(false);
}

void GameState::ResetBlockerImage() {
  if (eng::Image* effect = BlockerImageAffect.get()) effect->dissolve = 0;
  if (eng::GameObject* blocker = BlockerImage.get()) blocker->SetActive(true);
}

eng::Routine GameState::EndStateAnimation() {
  // The state manager runs this routine and may outlive the screen.
  eng::Ref<GameState> self(this);
  eng::Log::Info("Starting Custom end state animation for state: " + StateName);
  // The screen can be destroyed during this wait, so no member may be touched afterwards until
  // self has been checked.
  co_await StartRoutine(FadeBlockerImage(false));
  if (!self) co_return;
  OnCompleteEndAnimation();
  EndState();
}

// --- Countdown and play ---

bool GameState::IsPlaceFingerNowDone() const {
  const PlaceFingerNowHandler* overlay = PlaceFingerNowManager.get();
  // Without an overlay there is nothing to wait for.
  return overlay == nullptr || overlay->IsCompleted() || overlay->RefocusedAfterTimer();
}

eng::Routine GameState::StartCountDownTimer(bool respawn) {
  // While this is set, lifting the finger costs no life, OnGameOver is only noted for later, and
  // refreshed player data does not resync the hearts.
  mIsCountingDown = true;
  mGameOverDuringCountdown = false;
  // InitState fills SessionID, so this normally passes at once. A screen whose session is still
  // empty waits here with the connecting label shown, before the overlay's timer starts.
  if (IsSessionIdMissing()) {
    if (eng::GameObject* label = ConnectingLabel.get()) label->SetActive(true);
    while (IsSessionIdMissing()) co_await eng::NextFrame();
    if (eng::GameObject* label = ConnectingLabel.get()) label->SetActive(false);
  }
  if (PlaceFingerNowHandler* overlay = PlaceFingerNowManager.get()) overlay->Show(FingerOnAppNowTimer);
  while (!IsPlaceFingerNowDone()) co_await eng::NextFrame();
  bool refocusedLate = false;
  if (PlaceFingerNowHandler* overlay = PlaceFingerNowManager.get()) {
    refocusedLate = overlay->RefocusedAfterTimer();
    overlay->Hide();
  }
  // Must be cleared before the OnGameOver calls below, which would otherwise take the countdown
  // branch and just note the game over again.
  mIsCountingDown = false;
  // Reads the held game over and clears it in one step, so it cannot leak into a later countdown.
  const bool heldGameOver = std::exchange(mGameOverDuringCountdown, false);

  // Lives lost while the countdown ran (time away after the finger went
  // down) or a game over it held: out now, nobody plays on with -1 lives.
  const bool outOfLives = LifeManager && LifeManager->GetNumberOfLivesRemaining() < 0;
  // Zero lives still plays on; only a count below zero is out. A game over whose panel is already
  // up is not raised twice.
  if ((outOfLives || heldGameOver) && !IsGameOverShowing()) {
    eng::Log::Info("[GameState] Out of lives at the countdown's end");
    OnGameOver();
    co_return;
  }

  const bool pressed = FingerInput && FingerInput->GetFingerState() == FingerState::Pressed;
  // A pressed finger is not enough if the player came back to the app after the overlay's timer:
  // that case goes to the else branch.
  if ((pressed && !refocusedLate) || IsGameOverShowing()) {
    PlayerDataManager::SetOutAtCountdownEnd(false);
    StartGameTimer(respawn);
    // Runs after a continue as well, because OnGameOver stopped the spawning, whereas
    // StartGameTimer does nothing on a respawn.
    if (ItemHandler) ItemHandler->StartSpawningItems();
  } else {
    // No finger on the screen when the countdown ends: out, with no life
    // request for it. The stats screen tells the player why.
    PlayerDataManager::SetOutAtCountdownEnd(true);
    OnGameOver();
  }
}

void GameState::StartGameTimer(bool respawn) {
  // After a continue the show clock is left as it is; starting it again would reset the time that
  // the items and the results rely on.
  if (respawn || !TimerManager) return;
  eng::Ref<GameState> self(this);
  // The clock's eliminated and winner actions both lead to OnGameOver, because the server's
  // results reply decides which page the player sees.
  TimerManager->StartTimer(
      SessionID, [self] { if (self) self->OnGameOver(); }, [self] { if (self) self->OnGameOver(); });
}

void GameState::OnPlayerFingerDown() {
  // The first press starts play, even during the countdown. Later presses are ignored until
  // OnGameOver clears the flag, so putting the finger back after a lost life does not start a new
  // game.
  if (mIsGameplayActive || IsGameOverShowing()) {
    eng::Log::Info("[GameState] ==== Ignored finger down =====");
    return;
  }
  eng::Log::Info("[GameState] ============= Started new game =====================");
  mIsGameplayActive = true;
}

void GameState::OnPlayerFingerUp() {
  if (IsGameOverShowing() || mIsCountingDown) return;
  if (LifeManager) LifeManager->LostLife();
}

void GameState::OnUserLostLife() {
  eng::Log::Info(
      "[GameState] User lost a life, reset them to pressed in 3 seconds if they haven't already pressed the screen");
  // Only the items on screen go; spawning carries on, unlike in OnGameOver.
  if (ItemHandler) ItemHandler->ClearAllItems();
  TriggerPlayerDeathAnimation();
}

void GameState::TriggerPlayerDeathAnimation() {
  eng::GameObject* hitBox = FingerInput ? FingerInput->GetFingerHitBox() : nullptr;
  eng::GameObject* parent = hitBox ? hitBox->parent() : nullptr;
  if (parent == nullptr || parent->isDestroying()) return;
  eng::GameObject* effect = eng::Resources::Instantiate(kPlayerDeathEffect, parent);
  if (effect == nullptr) return;
  effect->SetName(gameObject().name() + "_deathAnimation");
  // The effect shares the hit box's parent, so the hit box's local position can be copied without
  // conversion.
  effect->rectTransform().SetLocalPosition(hitBox->rectTransform().localPosition());
}

void GameState::Update() {
  UpdateNodes();
  UpdateItems();
  CustomUpdate();
}

void GameState::UpdateNodes() {
  // There is no check for active play here, so the grid follows the finger before the game starts
  // and after it ends.
  if (!NodeSpawner || !FingerInput) return;
  NodeSpawner->UpdateNodes(FingerInput->GetFingerPosition(), FingerInput->GetCorners());
}

void GameState::UpdateItems() {
  // Items stand still until the first press sets mIsGameplayActive, and again once OnGameOver
  // clears it.
  if (!mIsGameplayActive || !mCanSpawnItems || !ItemHandler) return;
  const double eventSeconds = TimerManager ? TimerManager->GetElsapedTime() : 0.0;
  ItemHandler->UpdateItemSpawn(eventSeconds);
  ItemHandler->UpdateActiveItems(FingerInput ? FingerInput->GetFingerHitBox() : nullptr);
}

void GameState::CustomUpdate() {}

void GameState::OnSpecialItemCollected(ItemType type) {
  eng::Log::Info("Player collected the special item: " + ItemTypeName(type));
}

void GameState::OnPlayerDataRefreshed() {
  if (PlayersRemaing) PlayersRemaing->text = "#" + eng::FormatN0(PlayerDataManager::GetAcivePlayers());
  const int lives = PlayerDataManager::GetNumOfLives();
  // The server's count replaces the local one only during play. With 2 hearts shown and 1 on the
  // server, ResyncLives(1) is called; equal counts are left alone so nothing is triggered
  // needlessly.
  if (mIsGameplayActive && !mIsCountingDown && LifeManager && lives != LifeManager->GetNumberOfLivesRemaining()) {
    LifeManager->ResyncLives(lives);
  }
}

// --- Game over and results ---

void GameState::OnGameOver() {
  if (mIsCountingDown && !IsGameOverShowing()) {
    // The countdown's end decides; it must not forget this one.
    eng::Log::Info("[GameState] Game over during the countdown, held for its end");
    mGameOverDuringCountdown = true;
    return;
  }
  if (mIsCountingDown || IsGameOverShowing()) return;
  eng::Log::Info("[GameState] ============= Game Over =====================");
  // Comes first so that IsGameOverShowing holds during the steps below: a finger-up raised by
  // forcing the finger up then costs no life, and a second OnGameOver is ignored.
  if (GameOverManager) GameOverManager->SetAsActive();
  // Also lets OnPlayerFingerDown start play again if the player continues.
  mIsGameplayActive = false;
  TriggerPlayerDeathAnimation();
  if (FingerInput) FingerInput->SetFingerState(FingerState::Up);
  if (ItemHandler) {
    // Clearing alone would let new items appear behind the panel.
    ItemHandler->StopSpawningItems();
    ItemHandler->ClearAllItems();
  }
  if (FingerInput) FingerInput->SetActive(false);
  DisplayGameOverScreen();
}

void GameState::DisplayGameOverScreen() {
  // Kept once, so every retry sends the same game time, however late it goes out.
  if (TimerManager) mGameTimeElapsed = TimerManager->GetElsapedTime();
  // The retry window is measured from here, so time spent waiting for the death report counts
  // towards it.
  mResultsRequestedAt = eng::DateTime::Now();
  // The last heart's "event/died" leaves in the same frame as this: the
  // results are asked for only once the server has counted that death, or
  // they may come back without the revive offer.
  if (LifeHandler* lives = LifeManager.get(); lives != nullptr && lives->IsReportingDeath()) {
    eng::Log::Info("[GameState] Waiting for the death report before asking for the results");
    eng::Ref<GameState> self(this);
    lives->AfterDeathsReported([self] {
      // The reports may finish after the screen was destroyed or while it is being torn down; no
      // routine may be started on it then.
      if (GameState* screen = self.get(); screen != nullptr && !screen->isDestroying()) {
        screen->StartRoutine(screen->RequestPlayerEventResults(-1));
      }
    });
    return;
  }
  // Any delay of 0 or less sends the request without waiting; only retries pass a positive one.
  StartRoutine(RequestPlayerEventResults(-1));
}

eng::Routine GameState::RequestPlayerEventResults(float delay) {
  if (delay > 0) co_await eng::WaitSeconds{delay};
  const eng::Json payload = {
      {"event_sessionId", SessionID}, {"token", GameplayLinks::PlayerToken()}, {"time", mGameTimeElapsed}};
  const eng::Json placeholder = {{"is_winner", eng::Random::Range(0, 5) == 0},
                                 {"buyin_active", eng::Random::Range(0, 2) == 1},
                                 {"game_time_elapsed", TimerManager ? TimerManager->GetElsapedTime() : 0.0}};
  eng::Ref<GameState> self(this);
  GameplayLinks::Request(ApiRequest::MainEventResults, payload, placeholder, [self](const std::string& reply) {
    if (GameState* screen = self.get()) {
      screen->OnRecievedGameoverResults(reply);
    } else {
      eng::Log::Warning("[GameState] Results reply after the game screen had gone: " + RedactCredentials(reply));
    }
  });
}

void GameState::OnRecievedGameoverResults(const std::string& reply) {
  eng::Log::Info("[GameState] OnRecievedGameoverResults: " + RedactCredentials(reply));
  PlayerDataManager::SetPlayerStats(reply);

  std::string error;
  const std::optional<eng::Json> parsed = eng::json::TryParseObject(reply, &error);
  // A reply that is no object cannot say who won; it is retried like an
  // error, so the overlay never stays up for good.
  if (!parsed) {
    // The text is never empty, so an unreadable reply always reaches the retry path below.
    error = "the results reply is no JSON object" + (error.empty() ? std::string() : ": " + RedactParseError(error));
  } else {
    error = ErrorText(*parsed);
  }

  if (parsed && error.empty()) {
    // The winner is checked first, so a reply with both members true shows the winner page and no
    // buy-in.
    if (ToBoolean(*parsed, "is_winner")) {
      if (GameOverManager) GameOverManager->ShowGameOver(GameOverType::ContestWinner, 0, 0);
    } else if (ToBoolean(*parsed, "buyin_active")) {
      if (GameOverManager) GameOverManager->ShowGameOver(GameOverType::BuyIn, 0, 0);
    } else {
      // Neither winner nor buy-in: no page is shown, and the player is reported out and sent to
      // the stats screen.
      AdmitDefeatBtn();
    }
    if (mShowingLoadingScreen) {
      mShowingLoadingScreen = false;
      LoadingScreen::StopLoadingScreen();
    }
    return;
  }

  eng::Log::Error("An error occured on OnRecievedGameoverResults: " + error);
  const double waited = eng::DateTime::Now().SecondsSince(mResultsRequestedAt);
  // The window limits when a retry may be scheduled, not when it is sent. A failure at 118 s still
  // retries at about 123 s; if that fails too, the screen gives up.
  if (waited <= kResultsRetryWindow) {
    eng::Log::Error("[OnRecievedGameoverResults] Retrying with timeout: " + eng::FormatInvariant(waited));
    StartRoutine(RequestPlayerEventResults(kResultsRetryDelay));
    // The loading screen is opened on the first failure only and stays up across retries; the flag
    // stops each further failure from stacking another one.
    if (!mShowingLoadingScreen) {
      mShowingLoadingScreen = true;
      LoadingScreen::CreateNewLoadingScreen(OverlayParent(), nullptr, true, -1);
    }
    return;
  }
  eng::Log::Error("[OnRecievedGameoverResults] failed with a timeout of: " + eng::FormatInvariant(waited));
  GameplayLinks::LoadStatsScreen();
  if (mShowingLoadingScreen) {
    mShowingLoadingScreen = false;
    LoadingScreen::StopLoadingScreen();
  }
}

void GameState::AdmitDefeatBtn() {
  const eng::Json payload = {{"event_sessionId", SessionID},
                             {"token", GameplayLinks::PlayerToken()},
                             {"time", PlayerDataManager::GetPlayerTime()}};
  // The callback captures nothing from the screen, so the stats screen still loads if this screen
  // has gone by the time the reply arrives.
  GameplayLinks::Request(ApiRequest::MainEventElimiated, payload, std::nullopt,
                         [](const std::string&) { GameplayLinks::LoadStatsScreen(); });
}

void GameState::OnPlayerContinued(int lives) {
  // The lives must be set before the countdown, whose end would otherwise still find a count below
  // zero and call OnGameOver again.
  if (LifeManager) LifeManager->SetLivesAndContinue(lives);
  // OnGameOver switched the finger input off; without this the new countdown could never see a
  // press.
  if (FingerInput) FingerInput->SetActive(true);
  StartRoutine(StartCountDownTimer(true));
  eng::Log::Info("[GameState] ============= Continued new game =====================");
}

void GameState::OnApplicationFocus(bool hasFocus) { HandleAppFocusChanged(hasFocus); }

void GameState::HandleAppFocusChanged(bool hasFocus) {
  if (!mIsGameplayActive || IsGameOverShowing() || !IsMainEvent) return;
  if (!hasFocus) {
    mWasDefocused = true;
    mDefocusedAt = eng::DateTime::Now();
    eng::Log::Info("Player defocused gameplay app at: " + mDefocusedAt.ToGeneralString());
    return;
  }
  // A focus event without an earlier loss of focus during play costs nothing.
  if (mWasDefocused) {
    double away = eng::DateTime::Now().SecondsSince(mDefocusedAt);
    const int lives = LifeManager ? LifeManager->GetNumberOfLivesRemaining() : 0;
    eng::Log::Info("Cached time was set at: " + mDefocusedAt.ToGeneralString() + " user refocused gameplay after " +
                   eng::FormatInvariant(away) + " seconds, player has " + std::to_string(lives) + " lives.");
    // From 20 s on the player is reported out directly, without going through OnGameOver, so
    // neither the results request nor the revive offer follows.
    if (away >= kAwayKickSeconds) {
      eng::Log::Info("Player background app for too long, will auto kick player");
      AdmitDefeatBtn();
    } else {
      int lost = 0;
      int count = lives;
      // Each started 3 s costs one life. With 2 lives, 6 s away leaves 0, since the time left
      // reaches exactly 0 after two losses; 7 s costs a third and leaves -1. The count never drops
      // below -1, and one that is already negative is left alone.
      if (lives >= 0 && away > 0) {
        for (;;) {
          const int before = count;
          --count;
          if (LifeManager) LifeManager->TriggerLostLifeAnimation(count);
          ++lost;
          if (before <= 0) break;
          away -= kAwaySecondsPerLife;
          if (away <= 0) break;
        }
      }
      // Hands over the final count in one call after the per-life animations. If this happens
      // during a countdown, a result of -1 is acted on when the countdown ends.
      if (LifeManager) LifeManager->ResyncLives(count);
      eng::Log::Info("Player lost a total of " + std::to_string(lost) + " lives");
    }
  }
  mWasDefocused = false;
}

// Without this the next data refresh would call into a destroyed screen.
void GameState::OnDestroy() { PlayerDataManager::OnRefreshData.Remove(this, &GameState::OnPlayerDataRefreshed); }

eng::GameObject* GameState::OverlayParent() {
  return UICanvasGroup ? &UICanvasGroup->gameObject() : &gameObject();
}
