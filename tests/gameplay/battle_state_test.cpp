// The battle screen driven the way the game drives it: the "BattleMode"
// scene built whole, frames on the test clock, a touch on the grid, and the
// backend requests caught at the gameplay hooks and answered by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/data/player_data_manager.h"
#include "core/data/pref_keys.h"
#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/ui/input.h"
#include "engine/base/saved_settings.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"
#include "gameplay/battle_scene.h"
#include "gameplay/gameplay_links.h"
#include "tests/gameplay/gameplay_screen_fixture.h"

namespace {

using P = PlayerDataManager;

using gameplaytest::SentRequest;

// The grid's centre on the 1080 x 1920 screen (the canvas is 1:1 there).
constexpr eng::Vec2 kGridCentre{540, 880};

const char* kJoined = R"({"battle_sessionId":"4242424","oppenent_username":"Bo","oppenent_cookies":42})";

// Each test gets a battle scene that is built but not started, so it can still change the screen
// before calling Start(). Requests pile up in `sent` and stay unanswered until the test calls a
// stored onReply, which lets it choose both the moment and the text of the server's reply.
class BattleScreenTest : public gameplaytest::GameplayScreenFixture {
 protected:
  void SetUp() override {
    GameplayScreenFixture::SetUp();
    P::sShowState = ShowState::Pregame;
    P::sCookies = 1234;
    P::BonusCookieAmount = 5;
    P::AdConfig.AdsEnabled = false;
    P::SavePlayerToken("tok-battle");
    // No item turns up unless a test spawns one: an untouched checkpoint
    // would cost the battle's only life.
    ItemSpawner::SetRandomSpawnTime(1e6f, 1e6f);
    P::SaveUsername("ana");
    // The reply callback is moved into the record instead of being run, so no request completes by
    // itself. `ph` is the optional sample reply that goes with a request; tests read it as
    // `placeholder`.
    GameplayLinks::SendRequest = [this](ApiRequest r, const eng::Json& payload, const std::optional<eng::Json>& ph,
                                        std::function<void(const std::string&)> onReply) {
      sent.push_back({r, payload, ph, std::move(onReply)});
    };
    // Battles only spawn checkpoints here unless a test wants sponsors.
    GameplayLinks::CanSpawnAdItem = [] { return false; };
    // The builder captures the fixture and runs during LoadFirstScene below, which is how `screen`
    // gets its value.
    eng::SceneRegistry::Register("BattleUnderTest", [this](eng::Scene& scene) {
      screen = BuildBattleScene(scene, GameSceneLinks{});
    });
    ASSERT_TRUE(host->world().LoadFirstScene("BattleUnderTest"));
    ASSERT_TRUE(screen);
    screen->PlayAdOnStart = false;
  }
  // The spawn times are set through a static call and would carry over to the next test, so the
  // defaults go back here.
  void TearDown() override {
    ItemSpawner::SetRandomSpawnTime(ItemSpawner::kDefaultMinSpawnDuration, ItemSpawner::kDefaultMaxSpawnDuration);
    GameplayScreenFixture::TearDown();
  }

  void Start() { screen->StartState(nullptr, nullptr); }
  void Press() { eng::Input::InjectTouch(0, eng::TouchPhase::Began, kGridCentre); }
  void Lift() { eng::Input::InjectTouch(0, eng::TouchPhase::Ended, kGridCentre); }

  // Set up, joined, the finger down through the countdown: playing.
  void PlayFromStart() {
    Start();
    ASSERT_NE(Last(ApiRequest::BattleJoin), nullptr);
    Last(ApiRequest::BattleJoin)->onReply(kJoined);
    Press();
    // Waiting for the countdown to be on before waiting for it to be off keeps the second wait
    // from passing before it has begun. Both waits are bounded, so a stuck countdown fails the
    // test instead of hanging it.
    ASSERT_TRUE(host->RunUntil([&] { return screen->isCountingDown(); }, 200));
    ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown(); }, 2000));
    ASSERT_TRUE(screen->IsGameplayActive());
    ASSERT_TRUE(screen->isTimerRunning());
  }
  bool ConnectingShown() { return screen->ConnectingLabel->activeSelf(); }
  std::string ConnectingText() {
    return screen->ConnectingLabel->GetComponentInChildren<eng::TextLabel>(true)->text;
  }
  // Reads the label of the win page even when the loss page is up; the panel writes the same
  // cookie text to both labels, as the tie test in game_over_test.cpp checks.
  std::string CookiesShown() { return screen->GameOverManager->CookiesValueWin->text; }

  eng::Ref<BattleState> screen;
};

TEST_F(BattleScreenTest, SetUpShowsThePlayersTheTimerAndCountsThePrizeUp) {
  Start();
  auto join = Sent(ApiRequest::BattleJoin);
  ASSERT_EQ(join.size(), 1u);
  EXPECT_EQ(join[0]->payload["token"], "tok-battle");
  EXPECT_EQ(join[0]->payload["username"], "ana");
  EXPECT_EQ(join[0]->payload["cookies"], 1234);
  ASSERT_TRUE(join[0]->placeholder);
  // The sample's session id is text, so it is parsed before the range check; the accepted range,
  // 1000000 to 9999998, keeps it at seven digits.
  const int sampleId = std::stoi((*join[0]->placeholder)["battle_sessionId"].get<std::string>());
  EXPECT_GE(sampleId, 1000000);
  EXPECT_LT(sampleId, 9999999);
  EXPECT_EQ((*join[0]->placeholder)["oppenent_username"], "Player2");
  EXPECT_EQ(screen->PlayerOneUsername->text, "@ana");
  EXPECT_EQ(screen->PlayerOnePoints->text, "1,234");
  EXPECT_NE(screen->TimerText->TimerLabel->text.find("05"), std::string::npos) << screen->TimerText->TimerLabel->text;
  // The prize counts up to 10: after 0.25 s it must still be on its way, and after 0.65 s in all
  // it must have arrived.
  host->RunFor(0.25);
  const int half = std::stoi(screen->TotalPoints->text);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 10);
  host->RunFor(0.4);
  EXPECT_EQ(screen->TotalPoints->text, "10");
  // Waiting for the join: the connecting label, no countdown, and the
  // opponent's finger already moving on the offline source.
  EXPECT_TRUE(ConnectingShown());
  EXPECT_TRUE(screen->isCountingDown());
  EXPECT_FALSE(host->log().Contains("Showing TouchNowAnimation"));
  EXPECT_TRUE(Sent(ApiRequest::BattlePing).empty());
}

// The cases run one after another on a single screen. Each bad reply answers the newest join, and
// the retry it causes is the join that the next case answers. Eight cases of 5.1 s take 40.8 s,
// well within the 120 s after which failed joins send the player to the menu.
TEST_F(BattleScreenTest, JoinReplyTable) {
  struct Case {
    const char* name;
    const char* reply;
    const char* logged;
  };
  const Case cases[] = {
      {"empty", "", "[BattleJoin] join json was empty, reformatting to {}"},
      {"two quotes", R"("")", "[BattleJoin] join json was empty, reformatting to {}"},
      {"an error", R"({"error":"Battle mode is switched off"})", "[BattleJoin] Error occured: Battle mode is switched off"},
      {"not JSON", "<html>", "Error occured joining battle: "},
      {"no session", R"({"oppenent_username":"Bo","oppenent_cookies":1})", "Timeout: "},
      {"an empty session", R"({"battle_sessionId":"","oppenent_username":"Bo","oppenent_cookies":1})", "Timeout: "},
      {"no opponent", R"({"battle_sessionId":"77"})", "Error occured joining battle: "},
      {"cookies that are no number", R"({"battle_sessionId":"77","oppenent_username":"Bo","oppenent_cookies":"lots"})",
       "Error occured joining battle: "},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neighbouring cases expect the same line, so the log is emptied to keep an earlier case from
    // satisfying a later one.
    host->log().Clear();
    const size_t joins = Sent(ApiRequest::BattleJoin).size();
    Last(ApiRequest::BattleJoin)->onReply(c.reply);
    EXPECT_TRUE(host->log().Contains(c.logged));
    // Nothing half-kept: no session, no relay, still waiting.
    EXPECT_TRUE(screen->IsSessionIdMissing());
    EXPECT_FALSE(screen->NetworkFingerManager->isConnected());
    // 4.9 s and then 0.2 s put the checks on either side of the 5 s retry: no new join at 4.9 s,
    // exactly one more at 5.1 s.
    host->RunFor(4.9);
    EXPECT_EQ(Sent(ApiRequest::BattleJoin).size(), joins) << "the next join waits 5 s";
    host->RunFor(0.2);
    EXPECT_EQ(Sent(ApiRequest::BattleJoin).size(), joins + 1);
    EXPECT_TRUE(ConnectingShown());
    EXPECT_TRUE(Sent(ApiRequest::BattlePing).empty());
  }

  // A good reply: the opponent shown, the relay connected, the countdown on.
  Last(ApiRequest::BattleJoin)->onReply(kJoined);
  EXPECT_EQ(screen->GetSessionID(), "4242424");
  EXPECT_EQ(screen->PlayerTwoUsername->text, "@Bo");
  EXPECT_EQ(screen->PlayerTwoPoints->text, "42");
  EXPECT_TRUE(screen->NetworkFingerManager->isConnected());
  ASSERT_EQ(Sent(ApiRequest::BattlePing).size(), 1u);
  EXPECT_EQ(Last(ApiRequest::BattlePing)->payload["battle_sessionId"], "4242424");
  host->Steps(2);
  EXPECT_FALSE(ConnectingShown());
  EXPECT_TRUE(host->log().Contains("Showing TouchNowAnimation"));
  // A stray later reply does not replace the session.
  const size_t joins = Sent(ApiRequest::BattleJoin).size();
  // This reply is well formed; it is refused because a session is already held.
  screen->OnBattleJoinResponse(R"({"battle_sessionId":"999","oppenent_username":"Cy","oppenent_cookies":1})");
  EXPECT_EQ(screen->GetSessionID(), "4242424");
  EXPECT_EQ(screen->PlayerTwoUsername->text, "@Bo");
  host->RunFor(6);
  EXPECT_EQ(Sent(ApiRequest::BattleJoin).size(), joins);
}

TEST_F(BattleScreenTest, JoinsThatKeepFailingEndOnTheMenuAfter120Seconds) {
  Start();
  int answered = 0;
  while (host->log().Count("Load the state: MainMenu") == 0 && answered < 40) {
    Last(ApiRequest::BattleJoin)->onReply(R"({"error":"busy"})");
    ++answered;
    // 5.05 s lets the 5 s retry go out, so the next pass finds a fresh join to answer. The 24th
    // reply comes at 116.15 s and is still retried; the 25th at 121.2 s is not.
    host->RunFor(5.05);
  }
  EXPECT_EQ(host->log().Count("Load the state: MainMenu"), 1);
  // Replies at 0, 5.05, ..., 121.2 s: the first one 120 s or more after
  // set-up ends the retries.
  EXPECT_EQ(answered, 25);
  EXPECT_EQ(ConnectingText(), "failed to connect...");
  const size_t joins = Sent(ApiRequest::BattleJoin).size();
  host->RunFor(10);
  EXPECT_EQ(Sent(ApiRequest::BattleJoin).size(), joins) << "no more joins";
}

TEST_F(BattleScreenTest, TheTimerRunsOutToATie) {
  PlayFromStart();
  // The finger goes down in PlayFromStart and is not lifted, and no ping is answered, so the clock
  // is what ends this battle.
  host->RunFor(150);
  EXPECT_NEAR(screen->timeLeft(), 150, 0.5);
  EXPECT_FALSE(screen->GameOverManager->IsActive());
  // 300.5 s of play in all, half a second past the end, yet the time left reads exactly 0 and not
  // a negative value.
  host->RunFor(150.5);
  EXPECT_TRUE(screen->isTie());
  EXPECT_TRUE(host->log().Contains("[BattleMode] A tie has occured"));
  EXPECT_EQ(screen->timeLeft(), 0);
  auto results = Sent(ApiRequest::BattleResults);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->payload["tied"], true);
  EXPECT_EQ(results[0]->payload["battle_sessionId"], "4242424");
  // Counted after the tie but before the results arrive, so a ping sent during the next 2 s would
  // raise the number.
  const size_t pings = Sent(ApiRequest::BattlePing).size();
  results[0]->onReply(R"({"battle_result":1,"cookies_value":5,"bonus_cookies":0})");
  host->RunFor(2);
  EXPECT_EQ(screen->GameOverManager->gameOverType(), GameOverType::Tie);
  EXPECT_EQ(screen->GameOverManager->pageIndex(), 1);
  EXPECT_EQ(Sent(ApiRequest::BattlePing).size(), pings) << "the relay stopped at game over";
}

// The page comes from the server's battle_result (0 loss, 1 tie, 2 win) and not from what happened
// on the grid: the player lifts the finger in each case and still gets the winner page for 2.
// Digits sent as text count as numbers.
TEST_F(BattleScreenTest, ResultReplyTable) {
  struct Case {
    const char* name;
    const char* reply;
    GameOverType page;
  };
  const Case cases[] = {
      {"a loss", R"({"battle_result":0,"cookies_value":0,"bonus_cookies":0})", GameOverType::Loser},
      {"a tie", R"({"battle_result":1,"cookies_value":5,"bonus_cookies":5})", GameOverType::Tie},
      {"a win", R"({"battle_result":2,"cookies_value":10,"bonus_cookies":5})", GameOverType::Winner},
      {"numbers as texts", R"({"battle_result":"2","cookies_value":"10","bonus_cookies":"0"})", GameOverType::Winner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp once, so each pass first tears that screen down and builds a
    // fresh one. The framework's own TearDown then matches the SetUp of the last pass.
    TearDown();
    SetUp();
    PlayFromStart();
    Lift();
    ASSERT_TRUE(host->RunUntil([&] { return !Sent(ApiRequest::BattleResults).empty(); }, 10));
    EXPECT_EQ(Last(ApiRequest::BattleResults)->payload["tied"], false);
    EXPECT_TRUE(Sent(ApiRequest::BattleElimiated).empty()) << "a loss itself is not reported";
    Last(ApiRequest::BattleResults)->onReply(c.reply);
    host->RunFor(2);
    EXPECT_EQ(screen->GameOverManager->gameOverType(), c.page);
    EXPECT_EQ(screen->GameOverManager->pageIndex(), c.page == GameOverType::Loser ? 0 : 1);
    EXPECT_FALSE(screen->isShowingResultsLoading());
  }
}

// An error, a result outside 0 to 2 and a missing field are treated alike: the reply is dropped
// and the request goes out again until 30 s have passed since game over. Then the panel shows a
// loss, so the player is not left on the loading overlay.
TEST_F(BattleScreenTest, ResultsThatNameNoPageAreRetriedThenFallBackToALoss) {
  const char* bad[] = {
      R"({"error":"Unknown battle session"})",
      R"({"battle_result":3,"cookies_value":10,"bonus_cookies":0})",
      R"({"battle_result":-1,"cookies_value":10,"bonus_cookies":0})",
      R"({"cookies_value":10,"bonus_cookies":0})",
      R"({"battle_result":2,"bonus_cookies":0})",
      R"({"battle_result":2,"cookies_value":10})",
      R"({"battle_result":"win","cookies_value":10,"bonus_cookies":0})",
      "not json",
  };
  PlayFromStart();
  Lift();
  ASSERT_TRUE(host->RunUntil([&] { return !Sent(ApiRequest::BattleResults).empty(); }, 10));
  size_t i = 0;
  // About every 5 s another attempt, the overlay up from the first retry.
  while (host->log().Count("[BattleState.OnRecievedGameoverResults] failed with a timeout of: ") == 0 && i < 20) {
    SCOPED_TRACE(bad[i % std::size(bad)]);
    const size_t before = Sent(ApiRequest::BattleResults).size();
    Last(ApiRequest::BattleResults)->onReply(bad[i % std::size(bad)]);
    ++i;
    // The reply that falls back sends no further request, so the retry checks below do not apply
    // to it.
    if (host->log().Count("failed with a timeout of: ") > 0) break;
    EXPECT_TRUE(screen->isShowingResultsLoading());
    EXPECT_EQ(screen->GameOverManager->pageIndex(), -1) << "no page yet";
    host->RunFor(4.9);
    EXPECT_EQ(Sent(ApiRequest::BattleResults).size(), before);
    host->RunFor(0.2);
    ASSERT_EQ(Sent(ApiRequest::BattleResults).size(), before + 1);
  }
  // Replies at 0, 5.1, ..., 30.6 s after game over: six retried, the seventh
  // (past 30 s) falls back.
  EXPECT_EQ(i, 7u);
  host->RunFor(2);
  EXPECT_EQ(screen->GameOverManager->gameOverType(), GameOverType::Loser);
  EXPECT_EQ(screen->GameOverManager->pageIndex(), 0);
  EXPECT_FALSE(screen->isShowingResultsLoading());
  // The fallback adds no prize: the count is still the 1234 from SetUp. Comparing with position 0
  // checks how the text starts, whatever may follow.
  EXPECT_EQ(CookiesShown().find("<sprite index= 1>1234"), 0u) << CookiesShown();
  host->RunFor(10);
  EXPECT_EQ(Sent(ApiRequest::BattleResults).size(), i);
}

TEST_F(BattleScreenTest, ABattleEndsOnce) {
  PlayFromStart();
  SentRequest* ping = Last(ApiRequest::BattlePing);
  ASSERT_NE(ping, nullptr);
  // A gameover ping during play ends the battle and asks for the results at once, with no frame in
  // between. The `position` member is itself JSON inside a text, here an empty list.
  ping->onReply(R"({"position":"[]","ping_rate":1,"gameover":true})");
  EXPECT_TRUE(screen->ignoresEliminated());
  EXPECT_TRUE(screen->hasBattleEnded());
  ASSERT_EQ(Sent(ApiRequest::BattleResults).size(), 1u);
  Last(ApiRequest::BattleResults)->onReply(R"({"battle_result":2,"cookies_value":10,"bonus_cookies":0})");
  host->RunFor(2);
  // A late "gameover", a lifted finger, the timer: none ends it again.
  ping->onReply(R"({"gameover":true})");
  // Direct calls take the other two ways a battle can end; the first ending holds, with one
  // results request and the winner page kept.
  screen->OnGameOver();
  screen->TriggerTie();
  host->RunFor(5);
  EXPECT_EQ(Sent(ApiRequest::BattleResults).size(), 1u);
  EXPECT_EQ(screen->GameOverManager->gameOverType(), GameOverType::Winner);
  EXPECT_TRUE(screen->GameOverManager->IsActive());
}

TEST_F(BattleScreenTest, AGameoverPingDuringTheCountdownOnlyMarksTheServerEnd) {
  Start();
  Last(ApiRequest::BattleJoin)->onReply(kJoined);
  // Three frames with no finger down leave the countdown running, so the ping below lands inside
  // it.
  host->Steps(3);
  ASSERT_TRUE(screen->isCountingDown());
  Last(ApiRequest::BattlePing)->onReply(R"({"gameover":true})");
  EXPECT_TRUE(screen->ignoresEliminated());
  EXPECT_FALSE(screen->hasBattleEnded());
  EXPECT_TRUE(Sent(ApiRequest::BattleResults).empty());
}

TEST_F(BattleScreenTest, FocusRule) {
  // Away before the first finger-down: ignored.
  Start();
  Last(ApiRequest::BattleJoin)->onReply(kJoined);
  // Three seconds away before any touch do not matter; later a tenth of a second is enough. What
  // counts is whether play has begun, not how long the player was gone.
  host->GoAway(3);
  host->Steps(2);
  EXPECT_FALSE(screen->hasBattleEnded());
  // Away for a moment during play: the battle ends at once.
  Press();
  ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown() && screen->IsGameplayActive(); }, 2000));
  host->RunFor(1);
  host->GoAway(0.1);
  host->Steps(1);
  EXPECT_TRUE(screen->hasBattleEnded());
  EXPECT_EQ(Sent(ApiRequest::BattleResults).size(), 1u);
  EXPECT_TRUE(host->log().Contains("[BattleState] Player defocused gameplay app at: "));
  EXPECT_TRUE(host->log().Contains("[BattleState] Battle player Cached time was set at: "));
  // Away while the panel shows: ignored.
  Last(ApiRequest::BattleResults)->onReply(R"({"battle_result":0,"cookies_value":0,"bonus_cookies":0})");
  host->RunFor(2);
  host->GoAway(2);
  host->Steps(2);
  EXPECT_EQ(Sent(ApiRequest::BattleResults).size(), 1u);
}

TEST_F(BattleScreenTest, BonusPickUpsQueueTheirCountUps) {
  PlayFromStart();
  host->RunFor(1);
  const int collectedBefore = eng::SavedSettings::GetInt(PrefKeys::AdItemsCollected, 0);
  screen->OnSpecialItemCollected(ItemType::AdItem_2x2);
  // The second item comes 0.1 s after the first, while the first count-up is still running, which
  // is what makes the second one wait its turn.
  host->RunFor(0.1);
  screen->OnSpecialItemCollected(ItemType::AdItem_2x2);
  screen->OnSpecialItemCollected(ItemType::AdItem_3x3);  // only the log line
  // The totals jump at once: 10 + 5 + 5 = 20, of which 10 is bonus. The label lags behind and is
  // what the frames below sample.
  EXPECT_EQ(screen->prizePoints(), 20);
  EXPECT_EQ(screen->bonusCookies(), 10);
  std::vector<int> shown;
  for (int f = 0; f < 90; ++f) {
    host->Step();
    const int v = std::stoi(screen->TotalPoints->text);
    // Keeps each new value once. A count-up that restarted from 10 would break the ascending
    // order, and one that went straight on to 20 could skip 15.
    if (shown.empty() || shown.back() != v) shown.push_back(v);
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "10 to 15, then 15 to 20";
  EXPECT_NE(std::find(shown.begin(), shown.end(), 15), shown.end());
  EXPECT_EQ(shown.back(), 20);
  auto cookies = Sent(ApiRequest::BattleCollectedCookie);
  // Two requests for three items: the 3x3 item is logged but adds nothing to the prize and is not
  // reported.
  ASSERT_EQ(cookies.size(), 2u);
  EXPECT_EQ(cookies[0]->payload["battle_sessionId"], "4242424");
  EXPECT_FALSE(cookies[0]->placeholder);
  cookies[0]->onReply(R"({"bonus_cookies":5})");
  EXPECT_TRUE(host->log().Contains("[CollectedCookie] got response: "));
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::AdItemsCollected, 0), collectedBefore + 2);
  EXPECT_TRUE(host->log().Contains("Player collected the special item: AdItem_3x3"));
  // The results ask the server about the bonus in the sample reply.
  Lift();
  ASSERT_TRUE(host->RunUntil([&] { return !Sent(ApiRequest::BattleResults).empty(); }, 10));
  EXPECT_EQ((*Last(ApiRequest::BattleResults)->placeholder)["bonus_cookies"], 10);
}

TEST_F(BattleScreenTest, BothFingersLightTheGridAndTheOpponentMoves) {
  PlayFromStart();
  Last(ApiRequest::BattlePing)->onReply(R"({"position":"[{\"x\":-240,\"y\":360,\"t\":0.25}]","ping_rate":1})");
  host->RunFor(1.5);
  EXPECT_EQ(screen->P2FingerInput->GetPlayerPosition(), eng::Vec2(-240, 360));
  // Nodes are 120 apart. This one is 60 from the opponent and about 384 from the own finger at the
  // centre; the other is 60 from the own finger and about 484 from the opponent. With the 300
  // radius checked in finger_node_test.cpp each node sees one finger, so the blends are exactly 1
  // and 0.
  FingerNode* nearOpponent = screen->NodeSpawner->GetNode(1, 7);  // (-240, 300)
  FingerNode* nearOwn = screen->NodeSpawner->GetNode(3, 4);       // (0, -60)
  ASSERT_NE(nearOpponent, nullptr);
  ASSERT_NE(nearOwn, nullptr);
  EXPECT_GT(nearOpponent->highlightT(), 0);
  EXPECT_FLOAT_EQ(nearOpponent->gradientT(), 1) << "the opponent's end of the blend";
  EXPECT_GT(nearOwn->highlightT(), 0);
  EXPECT_FLOAT_EQ(nearOwn->gradientT(), 0);
}

}  // namespace
