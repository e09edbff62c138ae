// The battle screen's join, start, timer, bonus pick-ups, game over and
// results.
#include "gameplay/battle_state.h"

#include <algorithm>
#include <cmath>

#include "core/app/loading_screen.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/net/credential_redaction.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "gameplay/gameplay_links.h"

namespace {

// The reply's "error" text: empty when the member is missing, null or "".
std::string ErrorText(const eng::Json& reply) {
  auto it = reply.find("error");
  if (it == reply.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  // Anything else that is not null is an error too, shown as its JSON text: 404 gives "404", and
  // false gives "false", which is not empty.
  return it->dump();
}

// A whole-number member; nullopt, with the reason, when missing or unreadable.
std::optional<int> IntMember(const eng::Json& reply, const char* key, std::string* error) {
  auto it = reply.find(key);
  if (it == reply.end()) {
    *error = std::string("\"") + key + "\" is missing";
    return std::nullopt;
  }
  std::string why;
  // Booleans are refused before the conversion, so true cannot pass for a number. `why` then stays
  // empty and the message ends without a reason.
  auto value = it->is_boolean() ? std::nullopt : eng::json::TryToInt(*it, &why);
  if (!value) *error = std::string("\"") + key + "\" is no whole number" + (why.empty() ? "" : ": " + why);
  return value;
}

std::string Digits(int value) { return std::to_string(value); }

int CookiesFor(BattleResult result) {
  // These amounts only fill the placeholder in RequestPlayerBattleResults(); a results reply
  // carries its own "cookies_value".
  switch (result) {
    case BattleResult::Lose: return PlayerDataManager::LoseCookieAmount;
    case BattleResult::Tie: return PlayerDataManager::TieCookieAmount;
    case BattleResult::Win: return PlayerDataManager::WinningCookieAmount;
  }
  return 0;
}

}  // namespace

GameOverType GameOverTypeFor(BattleResult result) {
  switch (result) {
    case BattleResult::Lose: return GameOverType::Loser;
    case BattleResult::Tie: return GameOverType::Tie;
    case BattleResult::Win: return GameOverType::Winner;
  }
  // A value outside the enum gets the losing page. OnRecievedGameoverResults() checks for 0 to 2
  // before it casts, so its calls do not end up here.
  return GameOverType::Loser;
}

// --- Set-up and start ---

void BattleState::InitState(StateConfigPtr /*config*/) {
  eng::Log::Info("[BattleState] Init Battle state");
  // Set once here and not in JoinBattle(), so all tries share one time limit. Restarting it with
  // each try would keep the limit from ever being reached.
  mTimeOutT = eng::DateTime::Now();
  JoinBattle();
  if (NodeSpawner) NodeSpawner->CreateGrid();
  // The callbacks hold this reference instead of a bare pointer, so a call that comes after the
  // screen has gone does nothing.
  eng::Ref<BattleState> self(this);
  if (LifeManager) {
    // No spare life: the first loss ends the battle.
    LifeManager->InitLifeHandler(
        0, [self] { if (self) self->OnGameOver(); }, [self] { if (self) self->OnUserLostLife(); });
  }
  if (FingerInput) {
    FingerInput->InitFingerTracker([self] { if (self) self->OnPlayerFingerDown(); },
                                   [self] { if (self) self->OnPlayerFingerUp(); });
    if (NodeSpawner) FingerInput->AdjustFingerSprite(*NodeSpawner);
  }
  if (P2FingerInput && NodeSpawner) P2FingerInput->SetupTracker(*NodeSpawner);
  if (TimerText) TimerText->SetValue(TieDuration);
  RefreshPlayerInfo();
  ResetBlockerImage();
  StartRoutine(StartStateAnimation());
  // Added before the two requests, so a refresh that follows them reaches the labels. OnDestroy()
  // takes it off again.
  PlayerDataManager::OnRefreshData.Add(this, &BattleState::RefreshPlayerInfo);
  PlayerDataManager::RequestShowInfo();
  PlayerDataManager::RequestPlayerInfo();
}

eng::Routine BattleState::StartStateAnimation() {
  // The ad, when there is one, has to end before anything below starts.
  if (PlayAdOnStart) co_await StartRoutine(PlayAd("", false, kStartAdExitDelay, ""));
  // The count-up and the fade are started without waiting, so they run side by side and do not
  // hold back OnCompleteStartAnimation().
  StartRoutine(AnimationPts(0, mPrizePoints));
  StartRoutine(FadeBlockerImage(true));
  OnCompleteStartAnimation();
}

// --- Joining ---

void BattleState::JoinBattle() {
  const eng::Json payload = {{"token", GameplayLinks::PlayerToken()},
                             {"username", PlayerDataManager::GetUserName(false)},
                             {"cookies", PlayerDataManager::sCookies}};
  // Has the same three members that OnBattleJoinResponse() reads, so it passes through the same
  // checks as a server's reply.
  const eng::Json placeholder = {{"battle_sessionId", std::to_string(eng::Random::Range(1000000, 9999999))},
                                 {"oppenent_username", "Player2"},
                                 {"oppenent_cookies", eng::Random::Range(0, 1000)}};
  eng::Ref<BattleState> self(this);
  GameplayLinks::Request(ApiRequest::BattleJoin, payload, placeholder, [self](const std::string& reply) {
    if (BattleState* screen = self.get()) {
      screen->OnBattleJoinResponse(reply);
    } else {
      eng::Log::Warning("[BattleState] Join reply after the battle screen had gone: " + RedactCredentials(reply));
    }
  });
}

void BattleState::OnBattleJoinResponse(const std::string& replyText) {
  std::string reply = replyText;
  // An empty body, or a JSON string with nothing in it, becomes an empty object. That parses,
  // names no session and so leads to another try.
  if (reply.empty() || reply == "\"\"") {
    eng::Log::Error("[BattleJoin] join json was empty, reformatting to {}");
    reply = "{}";
  }
  // This copy is for the log. Parsing below uses `reply` itself, because redaction may have
  // changed the values.
  const std::string shown = RedactCredentials(reply);
  eng::Log::Info("[BattleState] try Joined to battle session with data: " + shown);
  // The join chain has one request out at a time; a reply once joined would
  // only come from a stray retry and must not replace the session.
  if (!IsSessionIdMissing()) {
    eng::Log::Warning("[BattleState] Already joined to battle session " + SessionID + "; reply ignored");
    return;
  }

  bool joined = false;
  std::string error;
  const auto parsed = eng::json::TryParseObject(reply, &error);
  if (!parsed) {
    eng::Log::Error("Error occured joining battle: " + error);
  } else if (const std::string serverError = ErrorText(*parsed); !serverError.empty()) {
    eng::Log::Error("[BattleJoin] Error occured: " + serverError);
  } else {
    // Every field is read before anything is kept, so a reply that fails
    // half-way leaves the screen exactly as unjoined as before.
    std::optional<std::string> session;
    // A reply with no id, or an empty one, is not logged as an error; it simply counts as not
    // joined and goes on to the time check.
    if (auto it = parsed->find("battle_sessionId"); it != parsed->end()) session = eng::json::TryToString(*it);
    if (session && !session->empty()) {
      std::optional<std::string> name;
      if (auto it = parsed->find("oppenent_username"); it != parsed->end()) name = eng::json::TryToString(*it, &error);
      // `error` is already filled if the name was there but unreadable, and that more exact reason
      // is kept.
      if (!name && error.empty()) error = "\"oppenent_username\" is missing";
      // The cookies are read only after a good name, so `error` keeps the first thing that went
      // wrong.
      const std::optional<int> cookies = name ? IntMember(*parsed, "oppenent_cookies", &error) : std::nullopt;
      if (!name || !cookies) {
        eng::Log::Error("Error occured joining battle: " + error);
      } else {
        // The id is stored before ConnectedToSession() is called, so it is in place when the link
        // starts. From now on the check at the top turns further replies away.
        SessionID = *session;
        if (PlayerTwoUsername) PlayerTwoUsername->text = "@" + *name;
        if (PlayerTwoPoints) PlayerTwoPoints->text = Digits(*cookies);
        eng::Log::Info("[BattleState] Succesfully Joined to battle session with data: " + shown);
        if (NetworkFingerManager) NetworkFingerManager->ConnectedToSession();
        joined = true;
      }
    }
  }
  if (joined) return;

  const double elapsed = eng::DateTime::Now().SecondsSince(mTimeOutT);
  eng::Log::Info("Timeout: " + eng::FormatInvariant(elapsed));
  // Checked only when a try has failed, so the real wait can exceed the limit by the time the last
  // request took.
  if (elapsed >= BattleConnectionTimeOut) {
    if (eng::GameObject* label = ConnectingLabel.get()) {
      if (auto* text = label->GetComponentInChildren<eng::TextLabel>(true)) text->text = kFailedToConnect;
    }
    StateManager::LoadState(StateID::MainMenu, nullptr);
    return;
  }
  StartRoutine(DelayAndRejoin());
}

eng::Routine BattleState::DelayAndRejoin() {
  // Without this pause a server that refuses at once would be asked again without a break.
  co_await eng::WaitSeconds{kJoinRetryDelay};
  JoinBattle();
}

// --- Play ---

void BattleState::RefreshPlayerInfo() {
  if (PlayerOneUsername) PlayerOneUsername->text = PlayerDataManager::GetUserName(true);
  if (PlayerOnePoints) PlayerOnePoints->text = eng::FormatN0(PlayerDataManager::sCookies);
}

eng::Routine BattleState::AnimationPts(int current, int next) {
  // Count-ups queue up in the order they were started.
  while (mIsAnimatingPoints) co_await eng::NextFrame{};
  mIsAnimatingPoints = true;
  float t = 0;
  for (;;) {
    // Capped at 1 so that a long frame cannot push the curve past its end.
    t = std::min(1.0f, t + static_cast<float>(eng::Time::deltaTime()) / PrizeAnimationDuration);
    // The curve bends the progress: going from 100 to 150, a curve value of 0.5 shows 125. The
    // fraction is cut off for display.
    const float shown = eng::LerpUnclamped(static_cast<float>(current), static_cast<float>(next),
                                           PointAnimationCurve.Evaluate(t));
    if (TotalPoints) TotalPoints->text = Digits(static_cast<int>(std::trunc(shown)));
    co_await eng::NextFrame{};
    if (t >= 1) break;
  }
  // Writes the exact total, whatever the curve gave at its end or float rounding lost.
  if (TotalPoints) TotalPoints->text = Digits(next);
  mIsAnimatingPoints = false;
}

void BattleState::IncreasePrizePoints(int amount) {
  const int old = mPrizePoints;
  // The total changes at once and only the label lags. Two quick pick-ups of 50 on a prize of 100
  // queue the count-ups 100 to 150 and 150 to 200, so the label never jumps back.
  mPrizePoints += amount;
  StartRoutine(AnimationPts(old, mPrizePoints));
}

// This only releases the clock; UpdateBattleTimer() also needs mIsGameplayActive before time runs
// down.
void BattleState::StartGameTimer(bool /*respawn*/) { mTimerRunning = true; }

void BattleState::CustomUpdate() { UpdateBattleTimer(); }

void BattleState::UpdateBattleTimer() {
  if (!mIsGameplayActive || !mTimerRunning) return;
  // Held at 0 so the label never shows a negative time.
  mTimeLeft = std::max(0.0f, mTimeLeft - static_cast<float>(eng::Time::deltaTime()));
  if (TimerText) TimerText->SetValue(mTimeLeft);
  if (mTimeLeft <= 0) TriggerTie();
}

void BattleState::TriggerTie() {
  eng::Log::Info("[BattleMode] A tie has occured");
  mTimerRunning = false;
  // Set before OnGameOver(), because the results request sends it as "tied".
  mIsTie = true;
  OnGameOver();
}

void BattleState::UpdateItems() {
  if (!mIsGameplayActive || !mCanSpawnItems || !ItemHandler) return;
  // The spawner is given the time played, not the time left: with 45 seconds left of 60 it gets
  // 15.
  ItemHandler->UpdateItemSpawn(TieDuration - mTimeLeft);
  ItemHandler->UpdateActiveItems(FingerInput ? FingerInput->GetFingerHitBox() : nullptr);
}

void BattleState::UpdateNodes() {
  // Without an opponent's finger the base class's own node update is used.
  if (!P2FingerInput) {
    GameState::UpdateNodes();
    return;
  }
  if (!NodeSpawner || !FingerInput) return;
  NodeSpawner->UpdateNodes(FingerInput->GetFingerPosition(), FingerInput->GetCorners(),
                           P2FingerInput->GetPlayerPosition(), P2FingerInput->GetCorners());
}

void BattleState::OnSpecialItemCollected(ItemType type) {
  GameState::OnSpecialItemCollected(type);
  if (type != ItemType::AdItem_2x2) return;
  // Counted apart from the prize, which grows by the same amount below. The final panel shows the
  // bonus from the results reply, not this count.
  mBonusCookies += PlayerDataManager::BonusCookieAmount;
  IncreasePrizePoints(PlayerDataManager::BonusCookieAmount);
  PlayerDataManager::CollectedAdItem();
  // The request names the session and the player but no amount, and its reply is only logged.
  const eng::Json payload = {{"battle_sessionId", SessionID}, {"token", GameplayLinks::PlayerToken()}};
  GameplayLinks::Request(ApiRequest::BattleCollectedCookie, payload, std::nullopt, [](const std::string& reply) {
    eng::Log::Info("[CollectedCookie] got response: " + RedactCredentials(reply));
  });
}

void BattleState::OnUserLostLife() {
  eng::Log::Info("[Battle] user lost life. GameOver");
  // mIgnoreEliminated holds back only the report to the server; the items are cleared and the
  // death animation plays either way.
  if (!mIgnoreEliminated) {
    const eng::Json payload = {{"battle_sessionId", SessionID}, {"token", GameplayLinks::PlayerToken()}};
    GameplayLinks::Request(ApiRequest::BattleElimiated, payload, std::nullopt, [](const std::string& reply) {
      eng::Log::Info("[BattleElimiated] got response: " + RedactCredentials(reply));
    });
  }
  if (ItemHandler) ItemHandler->ClearAllItems();
  TriggerPlayerDeathAnimation();
}

// --- Focus ---

void BattleState::OnApplicationFocus(bool hasFocus) { HandleAppFocusChanged(hasFocus); }

void BattleState::HandleAppFocusChanged(bool hasFocus) {
  eng::Log::Info(std::string("[BattleState] HandleAppFocusChanged: ") + (hasFocus ? "True" : "False"));
  // Leaving the app before play has begun, or once the game-over panel is up, has no effect on the
  // battle.
  if (!mIsGameplayActive || IsGameOverShowing()) return;
  if (!hasFocus) {
    mWasDefocused = true;
    mDefocusedAt = eng::DateTime::Now();
    eng::Log::Info("[BattleState] Player defocused gameplay app at: " + mDefocusedAt.ToGeneralString());
    return;
  }
  // Gaining focus matters only after a loss of focus seen during play, so a lone focus event does
  // not end the battle.
  if (mWasDefocused) {
    // Any absence during play ends the battle, however short.
    OnGameOver();
    // The time away and the lives are worked out for the log line alone; the battle has already
    // been ended above.
    const double away = eng::DateTime::Now().SecondsSince(mDefocusedAt);
    const int lives = LifeManager ? LifeManager->GetNumberOfLivesRemaining() : 0;
    eng::Log::Info("[BattleState] Battle player Cached time was set at: " + mDefocusedAt.ToGeneralString() +
                   " user refocused gameplay after " + eng::FormatInvariant(away) + " seconds, player has " +
                   std::to_string(lives) + " lives.");
  }
  mWasDefocused = false;
}

// --- Game over and results ---

void BattleState::OnGameOver() {
  // The timer, a lost life and a return to the app can all lead here. DisplayGameOverScreen() sets
  // the flag, so a later one cannot ask for the results a second time.
  if (mBattleEnded) {
    eng::Log::Info("[BattleState] The battle is already over; game over ignored");
    return;
  }
  GameState::OnGameOver();
}

void BattleState::DisplayGameOverScreen() {
  eng::Log::Info("[BattleState] trigger DisplayGameOverScreen");
  mBattleEnded = true;
  // Stopping the clock also keeps TriggerTie() from changing mIsTie while the results are being
  // fetched, since each retry sends that value again.
  mTimerRunning = false;
  if (NetworkFingerManager) NetworkFingerManager->DisconnectFromSession();
  // The start of the retry window, set once for the first request and all its retries.
  mResultsRequestTime = eng::DateTime::Now();
  // A negative delay skips the wait, so the first request goes out at once; retries pass
  // kResultsRetryDelay.
  StartRoutine(RequestPlayerBattleResults(-1));
}

eng::Routine BattleState::RequestPlayerBattleResults(float delay) {
  if (delay > 0) co_await eng::WaitSeconds{delay};
  const eng::Json payload = {
      {"battle_sessionId", SessionID}, {"token", GameplayLinks::PlayerToken()}, {"tied", mIsTie}};
  const auto guess = static_cast<BattleResult>(eng::Random::Range(0, 3));
  // The cookies are looked up from the same guess, so the result and its amount agree.
  const eng::Json placeholder = {{"battle_result", static_cast<int>(guess)},
                                 {"cookies_value", CookiesFor(guess)},
                                 {"bonus_cookies", mBonusCookies}};
  eng::Ref<BattleState> self(this);
  GameplayLinks::Request(ApiRequest::BattleResults, payload, placeholder, [self](const std::string& reply) {
    if (BattleState* screen = self.get()) {
      screen->OnRecievedGameoverResults(reply);
    } else {
      eng::Log::Warning("[BattleState] Results reply after the battle screen had gone: " + RedactCredentials(reply));
    }
  });
}

void BattleState::OnRecievedGameoverResults(const std::string& reply) {
  eng::Log::Info("[BattleState] OnRecievedGameoverResults: " + RedactCredentials(reply));
  std::string error;
  const auto parsed = eng::json::TryParseObject(reply, &error);
  std::optional<int> result;
  std::optional<int> cookies;
  std::optional<int> bonus;
  if (!parsed) {
    error = "the results reply is no JSON object" + (error.empty() ? std::string() : ": " + error);
  } else {
    error = ErrorText(*parsed);
  }
  // A reply that names no page is an error like any other, so it is retried
  // and in the end falls back to a loss instead of leaving the overlay up.
  if (parsed && error.empty()) {
    result = IntMember(*parsed, "battle_result", &error);
    // Checked before the cast below: a 3 would become a BattleResult that has no page.
    if (result && (*result < 0 || *result > 2)) {
      error = "\"battle_result\" " + std::to_string(*result) + " is no battle result";
      result.reset();
    }
    // Each member is read only if the one before it was good, so `error` names the first failure,
    // and one bad member is enough to cause a retry.
    if (result) cookies = IntMember(*parsed, "cookies_value", &error);
    if (cookies) bonus = IntMember(*parsed, "bonus_cookies", &error);
  }

  if (result && cookies && bonus) {
    if (GameOverManager) {
      GameOverManager->ShowGameOver(GameOverTypeFor(static_cast<BattleResult>(*result)), *cookies, *bonus);
    }
    // The overlay is closed only if a retry here opened it, and only after the panel has been
    // asked for.
    if (mShowingResultsLoading) {
      mShowingResultsLoading = false;
      LoadingScreen::StopLoadingScreen();
    }
    return;
  }

  eng::Log::Error("An error occured on OnRecievedGameoverResults: " + error);
  const double elapsed = eng::DateTime::Now().SecondsSince(mResultsRequestTime);
  // The time counts from the first request. A failure inside the window, its very end included,
  // brings another try; a later one gives up.
  if (elapsed <= kResultsRetryWindow) {
    eng::Log::Error("[BattleState.OnRecievedGameoverResults] Retrying with timeout: " + eng::FormatInvariant(elapsed));
    StartRoutine(RequestPlayerBattleResults(kResultsRetryDelay));
    // Several failures in a row share one overlay, so a single StopLoadingScreen() matches it.
    if (!mShowingResultsLoading) {
      mShowingResultsLoading = true;
      LoadingScreen::CreateNewLoadingScreen(OverlayParent(), nullptr, true, -1);
    }
    return;
  }
  eng::Log::Error("[BattleState.OnRecievedGameoverResults] failed with a timeout of: " +
                  eng::FormatInvariant(elapsed));
  // With no usable reply in time the player sees a loss with no cookies and no bonus, and can
  // leave by the panel.
  if (GameOverManager) GameOverManager->ShowGameOver(GameOverType::Loser, 0, 0);
  if (mShowingResultsLoading) {
    mShowingResultsLoading = false;
    LoadingScreen::StopLoadingScreen();
  }
}

void BattleState::OnDestroy() {
  // Matches the Add in InitState(); without it a later refresh would call into a screen that no
  // longer exists.
  PlayerDataManager::OnRefreshData.Remove(this, &BattleState::RefreshPlayerInfo);
  GameState::OnDestroy();
}
