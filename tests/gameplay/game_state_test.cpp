// The main event's game screen driven the way the game drives it: the
// "GamePlay" scene built whole, frames on the test clock, a touch on the
// grid, the backend requests caught at the gameplay hooks (or, end to end,
// sent to the stand-in backend).
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/ui/input.h"
#include "engine/base/saved_settings.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"
#include "engine/net/web.h"
#include "gameplay/game_scene.h"
#include "gameplay/gameplay_links.h"
#include "support/loopback_client.h"
#include "support/backend_process.h"
#include "support/temp_folder.h"
#include "tests/gameplay/gameplay_screen_fixture.h"
#include "support/wait.h"

namespace {

using P = PlayerDataManager;

// Records the order of the per-frame steps and which handlers ran, then does
// what the base does.
class ProbeScreen : public GameState {
 public:
  // Two kinds of entries share this list: the per-frame steps, added while `record` is on, and the
  // event handlers, added whatever `record` says. A test that compares the whole list therefore
  // needs a stretch in which no handler ran.
  std::vector<std::string> calls;
  // Off by default, since three entries a frame would bury the handler calls during a countdown of
  // many frames. Turning it off again keeps what was recorded.
  bool record = false;

  void UpdateNodes() override {
    if (record) calls.push_back("nodes");
    GameState::UpdateNodes();
  }
  void UpdateItems() override {
    if (record) calls.push_back("items");
    GameState::UpdateItems();
  }
  void CustomUpdate() override {
    if (record) calls.push_back("custom");
  }
  void OnUserLostLife() override {
    calls.push_back("lost life");
    GameState::OnUserLostLife();
  }
  void OnPlayerFingerUp() override {
    calls.push_back("finger up");
    GameState::OnPlayerFingerUp();
  }
  void OnPlayerFingerDown() override {
    calls.push_back("finger down");
    GameState::OnPlayerFingerDown();
  }
  void OnGameOver() override {
    calls.push_back("game over");
    GameState::OnGameOver();
  }
  void DisplayGameOverScreen() override {
    calls.push_back("display game over");
    GameState::DisplayGameOverScreen();
  }
  void OnPlayerContinued(int lives) override {
    // The lives go into the entry's text, so a test can wait for the exact call: coming back with
    // no spare heart reads "continued 0".
    calls.push_back("continued " + std::to_string(lives));
    GameState::OnPlayerContinued(lives);
  }
  void StartGameTimer(bool respawn) override {
    // Two different entries, so the first start of the clock and the one after a continue can be
    // counted apart.
    calls.push_back(respawn ? "timer respawn" : "timer");
    GameState::StartGameTimer(respawn);
  }
  // Compares whole strings, not prefixes: Count("timer") leaves out "timer respawn", and a
  // "continued" entry is found only with its number.
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// One call of the screen's pop-up ad link. No ad is shown: the arguments are kept for checking,
// and the test ends the "ad" itself by calling onClosed, which the screen is waiting for.
struct AdRequest {
  std::string url;
  bool canExit = true;
  float delay = -1;
  std::string promo;
  std::function<void()> onClosed;
};

using gameplaytest::SentRequest;

// The point of the screen (pixels; the canvas is 1:1 on a 1080 x 1920
// screen) at the grid's centre.
constexpr eng::Vec2 kGridCentre{540, 920};

// The usual order in a test is Build, CatchRequests, Start, then touches and frames. CatchRequests
// comes before Start so that nothing the screen sends gets past the lists here. Values a test
// wants different, such as the lives, are set after SetUp, which puts the defaults back.
class GameScreenTest : public gameplaytest::GameplayScreenFixture {
 protected:
  // The table tests call this by hand for every row, on the same fixture object. Members that
  // gtest would otherwise create fresh for each test must therefore be emptied here, or one row's
  // ads and deaths would be counted in the next.
  void SetUp() override {
    GameplayScreenFixture::SetUp();
    P::sShowState = ShowState::Live;
    P::sNumOfLives = 3;
    P::SavePlayerToken("tok-123");
    screen.reset();
    ads.clear();
    died.clear();
    holdDeathReplies = false;
    heldDeathReplies.clear();
  }

  // Catches what the screen and its lives send.
  void CatchRequests() {
    // The server answers each death at once unless a test holds the answers.
    GameplayLinks::SendPlayerDied = [this](const eng::Json& payload, const eng::Json&,
                                           std::function<void(const std::string&)> onReply) {
      // Recorded before the reply is given, so whatever the reply sets off already finds the death
      // in the list.
      died.push_back(payload);
      if (holdDeathReplies) {
        // The screen now has a death outstanding until the test calls the stored function, which
        // it does with the reply text of its choice.
        heldDeathReplies.push_back(std::move(onReply));
      } else {
        onReply("{}");
      }
    };
    // Unlike the deaths, these requests get no automatic answer. The flow stops at each one until
    // the test calls its onReply, which lets a test check the state between a request and its
    // reply.
    GameplayLinks::SendRequest = [this](ApiRequest r, const eng::Json& payload, const std::optional<eng::Json>& ph,
                                        std::function<void(const std::string&)> onReply) {
      sent.push_back({r, payload, ph, std::move(onReply)});
    };
  }

  // Builds the scene as the first scene; the screen is started by Start().
  void Build(bool probe = false) {
    // Only the ad link is filled in. With `probe` false the factory stays empty when it is handed
    // to BuildGameScene.
    GameSceneLinks links;
    links.OpenPopUpAd = [this](eng::GameObject*, const std::string& url, std::function<void()> onClosed,
                               bool canExit, float delay, const std::string& promo) {
      ads.push_back({url, canExit, delay, promo, std::move(onClosed)});
    };
    GameScreenFactory factory;
    if (probe) {
      factory = [](eng::GameObject* root) { return root->AddComponent<ProbeScreen>(); };
    }
    // The builder runs later, inside LoadFirstScene, so it copies `links` and `factory`, which are
    // locals of this function. It reaches the fixture through `this` to store the screen.
    eng::SceneRegistry::Register("GamePlayUnderTest", [this, links, factory](eng::Scene& scene) {
      screen = BuildGameScene(scene, links, factory);
    });
    ASSERT_TRUE(host->world().LoadFirstScene("GamePlayUnderTest"));
    ASSERT_NE(screen, nullptr);
  }
  void Start(bool ad = false) {
    // Set before StartState, which is where the screen decides between playing the ad and
    // dissolving the blocker.
    screen->PlayAdOnStart = ad;
    screen->StartState(nullptr, nullptr);
  }
  // The cast is unchecked: use it only after Build(true), which makes the screen a ProbeScreen.
  ProbeScreen* probe() { return static_cast<ProbeScreen*>(screen.get()); }

  // Press and Lift use the same touch id, 0, so a Lift ends the touch that the last Press began.
  // In between the finger counts as held without further calls.
  void Press(eng::Vec2 p = kGridCentre) { eng::Input::InjectTouch(0, eng::TouchPhase::Began, p); }
  void Lift(eng::Vec2 p = kGridCentre) { eng::Input::InjectTouch(0, eng::TouchPhase::Ended, p); }

  // Start without an ad, the finger down at once, through the countdown.
  void PlayFromStart() {
    Build();
    CatchRequests();
    Start();
    // Pressed before the countdown is up and not lifted here, so the finger is still down when the
    // countdown ends. A test that uses this helper can cost the player a life just by calling
    // Lift.
    Press();
    // Two waits are needed. The countdown is not yet running right after the start, so waiting
    // only for "not counting down" would succeed at once, before the game had begun.
    ASSERT_TRUE(host->RunUntil([&] { return screen->isCountingDown(); }, 200));
    ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown(); }, 2000));
    // The countdown also ends when the player is out, so its end alone does not prove that play
    // began.
    ASSERT_TRUE(screen->IsGameplayActive());
  }

  // A handle, not an owner: the scene holds the screen. SetUp drops it so that a row of a table
  // cannot use the screen of the row before.
  eng::Ref<GameState> screen;
  std::vector<AdRequest> ads;
  std::vector<eng::Json> died;
  bool holdDeathReplies = false;
  std::vector<std::function<void(const std::string&)>> heldDeathReplies;
};

// A server video wins whatever AdsEnabled says; the flag picks between the two built-in videos
// only when the server names none. The second half then follows the chosen video through the start
// of the screen.
TEST_F(GameScreenTest, PreGameVideoChoiceTable) {
  struct Case {
    const char* name;
    const char* preGameVideo;
    bool adsEnabled;
    const char* expected;
  };
  const Case cases[] = {
      {"ads on, no server video", "", true, "Video/Pre-Competition-Ad"},
      {"ads off, no server video", "", false, "Video/Pre-Competiton-Normal"},
      {"server video, ads on", "http://127.0.0.1:1/ad.json", true, "http://127.0.0.1:1/ad.json"},
      {"server video, ads off", "Video/BattleMode", false, "Video/BattleMode"},
  };
  for (const Case& c : cases) {
    // AdConfig is static and outlives a row, so each row sets both fields, and the defaults are
    // put back after the loop for the second half.
    P::AdConfig.PreGameVideo = c.preGameVideo;
    P::AdConfig.AdsEnabled = c.adsEnabled;
    EXPECT_EQ(GameState::ChoosePreGameVideo(), c.expected) << c.name;
  }

  // The start plays it with no exit and a 1 s delay, and the blocker waits.
  P::AdConfig = AdSettings{};
  Build();
  Start(true);
  host->Steps(3);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].url, "Video/Pre-Competition-Ad");
  EXPECT_FALSE(ads[0].canExit);
  EXPECT_FLOAT_EQ(ads[0].delay, 1.0f);
  EXPECT_EQ(ads[0].promo, "");
  // Five seconds is well past the 1 s dissolve, which shows that the blocker waits for the ad's
  // onClosed and not for a time.
  host->RunFor(5);
  EXPECT_TRUE(screen->IsPlayingAd());
  EXPECT_TRUE(screen->BlockerImage->activeSelf());
  EXPECT_FLOAT_EQ(screen->BlockerImageAffect->dissolve, 0.0f) << "the blocker is whole while the ad plays";
  ads[0].onClosed();
  host->Steps(2);
  EXPECT_FALSE(screen->IsPlayingAd());
  EXPECT_GT(screen->BlockerImageAffect->dissolve, 0.0f);
  host->RunFor(1.1);
  EXPECT_FALSE(screen->BlockerImage->activeSelf()) << "hidden after its 1 s dissolve";
  EXPECT_TRUE(screen->isCountingDown());
}

// The same start without the ad: nothing has to be closed first, so a single frame is enough to
// see the dissolve under way.
TEST_F(GameScreenTest, WithoutTheAdTheBlockerDissolvesFromTheFirstFrame) {
  Build();
  Start(false);
  host->Step();
  EXPECT_TRUE(ads.empty());
  EXPECT_GT(screen->BlockerImageAffect->dissolve, 0.0f);
  EXPECT_FALSE(screen->ConnectingLabel->activeSelf());
  // The hearts show the server's count once the start has run.
  P::sNumOfLives = 2;
  // The count was changed to 2 after Start and the first frame, and the hearts still show 2. The
  // lives are thus read in the course of the start, not at the StartState call.
  host->RunFor(1.2);
  EXPECT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), 2);
  EXPECT_EQ(screen->GetSessionID(), "MainEvent");
  EXPECT_EQ(screen->LifeManager->GetSessionID(), "MainEvent");
}

// Whatever happens during the countdown, the outcome is settled at its end: play begins only with
// the finger down, a life left and no game over asked for meanwhile. Each row changes one of
// these.
TEST_F(GameScreenTest, CountdownOutcomeTable) {
  struct Case {
    const char* name;
    bool pressAtStart;
    bool liftBeforeEnd;
    double awayDuringCountdown;  // 0: none
    bool plays;
    int lives = 3;
    // The clock's eliminated action (or any other game over) mid-countdown.
    bool gameOverDuringCountdown = false;
  };
  // The absence starts 2 s into the countdown. With 3 or 4 s away the player is back before its
  // end; with 12 s the end has passed. The 4 s row starts with 1 life, and the time away costs
  // more than that, so the held finger does not help.
  const Case cases[] = {
      {"finger down at the end", true, false, 0, true},
      {"finger lifted before the end", true, true, 0, false},
      {"never pressed", false, false, 0, false},
      {"away past the countdown's end", true, false, 12, false},
      {"away, back in time", true, false, 3, true},
      {"away, back in time but out of lives", true, false, 4, false, 1},
      {"a game over during the countdown", true, false, 0, false, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp once before the first row and will run TearDown once after the
    // last, so each row tears down first and then sets up. The calls stay paired.
    TearDown();
    SetUp();
    // Has to follow SetUp, which sets the lives to 3, and come before Start.
    P::sNumOfLives = c.lives;
    Build();
    CatchRequests();
    Start();
    if (c.pressAtStart) Press();
    ASSERT_TRUE(host->RunUntil([&] { return screen->isCountingDown(); }, 200));
    host->RunFor(2);
    if (c.awayDuringCountdown > 0) host->GoAway(c.awayDuringCountdown);
    // The call does not end the game here. It is remembered, and the checks after the countdown
    // find exactly one game over.
    if (c.gameOverDuringCountdown) screen->OnGameOver();
    EXPECT_EQ(host->log().Count("[GameState] ============= Game Over ====================="), 0)
        << "nothing ends while the countdown runs";
    if (c.liftBeforeEnd) Lift();
    ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown(); }, 2000));
    // One more frame after the countdown, so that its outcome has been applied before the checks.
    host->Step();
    EXPECT_EQ(screen->TimerManager->IsActive(), c.plays);
    EXPECT_EQ(screen->ItemHandler->isSpawning(), c.plays);
    EXPECT_EQ(host->log().Count("[GameState] ============= Game Over ====================="), c.plays ? 0 : 1);
    EXPECT_TRUE(died.empty()) << "the countdown's own outcome sends no life request";
    EXPECT_EQ(Sent(ApiRequest::MainEventResults).size(), c.plays ? 0u : 1u);
    EXPECT_EQ(screen->GameOverManager->IsActive(), !c.plays);
    // Only a finger off the grid at the end is the slow player's case.
    const bool fingerOff = !c.pressAtStart || c.liftBeforeEnd;
    EXPECT_EQ(P::WasOutAtCountdownEnd(), fingerOff);
    if (c.plays) {
      EXPECT_GE(screen->LifeManager->GetNumberOfLivesRemaining(), 0) << "nobody plays with -1 lives";
    }
  }
}

TEST_F(GameScreenTest, TheNextGameClearsTheSlowPlayersFlag) {
  P::SetOutAtCountdownEnd(true);
  Build();
  CatchRequests();
  Start();
  // Checked with no frame run in between: the start itself clears the flag, before the new
  // countdown can set it again.
  EXPECT_FALSE(P::WasOutAtCountdownEnd()) << "a new game starts without the last one's reason";
}

// The results request must not overtake the last death's report. It is held back until that report
// is answered, and a failed report releases it as well; otherwise a lost connection would leave
// the player on the panel for good.
TEST_F(GameScreenTest, ResultsWaitForTheLastDeathToBeCounted) {
  struct Case {
    const char* name;
    const char* deathReply;
  };
  const Case cases[] = {
      {"the death answered", R"({"lives": -1})"},
      {"the death's request failed", R"({"error": "couldn't connect to server"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Zero is a playable count: the player has no spare heart, and the next loss takes the count
    // to -1, which is game over. One lift is then enough to end the game.
    P::sNumOfLives = 0;
    PlayFromStart();
    // Set before the lift, because a death sent earlier would have been answered on the spot.
    holdDeathReplies = true;
    host->RunFor(1);
    Lift();
    host->Steps(2);
    ASSERT_EQ(died.size(), 1u);
    ASSERT_TRUE(screen->GameOverManager->IsActive()) << "the last heart is gone: game over";
    // Brings the death's reply to about 116 s after the game over. The first results error is then
    // still inside the 120 s window and is retried, while the second, 5.5 s later at about 121.5
    // s, is past it. Had the window started at the reply, the second error would be only 5.5 s in
    // and would be retried too.
    host->RunFor(116);
    EXPECT_TRUE(Sent(ApiRequest::MainEventResults).empty()) << "no results before the death is counted";
    ASSERT_EQ(heldDeathReplies.size(), 1u);
    heldDeathReplies[0](c.deathReply);
    host->Step();
    ASSERT_EQ(Sent(ApiRequest::MainEventResults).size(), 1u) << "asked for once the death is answered";

    // The retry window counts from the game over, not from the death's
    // reply: one retry 5 s on, and the failure after it (past 120 s from the
    // game over) gives up to the stats screen.
    Sent(ApiRequest::MainEventResults).back()->onReply(R"({"error": "busy"})");
    EXPECT_EQ(host->log().Count("[OnRecievedGameoverResults] Retrying with timeout: "), 1);
    host->RunFor(5.5);
    ASSERT_EQ(Sent(ApiRequest::MainEventResults).size(), 2u);
    Sent(ApiRequest::MainEventResults).back()->onReply(R"({"error": "busy"})");
    EXPECT_TRUE(host->log().Contains("[OnRecievedGameoverResults] failed with a timeout of: "));
    EXPECT_EQ(host->log().Count("[OnRecievedGameoverResults] Retrying with timeout: "), 1);
  }
}

// The counterpart of the test above: answers are being held, but no death was sent, so there is
// nothing to wait for and the request goes out within the OnGameOver call.
TEST_F(GameScreenTest, ResultsGoOutAtOnceWhenNoDeathIsOutstanding) {
  PlayFromStart();
  holdDeathReplies = true;
  screen->OnGameOver();
  EXPECT_EQ(Sent(ApiRequest::MainEventResults).size(), 1u);
}

TEST_F(GameScreenTest, FingerUpDuringTheCountdownCostsNothing) {
  Build(true);
  CatchRequests();
  Start();
  ASSERT_TRUE(host->RunUntil([&] { return screen->isCountingDown(); }, 200));
  Press();
  host->RunFor(1);
  Lift();
  host->RunFor(1);
  Press();
  host->RunFor(1);
  // Both presses and the lift reach the handlers; what differs is their effect. The first press
  // starts the game, the lift costs nothing, and the second press is logged as ignored since a
  // game is already running.
  EXPECT_EQ(probe()->Count("finger up"), 1);
  EXPECT_EQ(probe()->Count("finger down"), 2);
  EXPECT_EQ(host->log().Count("[GameState] ============= Started new game ====================="), 1)
      << "play starts at the first touch";
  EXPECT_EQ(host->log().Count("[GameState] ==== Ignored finger down ====="), 1);
  EXPECT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), 3);
  ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown(); }, 2000));
  EXPECT_TRUE(died.empty());
  EXPECT_EQ(probe()->Count("timer"), 1);

  // After the countdown a lift costs a life and is reported once.
  Lift();
  host->Steps(3);
  EXPECT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), 2);
  ASSERT_EQ(died.size(), 1u);
  EXPECT_EQ(died[0]["event_sessionId"], "MainEvent");
  EXPECT_EQ(died[0]["token"], "tok-123");
  EXPECT_EQ(probe()->Count("lost life"), 1);
}

TEST_F(GameScreenTest, FingerDownWhileThePanelIsUpIsIgnored) {
  Build();
  Start();
  screen->GameOverManager->SetAsActive();
  // The finger area is switched on by hand so that the touch reaches the screen at all. What is
  // tested is the screen's own refusal while the panel is active.
  screen->FingerInput->SetActive(true);
  Press();
  host->Steps(3);
  EXPECT_FALSE(screen->IsGameplayActive());
  EXPECT_EQ(host->log().Count("[GameState] ==== Ignored finger down ====="), 1);
}

TEST_F(GameScreenTest, RefreshShowsPlayersRemainingAndResyncsLivesOnlyDuringPlay) {
  Build();
  CatchRequests();
  Start();
  // Takes the text of a stats reply and updates the label before returning, so no frame is needed
  // before the check.
  P::SetPlayerStats(R"({"active_players": 1234567})");
  EXPECT_EQ(screen->PlayersRemaing->text, "#1,234,567");

  // During the countdown a different count changes nothing.
  Press();
  ASSERT_TRUE(host->RunUntil([&] { return screen->isCountingDown(); }, 200));
  host->Steps(5);
  // Moves the store's count to 1 while the hearts stay at 3. That difference is still there when
  // play begins.
  P::SetPlayerStats(R"({"lives": 1})");
  EXPECT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), 3);
  ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown(); }, 2000));

  struct Case {
    const char* name;
    int storeLives;
    int expected;
  };
  // The equal count first: the different one then makes the player invincible.
  const Case during[] = {{"same count", 3, 3}, {"server says fewer", 2, 2}, {"inside invincibility", 0, 2}};
  // Puts the store back level with the hearts, replacing the 1 left from the countdown, so the
  // loop starts from 3 on both sides.
  P::SetPlayerStats(R"({"lives": 3})");
  for (const Case& c : during) {
    P::SetPlayerStats("{\"lives\": " + std::to_string(c.storeLives) + "}");
    EXPECT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), c.expected) << c.name;
  }
  EXPECT_TRUE(died.empty()) << "a resync sends nothing";
}

TEST_F(GameScreenTest, PerFrameOrderAndVirtualDispatch) {
  Build(true);
  CatchRequests();
  Start();
  // Turned on after Start and before any touch, so the list holds nothing but the steps of the
  // next two frames and can be compared whole.
  probe()->record = true;
  host->Steps(2);
  const std::vector<std::string> twoFrames = {"nodes", "items", "custom", "nodes", "items", "custom"};
  EXPECT_EQ(probe()->calls, twoFrames);
  probe()->record = false;

  Press();
  // Both conditions are needed: before the countdown begins it is "not counting down" as well, and
  // only the second one rules that moment out.
  ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown() && screen->IsGameplayActive(); }, 2000));
  // An item hit reaches the screen's override through the lives.
  screen->ItemHandler->Spawner->HitPlayer("test bomb");
  host->Step();
  EXPECT_EQ(probe()->Count("lost life"), 1);
  // Lose the rest: the lives' game-over action is the override too.
  host->RunFor(3.5);
  screen->ItemHandler->Spawner->HitPlayer("test bomb");
  host->RunFor(3.5);
  screen->ItemHandler->Spawner->HitPlayer("test bomb");
  host->RunFor(3.5);
  // The fourth hit. From 3 lives the hits leave 2, 1, 0 and then -1, and only -1 is game over. The
  // 3.5 s pauses let the invincibility after each hit pass, or the next hit would not count.
  screen->ItemHandler->Spawner->HitPlayer("test bomb");
  host->Step();
  EXPECT_EQ(probe()->Count("game over"), 1);
  EXPECT_EQ(probe()->Count("display game over"), 1);
  EXPECT_FALSE(screen->FingerInput->IsActive());
  EXPECT_FALSE(screen->ItemHandler->isSpawning());
  ASSERT_EQ(Sent(ApiRequest::MainEventResults).size(), 1u);
  // The panel's continue is the override as well.
  sent.back().onReply(R"({"buyin_active": true})");
  EXPECT_EQ(screen->GameOverManager->gameOverType(), GameOverType::BuyIn);
  screen->GameOverManager->PlayerContinued();
  // The continue is not immediate, so it is waited for. It brings the player back with 0 lives:
  // playing on, but out at the next loss.
  ASSERT_TRUE(host->RunUntil([&] { return probe()->Count("continued 0") == 1; }, 600));
  EXPECT_TRUE(screen->isCountingDown());
  ASSERT_TRUE(host->RunUntil([&] { return !screen->isCountingDown(); }, 2000));
  EXPECT_EQ(probe()->Count("timer respawn"), 1) << "the clock is not started again";
  EXPECT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), 0);
}

// --- Results ---

TEST_F(GameScreenTest, ResultsReplyTable) {
  struct Case {
    const char* name;
    const char* reply;
    std::optional<GameOverType> page;
    bool eliminated;
    bool retried;
  };
  const Case cases[] = {
      {"winner and buy-in", R"({"is_winner": true, "buyin_active": true})", GameOverType::ContestWinner, false, false},
      {"buy-in", R"({"buyin_active": true})", GameOverType::BuyIn, false, false},
      {"neither", "{}", std::nullopt, true, false},
      {"empty error is success", R"({"error": "", "buyin_active": "True"})", GameOverType::BuyIn, false, false},
      {"error", R"({"error": "The show is not live"})", std::nullopt, false, true},
      {"no object", "<html>502</html>", std::nullopt, false, true},
      {"a list", "[1, 2]", std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    PlayFromStart();
    // Set by hand after play has begun, to a value the running clock would not show, so the later
    // check can tell the store's time from the game time.
    P::sPlayerTime = 77.5;
    screen->OnGameOver();
    ASSERT_EQ(Sent(ApiRequest::MainEventResults).size(), 1u);
    const SentRequest& results = *Sent(ApiRequest::MainEventResults)[0];
    EXPECT_EQ(results.payload["event_sessionId"], "MainEvent");
    EXPECT_EQ(results.payload["token"], "tok-123");
    EXPECT_TRUE(results.payload["time"].is_number());
    ASSERT_TRUE(results.placeholder.has_value());
    EXPECT_TRUE((*results.placeholder)["is_winner"].is_boolean());
    // The placeholder must carry both flags as booleans, the two fields that decide between the
    // pages.
    EXPECT_TRUE((*results.placeholder)["buyin_active"].is_boolean());
    results.onReply(c.reply);
    host->Step();
    if (c.page) {
      EXPECT_EQ(screen->GameOverManager->gameOverType(), *c.page);
    }
    const auto eliminated = Sent(ApiRequest::MainEventElimiated);
    EXPECT_EQ(eliminated.size(), c.eliminated ? 1u : 0u);
    // The size check above is an EXPECT and does not stop the test, so the list is tested again
    // before its first element is used.
    if (c.eliminated && !eliminated.empty()) {
      EXPECT_EQ(eliminated[0]->payload["time"], 77.5) << "the store's time, not the game time";
      EXPECT_FALSE(eliminated[0]->placeholder.has_value());
      EXPECT_FALSE(host->log().Contains("Load the state: Stats"));
      // The stats screen waits for this answer but does not depend on what it says: even an error
      // lets the player move on.
      eliminated[0]->onReply(R"({"error": "anything"})");
      EXPECT_TRUE(host->log().Contains("Load the state: Stats"));
    }
    EXPECT_EQ(screen->isShowingLoadingScreen(), c.retried);
    EXPECT_EQ(LoadingScreen::sActiveLoadingScreen.get() != nullptr, c.retried);
    // Just over the 5 s retry interval: long enough for one retry, too short for a second.
    host->RunFor(5.2);
    EXPECT_EQ(Sent(ApiRequest::MainEventResults).size(), c.retried ? 2u : 1u);
  }
}

TEST_F(GameScreenTest, ResultsRetryTimeline) {
  PlayFromStart();
  screen->OnGameOver();
  LoadingScreen* overlay = nullptr;
  // Each error is answered at once; the retries come about every 5 s, the
  // last one inside the window at about 115 s: one overlay for the whole run.
  for (int i = 0; i < 24; ++i) {
    auto results = Sent(ApiRequest::MainEventResults);
    ASSERT_EQ(results.size(), static_cast<size_t>(i + 1));
    results.back()->onReply(R"({"error": "busy"})");
    // Remembered at the first error only; later passes compare against this pointer, so closing
    // and reopening the overlay between retries would fail the test.
    if (i == 0) overlay = LoadingScreen::sActiveLoadingScreen.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(LoadingScreen::sActiveLoadingScreen.get(), overlay);
    host->RunFor(4.9);
    EXPECT_EQ(Sent(ApiRequest::MainEventResults).size(), static_cast<size_t>(i + 1)) << "not before 5 s";
    const size_t next = static_cast<size_t>(i + 2);
    ASSERT_TRUE(host->RunUntil([&] { return Sent(ApiRequest::MainEventResults).size() == next; }, 20));
  }
  EXPECT_EQ(host->log().Count("[OnRecievedGameoverResults] Retrying with timeout: "), 24);
  EXPECT_FALSE(host->log().Contains("Load the state: Stats"));
  // The 25th request goes out just past 120 s: its error opens the stats
  // screen, and the overlay goes.
  Sent(ApiRequest::MainEventResults).back()->onReply(R"({"error": "busy"})");
  EXPECT_TRUE(host->log().Contains("[OnRecievedGameoverResults] failed with a timeout of: "));
  EXPECT_TRUE(host->log().Contains("Load the state: Stats"));
  EXPECT_FALSE(screen->isShowingLoadingScreen());
  // Longer than the retry interval, so a retry still scheduled would show up here. It also leaves
  // the overlay time to fade.
  host->RunFor(5.5);
  EXPECT_EQ(Sent(ApiRequest::MainEventResults).size(), 25u) << "no retry after the window";
  EXPECT_FALSE(LoadingScreen::sActiveLoadingScreen) << "faded out and gone";
}

TEST_F(GameScreenTest, SuccessAfterTwoErrorsClosesTheOverlay) {
  PlayFromStart();
  screen->OnGameOver();
  for (int i = 0; i < 2; ++i) {
    Sent(ApiRequest::MainEventResults).back()->onReply(R"({"error": "busy"})");
    host->RunFor(5.1);
  }
  // The first request plus one retry for each of the two errors.
  ASSERT_EQ(Sent(ApiRequest::MainEventResults).size(), 3u);
  EXPECT_TRUE(screen->isShowingLoadingScreen());
  Sent(ApiRequest::MainEventResults).back()->onReply(R"({"buyin_active": true})");
  // The screen's flag drops as soon as the success arrives, while the overlay object itself lives
  // on through its fade. That is why the object is checked only after 2 more seconds.
  EXPECT_FALSE(screen->isShowingLoadingScreen());
  EXPECT_EQ(screen->GameOverManager->gameOverType(), GameOverType::BuyIn);
  host->RunFor(2);
  EXPECT_FALSE(LoadingScreen::sActiveLoadingScreen);
}

// The replies name neither a winner nor a buy-in, so each row goes through the eliminated request
// to the stats screen. The `state` in the same reply sets the phase the guard then judges by, and
// where it refuses, being signed in decides between the menu and the login.
TEST_F(GameScreenTest, AStatsScreenTheGuardRefusesOpensTheScreenOfThePhase) {
  struct Case {
    const char* name;
    const char* results;  // an out-of-lives reply carrying the phase
    bool signedIn;
    const char* opened;
  };
  const Case cases[] = {
      {"a null phase reads as before the show", R"({"state": null})", true, "MainMenu"},
      {"before the show, signed out", R"({"state": 0})", false, "LoginScreen"},
      {"the lobby allows the stats", R"({"state": 1})", true, "Stats"},
      {"the live show keeps the stats", R"({"state": 2})", true, "Stats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Set after SetUp and before the game starts; an empty token stands for a signed-out player.
    P::SetAuthToken(c.signedIn ? "auth-1" : "");
    PlayFromStart();
    screen->OnGameOver();
    ASSERT_EQ(Sent(ApiRequest::MainEventResults).size(), 1u);
    Sent(ApiRequest::MainEventResults).back()->onReply(c.results);
    ASSERT_EQ(Sent(ApiRequest::MainEventElimiated).size(), 1u);
    Sent(ApiRequest::MainEventElimiated).back()->onReply("{}");
    EXPECT_TRUE(host->log().Contains(std::string("Load the state: ") + c.opened)) << "the player has a way on";
    if (std::string(c.opened) != "Stats") {
      EXPECT_FALSE(host->log().Contains("Load the state: Stats"));
      EXPECT_TRUE(host->log().Contains(eng::LogLevel::Warning, "[GameState] The stats screen is refused in this phase"));
    }
  }
}

TEST_F(GameScreenTest, ResultsReplyIsLoggedWithoutTheToken) {
  PlayFromStart();
  screen->OnGameOver();
  // The reply repeats the token that SetUp saved, so the search below covers the logged reply and
  // anything else this test wrote about the player.
  Sent(ApiRequest::MainEventResults).back()->onReply(R"({"buyin_active": true, "token": "tok-123"})");
  EXPECT_TRUE(host->log().Contains("[GameState] OnRecievedGameoverResults: "));
  EXPECT_FALSE(host->log().Contains("tok-123"));
}

TEST_F(GameScreenTest, AwayFromTheAppTable) {
  struct Case {
    const char* name;
    int lives;
    double away;
    int livesAfter;
    // Lives taken for the absence. It can reach one more than the player had, and no further: 1
    // life and 10 s away gives 2 lost and ends at -1.
    int lost;  // -1: kicked
  };
  // 7 s takes all 3 lives and leaves 0, which still plays, so no results are asked for. From 20 s
  // on the player is kicked instead: the hearts stay as they were and the eliminated request goes
  // out without a results request.
  const Case cases[] = {
      {"2 s with 3 lives", 3, 2, 2, 1},
      {"7 s with 3 lives", 3, 7, 0, 3},
      {"10 s with 1 life", 1, 10, -1, 2},
      {"20 s", 3, 20, 3, -1},
      {"30 s with 1 life", 1, 30, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    P::sNumOfLives = c.lives;
    PlayFromStart();
    ASSERT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), c.lives);
    host->GoAway(c.away);
    host->Step();
    EXPECT_TRUE(host->log().Contains("Player defocused gameplay app at: "));
    EXPECT_TRUE(host->log().Contains("Cached time was set at: "));
    if (c.lost < 0) {
      EXPECT_TRUE(host->log().Contains("Player background app for too long, will auto kick player"));
      EXPECT_EQ(Sent(ApiRequest::MainEventElimiated).size(), 1u);
    } else {
      EXPECT_TRUE(host->log().Contains("Player lost a total of " + std::to_string(c.lost) + " lives"));
      EXPECT_TRUE(Sent(ApiRequest::MainEventElimiated).empty());
    }
    EXPECT_EQ(screen->LifeManager->GetNumberOfLivesRemaining(), c.livesAfter);
    EXPECT_EQ(Sent(ApiRequest::MainEventResults).size(), c.livesAfter < 0 ? 1u : 0u) << "out of lives: game over";
    EXPECT_TRUE(died.empty()) << "time away is not reported as deaths";
  }
}

TEST_F(GameScreenTest, AwayDuringTheCountdownOrAfterGameOverDoesNothing) {
  Build();
  CatchRequests();
  Start();
  ASSERT_TRUE(host->RunUntil([&] { return screen->isCountingDown(); }, 200));
  // Checks only that the handling for time away in play does not run. What an absence does to the
  // countdown's outcome is covered by CountdownOutcomeTable.
  host->GoAway(5);
  host->Step();
  EXPECT_FALSE(host->log().Contains("Player defocused gameplay app at: "));
  TearDown();
  SetUp();
  PlayFromStart();
  screen->OnGameOver();
  host->GoAway(5);
  EXPECT_FALSE(host->log().Contains("Player defocused gameplay app at: "));
}

TEST_F(GameScreenTest, GameOverIsHandledOnce) {
  PlayFromStart();
  screen->OnGameOver();
  // Several paths can report the same game over, so the second call must leave no trace: one log
  // line, one request and one death effect.
  screen->OnGameOver();
  EXPECT_EQ(host->log().Count("[GameState] ============= Game Over ====================="), 1);
  EXPECT_EQ(Sent(ApiRequest::MainEventResults).size(), 1u);
  EXPECT_EQ(host->log().Count("_deathAnimation"), 0);
  int effects = 0;
  // The effect is placed beside the finger's hit box, under the same parent, so that parent's
  // children are counted by name.
  eng::GameObject* parent = screen->FingerInput->GetFingerHitBox()->parent();
  for (int i = 0; i < parent->childCount(); ++i) effects += parent->child(i)->name() == "GamePlay_deathAnimation";
  EXPECT_EQ(effects, 1);
}

// --- End to end against the stand-in backend ---

class GameScreenBackendTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // Comes after the base SetUp, which provides the host, and is undone in TearDown before the
    // base is torn down.
    eng::Web::Install(host->world());
  }
  void TearDown() override {
    eng::Web::Uninstall();
    GameScreenTest::TearDown();
  }
  // The backend answers in real time while frames run on the test clock, so no number of frames
  // guarantees a reply. This keeps stepping until the condition holds or the wait gives up.
  bool PumpUntil(const std::function<bool()>& done) {
    return test::WaitFor(done, [this] { host->Step(); });
  }
};

TEST_F(GameScreenBackendTest, HeldFingerThroughTheCountdownThenAnItemHitReportsOneDeath) {
  // Port 0 lets the system pick a free port, read back through port(), so parallel runs do not
  // collide. The log file is the test's evidence at the end.
  test::BackendProcess backend({"--port", "0", "--state", folder / "state.json", "--phase", "live", "--log",
                                folder / "backend.log"});
  ASSERT_GT(backend.port(), 0);
  ASSERT_TRUE(eng::ClientConfig::SetBackend(backend.baseUrl()));

  httplib::Client client("127.0.0.1", backend.port());

  test::GenerousTimeouts(client);
  const std::string account = R"({"username": "holder", "phone_number": "555", "email": "holder@x.io"})";
  auto created =
      client.Post("/v1/player/create", httplib::Params{{"requestname", "player/create"}, {"json", account}});
  ASSERT_TRUE(created);
  auto envelope = eng::json::TryParseObject(created->body);
  ASSERT_TRUE(envelope);
  // The reply is JSON inside JSON: `result` is a string that has to be parsed a second time to
  // reach the token.
  auto result = eng::json::TryParseObject((*envelope)["result"].get<std::string>());
  ASSERT_TRUE(result);
  const std::string token = (*result)["token"];
  // Replaces the token from SetUp, so the death is reported for an account this backend knows.
  P::SavePlayerToken(token);

  // The app core's first scene hosts the backend requests.
  eng::SceneRegistry::Register("E2EMain", [](eng::Scene& scene) {
    Main* main = BuildMainScene(scene);
    // Purchases and deep links are replaced with empty functions, as the test needs neither.
    main->SetupInAppPurchases = [] {};
    main->ListenForDeepLinks = [] {};
  });
  ASSERT_TRUE(host->world().LoadFirstScene("E2EMain"));
  ASSERT_TRUE(PumpUntil([] { return StateManager::Instance && StateManager::Instance->completedSwitches() >= 1; }));

  // The account has the backend's 3 lives (the store learns them from the
  // player request of a signed-in start, which this test skips).
  P::sNumOfLives = 3;
  GameSceneLinks links;
  RegisterGameScene(links);
  // The finger goes down before the screen is even loaded, so the new screen has to pick up a
  // touch already held.
  Press();
  StateManager::LoadState(StateID::GamePlay, nullptr);
  ASSERT_TRUE(PumpUntil([] {
    auto* shown = StateManager::Instance ? dynamic_cast<GameState*>(StateManager::Instance->currentState()) : nullptr;
    return shown && shown->isCountingDown();
  }));
  // Held by a handle: a replaced screen fails the test instead of crashing it.
  const eng::Ref<GameState> game = dynamic_cast<GameState*>(StateManager::Instance->currentState());
  // Also stops when the handle has gone empty; the ASSERT that follows then reports it, and no
  // later line uses a missing screen. The wait for the hit works the same way.
  ASSERT_TRUE(PumpUntil([&] { return !game || !game->isCountingDown(); }));
  ASSERT_TRUE(game) << "the game screen was replaced during the countdown";
  ASSERT_TRUE(game->IsGameplayActive());
  const int livesBefore = game->LifeManager->GetNumberOfLivesRemaining();
  ASSERT_GE(livesBefore, 1);

  // An item on the finger: a 3 x 3 checkpoint away from it would also do,
  // but a bomb on the finger's own column is certain to hit.
  ItemData bomb;
  bomb.type = ItemType::Bomb_3x3;
  bomb.x = 3;
  bomb.y = 1;
  ASSERT_NE(game->ItemHandler->Spawner->SpawnItem(bomb), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !game || game->LifeManager->GetNumberOfLivesRemaining() < livesBefore; }));
  ASSERT_TRUE(game) << "the game screen was replaced before the hit";
  // The hearts drop before the backend has handled the report, so its state is polled. A failed
  // request just means another try, and the default of 99 keeps a player without a count from
  // matching.
  ASSERT_TRUE(PumpUntil([&] {
    auto state = client.Get("/admin/state");
    if (!state) return false;
    auto s = eng::json::TryParseObject(state->body);
    return s && (*s)["players"][token].value("lives", 99) == livesBefore - 1;
  }));
  // Leaves time for a second report of the same death to reach the log, so that the count of one
  // below means something.
  host->RunFor(0.5);
  ASSERT_TRUE(game) << "the game screen was replaced after the hit";

  std::ifstream in(folder / "backend.log");
  std::vector<std::string> deaths;
  for (std::string line; std::getline(in, line);) {
    if (line.find("[Request] POST event/died ") != std::string::npos) deaths.push_back(line);
  }
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_NE(deaths[0].find(R"("event_sessionId":"MainEvent")"), std::string::npos) << deaths[0];
  auto state = client.Get("/admin/state");
  ASSERT_TRUE(state);
  auto s = eng::json::TryParseObject(state->body);
  ASSERT_TRUE(s);
  // The backend took the life off the account named by the token it got.
  EXPECT_EQ((*s)["players"][token]["lives"], livesBefore - 1);
  // Both sides must agree after the one hit: with 3 lives before it, the backend and the hearts
  // each show 2.
  EXPECT_EQ(game->LifeManager->GetNumberOfLivesRemaining(), livesBefore - 1);
}

}  // namespace
