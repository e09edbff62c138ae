// The game-over panel: its pages by ending, the fades, the cookie roll-up,
// the play counting behind the video ad, the buy-in countdown and the timing
// of a buy-back's success and failure, late confirmations included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/player_data_manager.h"
#include "core/data/pref_keys.h"
#include "core/data/show_state.h"
#include "core/text/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/base/client_config.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/base/saved_settings.h"
#include "engine/scene/test_host.h"
#include "engine/scene/time.h"
#include "gameplay/game_over_handler.h"
#include "gameplay/game_over_panel_builder.h"
#include "support/temp_folder.h"

namespace {

// Tolerances below are written in multiples of this frame, because a change driven by frames can
// be seen up to a frame late.
constexpr double kFrame = 0.1;

// What the panel passed to OpenPopUpAd. No ad really opens; the test ends one by calling onClosed.
struct AdRequest {
  std::string video;
  std::string link;
  bool canExit = false;
  float exitDelay = 0;
  eng::GameObject* parent = nullptr;
  std::function<void()> onClosed;
};

// The panel's outside effects are replaced by records: purchases are counted, ads are kept in
// `ads`, and continues land in `continues`. A purchase has no outcome of its own, so the test
// supplies it with PlayerContinued or PlayerContinueOnFailure.
class GameOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved settings go to this test's own folder and the player data is reset, so play counts and
    // cookies from another test do not leak in.
    eng::SavedSettings::ResetForTests(folder.path());
    PlayerDataManager::ResetForTests();
    PlayerDataManager::AdConfig.AdsEnabled = false;
    // The live show: the stats screen may open.
    PlayerDataManager::sShowState = ShowState::Live;
    canvas = host.CreateObject("GameCanvas");
    // Game overs arrive inside a frame, with its frame time.
    host.Step();
  }
  void TearDown() override { PlayerDataManager::ResetForTests(); }

  // May be called again with a new canvas; `panel` and `parts` then refer to the newest panel,
  // while `ads` and `continues` keep what they had until the test clears them.
  void Build(GameOverPanelKind kind) {
    panel = BuildGameOverPanel(canvas, kind, &parts);
    panel->SubscribeToPlayerContinue([this](int lives) {
      continues.push_back(lives);
      continuedAt = eng::Time::time();
    });
    panel->BuyBackBtn.OnPurchaseItem = [this] { ++purchases; };
    panel->OpenPopUpAd = [this](eng::GameObject* parent, const std::string& video, std::function<void()> onClosed,
                                bool canExit, float exitDelay, const std::string& link) {
      ads.push_back({video, link, canExit, exitDelay, parent, std::move(onClosed)});
    };
  }

  bool PageActive(int index) const { return panel->GameOverPages[index]->activeSelf(); }
  bool UIActive() const { return panel->GameOverUI->activeSelf(); }
  float Alpha() const { return panel->UIGroup->alpha; }
  // Despite the call's name this is the time left: it starts near 120 and falls towards 0.
  float CountDown() const { return panel->CountDownTimer->GetElapsedT(); }
  bool StatsAsked() { return host.log().Contains("Load the state: Stats"); }

  // The seconds in the last "Player returned after t: " line, or -1.
  double ReturnedAfter() {
    // A match at position 0 picks the lines that begin with the prefix; the loop runs on to the
    // end, so the last one wins.
    static const std::string kPrefix = "Player returned after t: ";
    double value = -1;
    for (const auto& line : host.log().lines()) {
      if (line.text.rfind(kPrefix, 0) == 0) value = std::atof(line.text.c_str() + kPrefix.size());
    }
    return value;
  }

  // Steps until the panel has fully appeared (alpha 1 and the fade done).
  void RunUntilShown() {
    ASSERT_TRUE(host.RunUntil([this] { return Alpha() >= 1; }, 100));
  }

  // Declared before `host`, so the folder outlives it: members are destroyed in reverse order.
  test::TempFolder folder;
  eng::TestHost host{kFrame};
  eng::GameObject* canvas = nullptr;
  GameOverHandler* panel = nullptr;
  GameOverPanelParts parts;
  std::vector<int> continues;
  double continuedAt = -1;
  int purchases = 0;
  std::vector<AdRequest> ads;
};

TEST_F(GameOverTest, BuiltPanelIsHiddenWithItsPagesAndButtons) {
  Build(GameOverPanelKind::MainEvent);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FALSE(UIActive());
  ASSERT_EQ(panel->GameOverPages.size(), 2u);
  EXPECT_FALSE(PageActive(0));
  EXPECT_FALSE(PageActive(1));
  ASSERT_NE(parts.buyBackButton, nullptr);
  ASSERT_NE(parts.admitDefeatButton, nullptr);
  EXPECT_NE(parts.buyBackPrice, nullptr);
  EXPECT_TRUE(panel->CountDownTimer);
  EXPECT_TRUE(panel->WaitForFeedback);

  // The buy-back button's click is the panel's BuyBackIn.
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  // Goes through the button's own click, so it checks the builder's wiring as well as BuyBackIn.
  parts.buyBackButton->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_EQ(purchases, 1);
  EXPECT_TRUE(panel->isBuyBackPending());
}

// `countdown` is true for the buy-in alone, the one ending that gives the player limited time to
// decide.
struct PageCase {
  const char* name;
  GameOverPanelKind kind;
  GameOverType type;
  int page;
  bool countdown;
};
const PageCase kPages[] = {
    {"buy-in", GameOverPanelKind::MainEvent, GameOverType::BuyIn, 0, true},
    {"contest winner", GameOverPanelKind::MainEvent, GameOverType::ContestWinner, 1, false},
    {"battle loser", GameOverPanelKind::Battle, GameOverType::Loser, 0, false},
    {"battle winner", GameOverPanelKind::Battle, GameOverType::Winner, 1, false},
    {"battle tie", GameOverPanelKind::Battle, GameOverType::Tie, 1, false},
};

TEST_F(GameOverTest, EachEndingShowsItsPage) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.name);
    // A host of its own per case gives each panel a fresh scene and clock.
    eng::TestHost caseHost{kFrame};
    canvas = caseHost.CreateObject("GameCanvas");
    caseHost.Step();
    GameOverPanelParts caseParts;
    GameOverHandler* handler = BuildGameOverPanel(canvas, c.kind, &caseParts);
    handler->ShowGameOver(c.type, 0, 0);
    EXPECT_TRUE(handler->IsActive());
    EXPECT_TRUE(handler->GameOverUI->activeSelf());
    EXPECT_EQ(handler->pageIndex(), c.page);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(handler->GameOverPages[i]->activeSelf(), i == c.page) << "page " << i;
    // The null check comes first so that a panel without a timer reads as not running.
    const bool timerRunning = handler->CountDownTimer && handler->CountDownTimer->IsActive();
    EXPECT_EQ(timerRunning, c.countdown);
    if (c.countdown) {
      // The timer ticks once as it starts.
      EXPECT_NEAR(handler->CountDownTimer->GetElapsedT(), 120, kFrame + 1e-3);
    }
    caseHost.RunFor(5);
    // Both kinds wait for the player; no roll-up with 0 points.
    EXPECT_TRUE(handler->IsActive());
    EXPECT_FLOAT_EQ(handler->UIGroup->alpha, 1);
  }
}

TEST_F(GameOverTest, FadesInOverFadeInDurationAndOutAfterTheDelay) {
  Build(GameOverPanelKind::Battle);
  // With this off the panel closes by itself; otherwise it stays up for the player's answer, as
  // the test above shows.
  panel->WaitForFeedback = false;
  panel->FadeCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
  panel->ShowGameOver(GameOverType::Loser, 0, 0);
  const double shownAt = eng::Time::time();
  // With the straight curve alpha is the share of the fade done: 0.2 at once, then 0.4, 0.6, 0.8
  // and 1. That is four frames or 0.4 s after the call, one frame less than the 0.5 s duration,
  // because the first step ran inside ShowGameOver.
  std::vector<float> alphas{Alpha()};
  while (Alpha() < 1) {
    host.Step();
    alphas.push_back(Alpha());
    ASSERT_LT(alphas.size(), 20u);
  }
  EXPECT_FLOAT_EQ(alphas.front(), 0.2f);  // the first step runs at once
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GT(alphas[i], alphas[i - 1]);
  EXPECT_NEAR(eng::Time::time() - shownAt, panel->FadeInDuration - kFrame, 1e-6);

  const double appearedAt = eng::Time::time();
  ASSERT_TRUE(host.RunUntil([this] { return !panel->IsActive(); }, 200));
  // Delay and fade-out can each end up to a frame late, hence two frames of tolerance.
  EXPECT_NEAR(eng::Time::time() - appearedAt, panel->FadeDelay + panel->FadeDuration, 2 * kFrame + 1e-6);
  EXPECT_FALSE(UIActive());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_TRUE(host.log().Contains("[GameOverHandler] Finished game over animation"));
}

struct RollCase {
  const char* name;
  bool adsEnabled;
  const char* endText;
};
const RollCase kRolls[] = {
    {"ads on", true, "<sprite index= 1>140 + <sprite index= 0>10"},
    {"ads off", false, "<sprite index= 1>140"},
};

// 100 cookies plus 40 points end at 140. The bonus of 10 is not added to the count: it stands
// beside it as a text of its own, and with ads off it is left out.
TEST_F(GameOverTest, TieRollsTheCookiesUpOverOneSecond) {
  for (const RollCase& c : kRolls) {
    SCOPED_TRACE(c.name);
    eng::TestHost caseHost{kFrame};
    canvas = caseHost.CreateObject("GameCanvas");
    caseHost.Step();
    GameOverHandler* handler = BuildGameOverPanel(canvas, GameOverPanelKind::Battle);
    // Keeps the video ad out of the case with ads on; it would hold back the pages and the fade.
    handler->ShowAdOnGameOver = false;
    handler->PointAnimationCurve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    PlayerDataManager::AdConfig.AdsEnabled = c.adsEnabled;
    PlayerDataManager::sCookies = 100;
    handler->ShowGameOver(GameOverType::Tie, 40, 10);
    EXPECT_EQ(handler->WinTieTitle->text, LocalizationManager::getLocalization("battle_tietitle"));
    const std::string start = c.adsEnabled ? "<sprite index= 1>100 + <sprite index= 0>10" : "<sprite index= 1>100";
    EXPECT_EQ(handler->CookiesValueWin->text, start);
    EXPECT_EQ(handler->CookiesValueLose->text, start);

    ASSERT_TRUE(caseHost.RunUntil([&] { return handler->UIGroup->alpha >= 1; }, 100));
    // The frame after the fade's last step starts the roll-up; from there
    // the count climbs frame by frame and reaches the end within 1 s.
    const double rollStart = eng::Time::time();
    std::vector<int> counts;
    static const std::string kSprite = "<sprite index= 1>";
    for (int i = 0; i < 20 && handler->CookiesValueWin->text != c.endText; ++i) {
      caseHost.Step();
      // atoi stops at the first character that is no digit, so a bonus text after the number does
      // not disturb the count.
      counts.push_back(std::atoi(handler->CookiesValueWin->text.c_str() + kSprite.size()));
    }
    EXPECT_EQ(handler->CookiesValueWin->text, c.endText);
    EXPECT_EQ(handler->CookiesValueLose->text, c.endText);
    EXPECT_NEAR(eng::Time::time() - rollStart, 1.0, 1e-6);
    ASSERT_GE(counts.size(), 5u);
    // With the straight curve a frame of 0.1 s adds a tenth of 40, so the first value is about
    // 104.
    EXPECT_GT(counts.front(), 100);
    EXPECT_LT(counts.front(), 110);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_GE(counts[i], counts[i - 1]);
  }
}

struct CelebrationCase {
  const char* name;
  GameOverPanelKind kind;
  GameOverType type;
  int points;
  bool celebrates;
};
const CelebrationCase kCelebrations[] = {
    {"battle win", GameOverPanelKind::Battle, GameOverType::Winner, 340, true},
    {"contest win", GameOverPanelKind::MainEvent, GameOverType::ContestWinner, 0, true},
    {"battle tie", GameOverPanelKind::Battle, GameOverType::Tie, 200, false},
    {"battle loss", GameOverPanelKind::Battle, GameOverType::Loser, 120, false},
};

// A win is celebrated with confetti once the page has fully appeared; the
// bursts end by themselves (the page then stands still, nothing left to
// draw) while the cookie count rolls up to its end value and the prize
// headline shows what was won.
TEST_F(GameOverTest, AWinIsCelebratedOnceAndTheCelebrationEnds) {
  for (const CelebrationCase& c : kCelebrations) {
    SCOPED_TRACE(c.name);
    eng::TestHost caseHost{kFrame};
    eng::GameObject* caseCanvas = caseHost.CreateObject("GameCanvas");
    caseHost.Step();
    GameOverHandler* handler = BuildGameOverPanel(caseCanvas, c.kind);
    // A plain pointer cannot tell whether the panel still exists; this reference turns false if it
    // is destroyed, which the checks below rely on.
    eng::Ref<GameOverHandler> held(handler);
    handler->ShowAdOnGameOver = false;
    PlayerDataManager::AdConfig.AdsEnabled = false;
    PlayerDataManager::sCookies = 1000;
    PlayerDataManager::sGrandPrize = 25000;
    ASSERT_FALSE(handler->WinCelebration.empty());
    // Particles of the bursts that are playing; a burst that has gone or stopped adds 0, so the
    // sum is 0 both before the start and after the end.
    const auto flying = [&] {
      int n = 0;
      for (auto& burst : handler->WinCelebration) {
        if (burst && burst->isPlaying()) n += static_cast<int>(burst->particles().size());
      }
      return n;
    };
    handler->ShowGameOver(c.type, c.points, 0);
    caseHost.Step();
    EXPECT_EQ(flying(), 0) << "nothing flies while the page fades in";
    ASSERT_TRUE(caseHost.RunUntil([&] { return held && handler->UIGroup->alpha >= 1; }, 100));
    // The celebration follows the fade's last step, so one more frame runs before anything is
    // counted.
    caseHost.Step();
    ASSERT_TRUE(held) << "the panel is gone";
    if (c.celebrates) {
      EXPECT_GT(flying(), 40) << "confetti flies once the win is up";
      std::vector<eng::Color> colours;
      for (auto& burst : handler->WinCelebration) {
        ASSERT_TRUE(burst) << "a burst is gone";
        // Collects each colour once; equality is all this needs, so colours require no ordering.
        if (std::none_of(colours.begin(), colours.end(), [&](eng::Color k) { return k == burst->color; })) {
          colours.push_back(burst->color);
        }
      }
      EXPECT_GE(colours.size(), 3u) << "confetti in several colours";
    } else {
      EXPECT_EQ(flying(), 0);
    }
    // 3 s cover the 1 s roll-up as well as the bursts, so the final cookie text can be checked
    // too.
    caseHost.RunFor(3);
    ASSERT_TRUE(held) << "the panel is gone";
    EXPECT_EQ(flying(), 0) << "the celebration has ended";
    for (auto& burst : handler->WinCelebration) EXPECT_TRUE(burst) << "a burst destroyed itself";
    EXPECT_TRUE(handler->GameOverUI->activeSelf()) << "the page waits for the player";
    if (c.type == GameOverType::ContestWinner) {
      EXPECT_EQ(handler->GrandPrizeText->text, "$25,000");
    } else {
      eng::TextLabel* cookies = c.type == GameOverType::Loser ? handler->CookiesValueLose.get()
                                                              : handler->CookiesValueWin.get();
      ASSERT_NE(cookies, nullptr);
      // The points are added on the loss page too: 1000 + 120 ends at 1120.
      EXPECT_EQ(cookies->text, "<sprite index= 1>" + std::to_string(1000 + c.points));
      EXPECT_EQ(cookies->spriteArt.size(), 2u) << "the cookie and the bonus are drawn as art";
    }
    if (c.type == GameOverType::Winner || c.type == GameOverType::Tie) {
      EXPECT_EQ(handler->PointsWonText->text, "+" + std::to_string(c.points));
    }
  }
}

// With 0 points the count has nothing to climb, so the text stays at the player's 7 cookies even
// after the time a roll-up would take.
TEST_F(GameOverTest, WinnerTitleAndNoRollUpWithoutPoints) {
  Build(GameOverPanelKind::Battle);
  panel->ShowAdOnGameOver = false;
  PlayerDataManager::sCookies = 7;
  panel->ShowGameOver(GameOverType::Winner, 0, 0);
  EXPECT_EQ(panel->WinTieTitle->text, LocalizationManager::getLocalization("battle_winnertitle"));
  EXPECT_NE(panel->WinTieTitle->text, LocalizationManager::getLocalization("battle_tietitle"));
  host.RunFor(3);
  EXPECT_EQ(panel->CookiesValueWin->text, "<sprite index= 1>7");
}

// The stored play count goes up before the ad decision reads it. From 0 the first game over sees 1
// and plays the ad, the second sees 2 and fades its page in instead.
TEST_F(GameOverTest, PlayIsCountedBeforeTheAdRuleSoOnlyTheFirstGameOverPlaysTheAd) {
  Build(GameOverPanelKind::Battle);
  PlayerDataManager::AdConfig.AdsEnabled = true;
  eng::SavedSettings::SetInt(PrefKeys::TotalPlayCount, 0);

  panel->ShowGameOver(GameOverType::Loser, 0, 0);
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalPlayCount), 1);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].video, "Video/BattleMode");
  EXPECT_EQ(ads[0].link, GameOverHandler::DefaultPromoURL());
  EXPECT_TRUE(ads[0].canExit);
  EXPECT_FLOAT_EQ(ads[0].exitDelay, 10);
  EXPECT_EQ(ads[0].parent, panel->GameOverUI.get());
  EXPECT_TRUE(host.log().Contains("[GameOver] Triggering Play Ad"));

  // The pages stay hidden while the ad plays, at full alpha.
  host.RunFor(5);
  // 5 s is far longer than a fade-in, so a page still hidden here is held back by the ad.
  EXPECT_TRUE(panel->isPlayingAd());
  EXPECT_FALSE(PageActive(0));
  EXPECT_FLOAT_EQ(Alpha(), 1);
  ads[0].onClosed();
  host.Step();
  // Shown without a fade-in.
  EXPECT_TRUE(PageActive(0));
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_TRUE(host.log().Contains("[GameOver] Completed Ad"));

  panel->ShowGameOver(GameOverType::Loser, 0, 0);
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalPlayCount), 2);
  EXPECT_EQ(ads.size(), 1u);
  EXPECT_LT(Alpha(), 0.5f);  // fading in this time
}

// Values from the server's ad settings take the place of the built-in video path and the default
// link.
TEST_F(GameOverTest, AdUsesTheServersVideoAndLink) {
  Build(GameOverPanelKind::Battle);
  PlayerDataManager::AdConfig.AdsEnabled = true;
  PlayerDataManager::AdConfig.GameOverVideo = "https://cdn.example/over.mp4";
  PlayerDataManager::AdConfig.AdLinkUrl = "https://sponsor.example/";
  panel->ShowGameOver(GameOverType::Winner, 0, 0);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].video, "https://cdn.example/over.mp4");
  EXPECT_EQ(ads[0].link, "https://sponsor.example/");
}

TEST_F(GameOverTest, AdWithoutAServerLinkUsesTheDefaultPromoLinkSetting) {
  struct Case {
    const char* name;
    const char* setting;  // "" keeps the default
  };
  const Case cases[] = {
      {"the setting's default", ""},
      {"a deployment's own link", "https://promo.example/show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::ClientConfig::ResetForTests(folder.path());
    // An empty setting leaves the freshly reset configuration alone, so that case checks the
    // default.
    if (*c.setting != 0) {
      const std::string option = std::string("default_promo_link=") + c.setting;
      ASSERT_TRUE(eng::ClientConfig::SetFromCommandLine(option));
    }
    ads.clear();
    canvas = host.CreateObject("GameCanvas");
    Build(GameOverPanelKind::Battle);
    PlayerDataManager::ResetForTests();
    // A fresh device for each case: the ad plays on the first game overs only.
    test::TempFolder device;
    // The play count lives in the saved settings; a new folder starts it over, so the ad rule
    // applies again in the second case.
    eng::SavedSettings::ResetForTests(device.path());
    PlayerDataManager::AdConfig.AdsEnabled = true;
    panel->ShowGameOver(GameOverType::Winner, 0, 0);
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].link, eng::ClientConfig::DefaultPromoLink());
    EXPECT_FALSE(ads[0].link.empty());
    if (*c.setting != 0) {
      EXPECT_EQ(ads[0].link, c.setting);
    }
    // `device` goes out of scope at the end of this pass, so the settings return to the test's own
    // folder first.
    eng::SavedSettings::ResetForTests(folder.path());
  }
  // The configuration is static and would keep the last case's link.
  eng::ClientConfig::ResetForTests();
}

TEST_F(GameOverTest, CountdownRunningOutOpensStats) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  host.RunFor(119);
  EXPECT_FALSE(StatsAsked());
  // 120 - 119 leaves 1 s. The tolerance covers the extra tick the timer takes as it starts.
  EXPECT_NEAR(CountDown(), 1, 0.15);
  host.RunFor(1.5);
  EXPECT_TRUE(StatsAsked());
}

// A confirmed purchase does not cost countdown time: the 20 s of waiting are not taken off and 30
// s are added. The continue is held back until the panel has faded out, so play does not start
// behind it.
TEST_F(GameOverTest, ConfirmedBuyBackAddsThirtySecondsFadesOutAndContinuesOnTheLastLife) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  RunUntilShown();
  host.RunFor(10);
  const float atClick = CountDown();
  panel->BuyBackIn();
  EXPECT_EQ(purchases, 1);
  EXPECT_TRUE(host.log().Contains("Player Clicked buy in at t: 0"));
  host.RunFor(20);
  EXPECT_FLOAT_EQ(CountDown(), atClick);  // held while the purchase is under way

  panel->PlayerContinued();
  EXPECT_NEAR(ReturnedAfter(), 20, kFrame);
  EXPECT_FLOAT_EQ(CountDown(), atClick + 30);
  EXPECT_TRUE(continues.empty());
  ASSERT_TRUE(host.RunUntil([this] { return !continues.empty(); }, 100));
  EXPECT_EQ(continues, std::vector<int>{0});
  EXPECT_FALSE(panel->IsActive());
  EXPECT_FALSE(UIActive());
  // At most 150 s could have been left on the countdown, so 200 s would expose one that still ran.
  host.RunFor(200);
  EXPECT_FALSE(StatsAsked());
  EXPECT_EQ(continues.size(), 1u);
}

// A pending purchase blocks further taps, and a confirmed one keeps blocking them through the
// fade-out. The next ShowGameOver lifts the block; without that a player could buy back just once.
TEST_F(GameOverTest, ADoubleTapOnBuyBackBuysOnce) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  RunUntilShown();
  eng::Button* buyBack = parts.buyBackButton->GetComponent<eng::Button>();
  buyBack->onClick.Invoke();
  host.Step();
  buyBack->onClick.Invoke();  // the second tap, 0.1 s later
  EXPECT_EQ(purchases, 1) << "no second purchase while one waits for its outcome";
  EXPECT_TRUE(host.log().Contains("[GameOver] Buy back ignored: a buy-back is already under way"));

  // Confirmed: the panel fades out; taps during the fade buy nothing either.
  panel->PlayerContinued();
  host.Step();
  ASSERT_TRUE(panel->IsActive()) << "still fading";
  buyBack->onClick.Invoke();
  EXPECT_EQ(purchases, 1);
  ASSERT_TRUE(host.RunUntil([this] { return !continues.empty(); }, 100));
  EXPECT_EQ(continues, std::vector<int>{0});

  // The next game over's buy-in page takes a tap again.
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  RunUntilShown();
  buyBack->onClick.Invoke();
  EXPECT_EQ(purchases, 2);
}

TEST_F(GameOverTest, AFailedBuyBackSaysWhyWhileTheCountdownGoesOn) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  RunUntilShown();
  const eng::Ref<eng::TextLabel> failure = panel->BuyBackFailureLabel;
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->gameObject().activeSelf()) << "nothing to say before a failure";

  // The tries run in a row on one panel, which also shows that a failure leaves the buy-back
  // usable. The time spent, 3 s a case, is far below the 120 s of the countdown.
  struct Case {
    const char* name;
    const char* reason;
    bool shown;
  };
  const Case cases[] = {
      {"a declined payment", "Error: PaymentDeclined", true},
      {"the store's time-out", "Opps! Something went wrong. Please try again.", true},
      {"a cancel says nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->BuyBackIn();
    EXPECT_FALSE(failure->gameObject().activeSelf()) << "a new try clears the last reason";
    host.RunFor(1);
    panel->PlayerContinueOnFailure(std::string(c.reason));
    EXPECT_EQ(failure->gameObject().activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(failure->text, LocalizationManager::getLocalization(c.reason));
    }
    // Read after the failure, which has already taken off the purchase's 1 s, so what follows is
    // plain running time.
    const float before = CountDown();
    host.RunFor(2);
    EXPECT_NEAR(CountDown(), before - 2, 0.15) << "the countdown goes on";
    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(failure->gameObject().activeSelf(), c.shown) << "the reason stays up";
  }
}

TEST_F(GameOverTest, BuyInPageRowsDoNotOverlap) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  RunUntilShown();
  struct Box {
    const char* name;
    float top;
    float bottom;
  };
  // Corner 0 is a lower one and corner 1 an upper one, with y growing upwards.
  const auto box = [](const char* name, eng::GameObject* object) {
    const auto corners = object->rectTransform().GetWorldCorners();
    return Box{name, corners[1].y, corners[0].y};
  };
  eng::GameObject* page = panel->GameOverPages[0].get();
  ASSERT_NE(page, nullptr);
  const auto child = [page](const char* name) -> eng::GameObject* {
    for (int i = 0; i < page->childCount(); ++i) {
      if (page->child(i)->name() == name) return page->child(i);
    }
    return nullptr;
  };
  ASSERT_NE(child("CountDown"), nullptr);
  // Listed from top to bottom. Since each row has to end at or above the top of the next,
  // comparing neighbours is enough to rule out an overlap between any two; rows may touch.
  const std::vector<Box> rows = {
      box("countdown", child("CountDown")),
      box("failure", &panel->BuyBackFailureLabel->gameObject()),
      box("buy back", parts.buyBackButton),
      box("price", &parts.buyBackPrice->gameObject()),
      box("no thanks", &parts.admitDefeatButton->gameObject()),
  };
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LE(rows[i].top, rows[i - 1].bottom) << rows[i].name << " reaches into " << rows[i - 1].name;
  }
  EXPECT_NE(parts.buyBackPrice->gameObject().parent(), parts.buyBackButton) << "the price is a row of its own";
}

// A failed try is charged its duration: the countdown is held for the 20 s of the purchase and
// then loses them in one step. With 25 s gone after 5 more seconds, the 20 s were taken off once.
TEST_F(GameOverTest, FailedBuyBackTakesThePurchaseTimeOffOnceAndStaysUp) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  RunUntilShown();
  host.RunFor(10);
  const float atClick = CountDown();
  panel->BuyBackIn();
  host.RunFor(20);
  panel->PlayerContinueOnFailure(std::string("PaymentDeclined"));
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "Failed to continue player: PaymentDeclined"));
  EXPECT_NEAR(ReturnedAfter(), 20, kFrame);
  EXPECT_NEAR(CountDown(), atClick - 20, kFrame + 1e-3);
  EXPECT_FALSE(panel->isBuyBackPending());
  // Still on the buy-in page and the countdown goes on.
  host.RunFor(5);
  EXPECT_TRUE(panel->IsActive());
  EXPECT_TRUE(PageActive(0));
  EXPECT_NEAR(CountDown(), atClick - 25, 2 * kFrame + 1e-3);
  EXPECT_TRUE(continues.empty());
}

// About 10 s are left at the click and the purchase takes 60 s. The hold has to last until the
// outcome is known, or a player who is paying would be sent to the stats.
TEST_F(GameOverTest, CountdownDoesNotRunOutWhileABuyBackIsBeingPaid) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  host.RunFor(110);
  panel->BuyBackIn();
  host.RunFor(60);  // longer than the countdown had left
  EXPECT_FALSE(StatsAsked());
  panel->PlayerContinued();
  ASSERT_TRUE(host.RunUntil([this] { return !continues.empty(); }, 100));
  EXPECT_FALSE(StatsAsked());
}

// The counterpart of the test above: 10 s left less 60 s is below zero, so the held countdown runs
// out on the frame after the failure.
TEST_F(GameOverTest, FailureAfterALongPurchaseStillTakesItsTimeOff) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  host.RunFor(110);
  panel->BuyBackIn();
  host.RunFor(60);
  EXPECT_FALSE(StatsAsked());
  panel->PlayerContinueOnFailure(std::string("Cancelled"));
  host.Step();
  EXPECT_TRUE(StatsAsked());
}

// A confirmation that arrives with no buy-in page up is logged and otherwise ignored: no continue,
// no extra 30 s, no change in whether the panel shows.
TEST_F(GameOverTest, LateConfirmationDoesNotRestartPlay) {
  struct Case {
    const char* name;
    GameOverType shown;  // what the panel is up with, if anything
    bool hideFirst;
  };
  const Case kLate[] = {
      {"panel hidden after an earlier continue", GameOverType::BuyIn, true},
      {"contest winner page", GameOverType::ContestWinner, false},
  };
  for (const Case& c : kLate) {
    SCOPED_TRACE(c.name);
    continues.clear();
    eng::TestHost caseHost{kFrame};
    canvas = caseHost.CreateObject("GameCanvas");
    caseHost.Step();
    Build(GameOverPanelKind::MainEvent);
    panel->ShowGameOver(c.shown, 0, 0);
    // Goes through a whole buy-back to hide the panel, then clears the record so that a continue
    // from the late call would stand out.
    if (c.hideFirst) {
      panel->BuyBackIn();
      panel->PlayerContinued();
      ASSERT_TRUE(caseHost.RunUntil([this] { return !continues.empty(); }, 100));
      continues.clear();
    }
    const float before = CountDown();
    const bool uiBefore = UIActive();
    panel->PlayerContinued();  // a recovered purchase confirmed late
    caseHost.RunFor(3);
    EXPECT_TRUE(continues.empty());
    EXPECT_FLOAT_EQ(CountDown(), before);
    EXPECT_EQ(UIActive(), uiBefore);
    EXPECT_TRUE(caseHost.log().Contains("Buy-back confirmed while the buy-in page is not up"));
  }
}

TEST_F(GameOverTest, AFailureReasonThatIsNotTextIsStillLogged) {
  Build(GameOverPanelKind::MainEvent);
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  panel->BuyBackIn();
  // The reason is a std::any, and here it holds a double; the panel logs "unknown" in its place
  // and the countdown goes on.
  panel->PlayerContinueOnFailure(std::any(3.5));
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "Failed to continue player: unknown"));
  EXPECT_TRUE(panel->CountDownTimer->IsActive());
}

TEST_F(GameOverTest, SubscribingReplacesTheEarlierHandler) {
  Build(GameOverPanelKind::MainEvent);
  std::vector<int> second;
  // Build has already subscribed the fixture's handler; there is room for one, so this call pushes
  // it out.
  panel->SubscribeToPlayerContinue([&second](int lives) { second.push_back(lives); });
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  panel->BuyBackIn();
  panel->PlayerContinued();
  ASSERT_TRUE(host.RunUntil([&] { return !second.empty(); }, 100));
  EXPECT_TRUE(continues.empty());
  EXPECT_EQ(second, std::vector<int>{0});
}

TEST_F(GameOverTest, EveryPanelTextIsPackagedInBothLanguages) {
  std::string error;
  // Loaded before the panels are built, so that their labels can find their terms and the check
  // for the missing-term line means something.
  ASSERT_TRUE(LocalizationManager::LoadDefaultTerms(&error)) << error;
  BuildGameOverPanel(canvas, GameOverPanelKind::MainEvent);
  GameOverHandler* battle = BuildGameOverPanel(canvas, GameOverPanelKind::Battle);
  battle->ShowGameOver(GameOverType::Tie, 0, 0);
  EXPECT_FALSE(host.log().Contains("There is no localization term"));

  const LocalizationData& data = LocalizationManager::GetLocalizationData();
  ASSERT_EQ(data.Languages.size(), 2u);
  const auto& english = data.Languages[0].second.Terms;
  const auto& spanish = data.Languages[1].second.Terms;
  int panelTerms = 0;
  // Goes both ways, because a term missing from one language is seen only from the other's list.
  for (const auto* terms : {&english, &spanish}) {
    const auto* other = terms == &english ? &spanish : &english;
    for (const auto& [term, text] : *terms) {
      if (term.rfind("gameover_", 0) != 0 && term.rfind("battle_", 0) != 0) continue;
      ++panelTerms;
      EXPECT_FALSE(text.empty()) << term;
      const auto found = other->find(term);
      ASSERT_NE(found, other->end()) << term;
      EXPECT_NE(found->second, text) << term << " is not translated";
    }
  }
  // Each term is counted once per language, so this asks for at least 11 terms. It keeps the loop
  // from passing on prefixes that match nothing.
  EXPECT_GE(panelTerms, 2 * 11);
  // The loaded terms are static and would otherwise still be there for later tests.
  LocalizationManager::ResetForTests();
}

TEST_F(GameOverTest, SetAsActiveMarksAGameOverUnderWay) {
  Build(GameOverPanelKind::MainEvent);
  // The flag and the UI are separate: IsActive can be true while the panel's UI is still hidden.
  panel->SetAsActive();
  EXPECT_TRUE(panel->IsActive());
  EXPECT_FALSE(UIActive());
}

}  // namespace
