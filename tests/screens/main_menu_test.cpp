// The main menu in its scene: the redraw from the store, page changes dropped
// while one runs, promo replies, and the way on to the event by phase.
#include "screens/main_menu_state.h"

#include <httplib.h>

#include <atomic>

#include "core/app/loading_screen.h"
#include "core/app/main.h"
#include "gameplay/lobby_type.h"
#include "core/text/localization_manager.h"
#include "core/ui/show_status_notice.h"
#include "screens/menu_scenes.h"
#include "screens/screen_scenes.h"
#include "screens/stats_state.h"
#include "screens_fixture.h"
#include "support/backend_process.h"
#include "support/loopback_server.h"

namespace {

using P = PlayerDataManager;
using screenstest::ScreensTest;

// Opens the menu over the shared screens fixture with a few known English terms, so the tests can
// compare whole label texts. The localization table is static state and is reset on both the way
// in and the way out.
class MainMenuTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    LoadingScreen::RegisterTemplate();
    RegisterMenuScenes();
    LocalizationManager::ResetForTests();
    // The redraw table leans on this short list: "closed" is a term here, while "Soon!" is not and
    // so must be shown as it stands.
    LocalizationManager::UpdateTerm("hub_button_Battle", "en", "BATTLE");
    LocalizationManager::UpdateTerm("hub_button_GetExtraLives", "en", "LIVES");
    LocalizationManager::UpdateTerm("hub_title_In", "en", "Starts in");
    LocalizationManager::UpdateTerm("closed", "en", "Closed for now");
  }
  void TearDown() override {
    LocalizationManager::ResetForTests();
    ScreensTest::TearDown();
  }
  // Returns null when the menu does not show or the current state is of another type, so callers
  // assert on it first. They keep the result in an eng::Ref, whose test turns false once the
  // screen is gone.
  MainMenuState* Open() {
    StateManager::LoadState(StateID::MainMenu, nullptr);
    if (!Shows("MainMenu")) return nullptr;
    return dynamic_cast<MainMenuState*>(manager->currentState());
  }
};

// The login screen and the menu poll the show status themselves: while it
// cannot be reached they say so in one line, and once the backend answers
// they redraw from its reply and the line goes.
TEST_F(MainMenuTest, AnUnreachableShowIsSaidAndTheScreenRefreshesOnceItAnswers) {
  // Atomic because httplib runs the handler on its own threads while the test thread writes the
  // switch and reads the count.
  std::atomic<bool> up{false};
  std::atomic<int> asked{0};
  test::LoopbackServer server([&](httplib::Server& s) {
    // One request per connection, so no poll depends on a connection kept open from an earlier
    // one.
    s.set_keep_alive_max_count(1);
    s.Get("/v1/status-v3", [&](const httplib::Request&, httplib::Response& res) {
      // Counted before the switch is read, so refused requests count too; the wait for recovery
      // relies on this order.
      ++asked;
      if (!up) {
        res.status = 503;
        return;
      }
      res.set_content(R"({"state": 0, "prize": 777, "status_ping_rate": 1})", "application/json");
    });
  });
  ASSERT_TRUE(server.running());
  UseBackend(server.Url("/v1/"));
  P::sInstance = host->CreateObject("store")->AddComponent<PlayerDataManager>();
  P::sStatusPingRate = 1;  // the poll comes 1 to 11 s after the screen starts
  RegisterLoginScreenScene();

  for (const char* name : {"LoginScreen", "MainMenu"}) {
    SCOPED_TRACE(name);
    // The second pass would otherwise inherit a working backend and the prize of 777 from the
    // first, and its checks would pass without any new reply.
    up = false;
    P::sGrandPrize = 100000;
    P::RequestShowInfo();  // the start-up's request, failing
    // The failure has to be on record before the screen loads, because the notice is checked as
    // soon as the screen shows.
    ASSERT_TRUE(PumpUntil([&] { return P::IsShowStatusFailing(); }));
    StateManager::LoadState(std::string(name) == "MainMenu" ? StateID::MainMenu : StateID::LoginScreen, nullptr);
    ASSERT_TRUE(Shows(name));
    const eng::Ref<State> shown = manager->currentState();
    const eng::Ref<ShowStatusNotice> notice = shown->gameObject().GetComponent<ShowStatusNotice>();
    ASSERT_TRUE(notice) << "the screen carries the notice";
    ASSERT_TRUE(notice->NoticeLabel);
    const eng::Ref<eng::TextLabel> line = notice->NoticeLabel;
    EXPECT_TRUE(line->gameObject().activeInHierarchy()) << "said while the status fails";
    EXPECT_EQ(line->text, LocalizationManager::getLocalization(ShowStatusNotice::kNoticeTerm));

    // The backend comes back: the screen's own poll finds it.
    up = true;
    // Read after the switch is set: any request counted beyond this number must find the backend
    // up. If the count is 3 here, the fourth request gets the 200 reply.
    const int askedBefore = asked;
    // The count rises when a request arrives, before its reply is applied, so the failing flag
    // must clear as well. A vanished screen ends the wait early and is reported by the next
    // assert.
    ASSERT_TRUE(PumpUntil([&] { return !shown || (asked > askedBefore && !P::IsShowStatusFailing()); }));
    ASSERT_TRUE(shown) << "the screen was replaced";
    host->Step();
    // activeSelf rather than activeInHierarchy: the line itself must be switched off, not merely
    // sit under a hidden parent.
    EXPECT_FALSE(line->gameObject().activeSelf()) << "the notice goes once the show answers";
    EXPECT_EQ(P::sGrandPrize, 777) << "the reply was applied";
    if (std::string(name) == "MainMenu") {
      // The store can take the new prize without the screen following, so the label is checked
      // separately.
      auto* menu = dynamic_cast<MainMenuState*>(shown.get());
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->GrandPrizeLabel->text, "$777") << "the menu redrew itself";
    }
  }
}

// Writes the store's static fields directly and raises the refresh event on one open menu. Each
// row sets every switch and text, so no row leans on the one before it.
TEST_F(MainMenuTest, RedrawFollowsTheSwitchesTextsAndOverride) {
  const eng::Ref<MainMenuState> menu = Open();
  ASSERT_NE(menu, nullptr);
  struct Case {
    const char* name;
    bool battle, battleGrey, store, storeGrey;
    const char* battleSub;
    const char* storeSub;
    // A non-empty override takes the place of "Starts in" and turns EventLabel off; an empty one
    // leaves both as they were designed to show.
    const char* startOverride;
    const char* battleText;
    const char* storeText;
    const char* in;
  };
  // Sub-texts go on a second line after the button's own term. In the second row "closed" is
  // looked up, giving "BATTLE\nClosed for now"; in the third "Soon!" has no entry and is appended
  // unchanged. An empty sub-text adds no line break.
  const Case cases[] = {
      {"all on, no sub-texts", true, false, true, false, "", "", "", "BATTLE", "LIVES", "Starts in"},
      {"off and greyed with a term", false, true, false, true, "closed", "closed", "", "BATTLE\nClosed for now",
       "LIVES\nClosed for now", "Starts in"},
      {"a text that is no term", false, false, true, false, "Soon!", "", "Tonight 9 PM", "BATTLE\nSoon!", "LIVES",
       "Tonight 9 PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P::BattleModeEnabled = c.battle;
    P::BattleModeGreyedOut = c.battleGrey;
    P::StoreModeEnabled = c.store;
    P::StoreModeGreyedOut = c.storeGrey;
    P::BattleModeBtnSubText = c.battleSub;
    P::StoreModeBtnSubText = c.storeSub;
    P::sShowTimeOverride = c.startOverride;
    P::sCookies = 1234567;
    P::sNumOfLives = 4;
    // All fields must be written before this. The checks follow with no frame in between, so the
    // redraw has to happen inside the event itself.
    P::OnRefreshData.Raise();
    EXPECT_EQ(menu->BattleModeBtn->interactable(), c.battle);
    EXPECT_EQ(menu->StoreModeBtn->interactable(), c.store);
    // The disabled colour follows the grey flag alone, not whether the button is on: in the third
    // row battle is off but not greyed, and White is expected.
    EXPECT_EQ(menu->BattleModeBtn->disabledColor, c.battleGrey ? menu->GeryedOut : menu->White);
    EXPECT_EQ(menu->StoreModeBtn->disabledColor, c.storeGrey ? menu->GeryedOut : menu->White);
    EXPECT_EQ(menu->BattleModeSubtext->text, c.battleText);
    EXPECT_EQ(menu->StoreModeSubtext->text, c.storeText);
    EXPECT_EQ(menu->InLabel->text, c.in);
    EXPECT_EQ(menu->EventLabel->enabled(), std::string(c.startOverride).empty());
    EXPECT_EQ(menu->CookeLabel->text, "1,234,567");
    EXPECT_EQ(menu->LivesLabel->text, "4");
  }
}

TEST_F(MainMenuTest, PageRequestsAreDroppedWhileOneRuns) {
  const eng::Ref<MainMenuState> menu = Open();
  ASSERT_NE(menu, nullptr);
  menu->ShowPage_PromoAndShare();  // still in the intro: dropped
  ASSERT_TRUE(PumpUntil([&] { return !menu || !menu->isChangingPage(); }));
  ASSERT_TRUE(menu) << "the screen was replaced";
  // Still on the home page after the wait, which shows the request made during the intro was not
  // kept for later.
  EXPECT_EQ(menu->currentPage(), MenuPage::HomePage);
  menu->ShowPage_PromoAndShare();
  // A few frames in, the change to the promo page is still running when the next request arrives.
  host->Steps(3);
  menu->ShowPage_Home();  // dropped, not queued
  ASSERT_TRUE(PumpUntil([&] { return !menu || !menu->isChangingPage(); }));
  ASSERT_TRUE(menu) << "the screen was replaced";
  EXPECT_EQ(menu->currentPage(), MenuPage::PromoAndShare);
  EXPECT_TRUE(menu->Pages[1]->activeSelf());
  EXPECT_FALSE(menu->Pages[0]->activeSelf());
  EXPECT_FLOAT_EQ(menu->HandBtnCanvas->alpha, 0);
  // Going back is a page change as well, so it needs the same wait before the page and the hand
  // button's alpha are read.
  menu->HandleBackBtn();
  ASSERT_TRUE(PumpUntil([&] { return !menu || !menu->isChangingPage(); }));
  ASSERT_TRUE(menu) << "the screen was replaced";
  EXPECT_EQ(menu->currentPage(), MenuPage::HomePage);
  EXPECT_FLOAT_EQ(menu->HandBtnCanvas->alpha, 1);
}

class MenuBackendTest : public MainMenuTest {
 protected:
  // Can be called again within one test: it makes a new Main and store and points the statics at
  // them, while the state file path stays the same.
  void Start(const char* phase) {
    backend = std::make_unique<test::BackendProcess>(
        std::vector<std::string>{"--state", folder.path() + "/backend.json", "--phase", phase});
    ASSERT_GT(backend->port(), 0);
    UseBackend(backend->baseUrl());
    main = host->CreateObject("Main")->AddComponent<Main>();
    Main::Instance = main;
    P::sInstance = host->CreateObject("store")->AddComponent<PlayerDataManager>();
  }
  void TearDown() override {
    // Cleared first, so nothing in the base teardown can reach Main through the static pointer.
    Main::Instance = nullptr;
    MainMenuTest::TearDown();
  }
  std::unique_ptr<test::BackendProcess> backend;
  Main* main = nullptr;
};

TEST_F(MenuBackendTest, ContinueToEventGoesOnByPhase) {
  struct Case {
    const char* phase;
    const char* shown;
  };
  const Case cases[] = {{"lobby", "Lobby"}, {"live", "Stats"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    Start(c.phase);
    const eng::Ref<MainMenuState> menu = Open();
    ASSERT_NE(menu, nullptr);
    // The same starting value in both rows, so the backend's phase is what tells the destinations
    // apart.
    P::sShowState = ShowState::Pregame;
    menu->ContinueToEvent();
    menu->ContinueToEvent();  // once per screen
    // The lambda after the stream runs only on failure and adds the log, each line cut to 160
    // characters.
    ASSERT_TRUE(Shows(c.shown)) << [&] {
      std::string all;
      for (const auto& l : log().lines()) all += l.text.substr(0, 160) + "\n";
      return all;
    }();
    if (std::string(c.shown) == "Lobby") {
      auto boxed = std::dynamic_pointer_cast<const BoxedConfig<LobbyType>>(LastConfig());
      ASSERT_NE(boxed, nullptr);
      EXPECT_EQ(boxed->value, LobbyType::MainEvent);
    }
    // Ends this row's backend before the next row starts its own with another phase.
    backend.reset();
    P::sShowState = ShowState::Pregame;
  }
}

TEST_F(MenuBackendTest, APromoReplyIsShownAndStillAppliedAfterTheScreenIsGone) {
  Start("pregame");
  const eng::Ref<MainMenuState> menu = Open();
  ASSERT_NE(menu, nullptr);
  menu->SubmitPromoCode();  // an unknown (empty) code
  menu->SubmitPromoCode();  // one at a time
  ASSERT_TRUE(PumpUntil([&] { return !menu || !menu->isSubmittingPromo(); }));
  ASSERT_TRUE(menu) << "the screen was replaced";
  EXPECT_EQ(menu->PromoResult->text, "Missing player token");  // no one is signed in
  // Two submissions but one reply logged: the second was dropped while the first was pending.
  EXPECT_EQ(log().Count("Got response back: "), 1);

  const int refreshesBefore = log().Count("Got response back: ");
  menu->SubmitPromoCode();
  // Leaves in the same frame as the submission, so the reply arrives when the menu is no longer
  // the current screen.
  StateManager::LoadState(StateID::LoginScreen, nullptr);
  ASSERT_TRUE(Shows("LoginScreen"));
  ASSERT_TRUE(PumpUntil([&] { return log().Count("Got response back: ") > refreshesBefore; }));
  // Gives the late reply a chance to act before checking that it has not moved the player off the
  // login screen.
  host->Steps(2);
  EXPECT_EQ(manager->currentState()->StateName, "LoginScreen");
}

}  // namespace
