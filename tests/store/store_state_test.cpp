// The store screen in its own scene: the button rules by lives, cookies and
// the store switch, the pages and their close, the blocker, and where a close
// goes when the guard refuses the return screen.
#include "store/store_state.h"

#include "core/data/player_data_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/scene.h"
#include "screens/screens_fixture.h"
#include "store/iap_manager.h"
#include "store/store_scene.h"

namespace {

using P = PlayerDataManager;
using screenstest::ScreensTest;

// Each test gets the real store scene under the fixture's state machine. Open() returns a pointer
// that the state machine owns, so it must not be used once a close has run through.
class StoreStateTest : public ScreensTest {
 protected:
  // The order matters: the base class sets up first because the store scene replaces the probe it
  // registered, and the terms load after the reset, which would otherwise undo them. A failed
  // ASSERT leaves SetUp early, and gtest then skips the test body.
  void SetUp() override {
    ScreensTest::SetUp();
    IAPManager::ResetForTests();
    LocalizationManager::ResetForTests();
    ASSERT_TRUE(LocalizationManager::LoadDefaultTerms());
    RegisterStoreScene();  // over the fixture's probe of the same name
    // Both values are static and the tests below overwrite them, so they are set anew for each
    // test.
    P::StoreModeEnabled = true;
    P::SetAuthToken("signed-in");
  }
  void TearDown() override {
    ScreensTest::TearDown();
    IAPManager::ResetForTests();
    LocalizationManager::ResetForTests();
  }

  // The store screen, opened through the state machine and at rest on its first page.
  StoreState* Open(StateConfigPtr config = nullptr) {
    StateManager::LoadState(StateID::Store, std::move(config));
    if (!Shows("Store")) return nullptr;
    // The fixture's probe has the same name, so the name alone doesn't prove that the real store
    // is up; the cast does.
    auto* store = dynamic_cast<StoreState*>(manager->currentState());
    // Waits for the opening animation because CloseStore is ignored while one runs. A null return
    // covers a screen that never showed, one of another type and one that never came to rest.
    if (store == nullptr || !host->RunUntil([&] { return !store->isAnimating(); }, 600)) return nullptr;
    return store;
  }
};

TEST_F(StoreStateTest, ButtonsFollowLivesCookiesAndTheStoreSwitch) {
  StoreState* store = Open();
  ASSERT_NE(store, nullptr);
  // Guards the fixed indexes 0 to 3 used below.
  ASSERT_EQ(store->IAPItemBtns.size(), 4u);
  // The cookie price, and so the boundary in the table: 300 cookies enable the cookie button, 299
  // don't.
  P::PointsForLife = 300;
  // `on` follows the order of IAPItemBtns: three money buttons, then the cookie button. The rows
  // expect money button i to work only while lives <= i and the switch is on. With 1 life that
  // gives off, on, on.
  struct Case {
    const char* name;
    int lives, cookies;
    bool storeSwitch;
    bool on[4];
    float cookieAlpha;
    const char* cookieText;
  };
  // The cookie button ignores the switch but needs the price and fewer than three lives: 9000
  // cookies don't help at three lives. The row with -1 lives checks that a negative count enables
  // the same buttons as zero, while the label still shows "-1".
  const Case kCases[] = {
      {"no lives, switch on", 0, 12345, true, {true, true, true, true}, 1.0f, "12,345"},
      {"one life", 1, 300, true, {false, true, true, true}, 1.0f, "300"},
      {"two lives, too few cookies", 2, 299, true, {false, false, true, false}, 0.3f, "299"},
      {"three lives, cookies to spare", 3, 9000, true, {false, false, false, false}, 0.3f, "9,000"},
      {"switch off: no money buttons", 0, 0, false, {false, false, false, false}, 0.3f, "0"},
      {"switch off: cookies still work", 1, 300, false, {false, false, false, true}, 1.0f, "300"},
      {"out of lives", -1, 1000000, true, {true, true, true, true}, 1.0f, "1,000,000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    P::StoreModeEnabled = c.storeSwitch;
    // One screen serves all rows, so the update must also undo the row before: the first button
    // goes off in the second row and has to come back on in the last.
    store->UpdateStoreDisplay(c.lives, c.cookies);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store->IAPItemBtns[static_cast<size_t>(i)]->interactable(), c.on[i]) << i;
    // The cookie button's look must agree with its state: full alpha in the rows where on[3] is
    // true, 0.3 in the others.
    EXPECT_FLOAT_EQ(store->PtsBtn->alpha, c.cookieAlpha);
    EXPECT_EQ(store->PtsCount->text, c.cookieText);
    EXPECT_EQ(store->LivesCount->text, std::to_string(c.lives));
    EXPECT_EQ(store->PtsAmount->text, "300");
  }
}

TEST_F(StoreStateTest, OpensBehindADissolvingBlockerOnItsFirstPage) {
  StoreState* store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->BlockerImage->activeSelf()) << "the blocker is gone once dissolved";
  EXPECT_FLOAT_EQ(store->BlockerImageAffect->dissolve, 1);
  // Pages count from 1 but ScreenItems from 0, so page 1 is ScreenItems[0].
  EXPECT_EQ(store->currentPage(), 1);
  EXPECT_TRUE(store->ScreenItems[0]->gameObject().activeSelf());
  EXPECT_FALSE(store->ScreenItems[1]->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(store->PlayerInfoCanvas->alpha, 1);
  EXPECT_FLOAT_EQ(store->UICanvasGroup->alpha, 1) << "no base fade-in hides the screen";
  EXPECT_TRUE(log().Contains("[Store] Init Store state"));
}

TEST_F(StoreStateTest, PagesStepOnAndTheLastOneCloses) {
  StoreState* store = Open();
  ASSERT_NE(store, nullptr);
  store->ContinueToNextPage();
  store->CloseStore();  // ignored: a page change runs
  // No frame has run since the two calls above, so the close arrived in the middle of the page
  // change.
  ASSERT_TRUE(host->RunUntil([&] { return !store->isAnimating(); }, 600));
  EXPECT_EQ(store->currentPage(), 2);
  EXPECT_FALSE(store->ScreenItems[0]->gameObject().activeSelf());
  EXPECT_TRUE(store->ScreenItems[1]->gameObject().activeSelf());
  // Checked after the change has ended, so this also shows that the ignored close was not kept for
  // later.
  EXPECT_EQ(log().Count("[Store] Close Store: "), 0);

  // The log already holds the loads made by Open, so only the growth counts: the close must ask
  // for exactly one.
  const int asked = log().Count("Load the state: ");
  store->ContinueToNextPage();
  EXPECT_TRUE(log().Contains("[Store] Close Store: 2"));
  ASSERT_TRUE(Shows("MainMenu"));
  EXPECT_EQ(log().Count("Load the state: "), asked + 1);
  EXPECT_TRUE(log().Contains("Starting end state animation for state: Store"));
  // Looks the object up by name, since `store` may dangle by now.
  EXPECT_EQ(host->world().FindObject("Store"), nullptr) << "the store is gone";
}

TEST_F(StoreStateTest, LeavingBlendsTheCameraToItsOutColour) {
  StoreState* store = Open();
  ASSERT_NE(store, nullptr);
  // If the colours were equal at the start, the check after the close would pass without any
  // blend.
  ASSERT_FALSE(camera->backgroundColor == store->CameraOutColor);
  // Copied now because the state may be gone when the colour is compared.
  const eng::Color out = store->CameraOutColor;
  store->CloseStore();
  // The next screen blends to its own colour afterwards, so look as the store ends.
  ASSERT_TRUE(host->RunUntil([&] { return log().Contains("End state: Store"); }, 600));
  EXPECT_TRUE(camera->backgroundColor == out);
  const int started = log().IndexOf("Starting end state animation for state: Store");
  // A negative index for a missing line would pass the order check below, so it is ruled out
  // first.
  ASSERT_GE(started, 0);
  EXPECT_LT(started, log().IndexOf("End state: Store"));
  ASSERT_TRUE(Shows("MainMenu"));
}

TEST_F(StoreStateTest, ClosingAsksTheGuardAndFallsBackToTheStartScreen) {
  struct Case {
    const char* name;
    StateConfigPtr config;
    // Set between opening and closing: the store always opens in Pregame, and the guard then
    // judges the return screen by this phase.
    ShowState phaseAtClose;
    bool signedIn;
    const char* shown;
    bool fellBack;
  };
  // The same Lobby request ends in three places: in the Lobby phase it is granted, in Pregame it
  // falls back to the menu when signed in and to the login screen when not. Without a config the
  // menu is the target, yet Gameover turns that into the stats.
  const Case kCases[] = {
      {"no return screen: the menu", nullptr, ShowState::Pregame, true, "MainMenu", false},
      {"back to the lobby while it runs", std::make_shared<BoxedConfig<StateID>>(StateID::Lobby), ShowState::Lobby,
       true, "Lobby", false},
      {"the show ended meanwhile: the stats", nullptr, ShowState::Gameover, true, "Stats", true},
      {"the lobby before the show: the menu", std::make_shared<BoxedConfig<StateID>>(StateID::Lobby),
       ShowState::Pregame, true, "MainMenu", true},
      {"the lobby before the show, signed out: log in",
       std::make_shared<BoxedConfig<StateID>>(StateID::Lobby), ShowState::Pregame, false, "LoginScreen", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    P::sShowState = ShowState::Pregame;
    P::SetAuthToken(c.signedIn ? "signed-in" : "");
    StoreState* store = Open(c.config);
    // An ASSERT ends the whole test, not just this row; later rows would start from an unknown
    // screen.
    ASSERT_NE(store, nullptr);
    P::sShowState = c.phaseAtClose;
    // Rows share one log, so a fallback shows only as growth over this count.
    const int fallBacks = log().Count("cannot open now; closing to ");
    store->CloseStore();
    ASSERT_TRUE(Shows(c.shown)) << Shown();
    EXPECT_EQ(log().Count("cannot open now; closing to ") > fallBacks, c.fellBack);
    // Back to a screen that can open the store again.
    P::sShowState = ShowState::Pregame;
    if (Shown() != "MainMenu") {
      StateManager::LoadState(StateID::MainMenu, nullptr);
      ASSERT_TRUE(Shows("MainMenu"));
    }
  }
}

TEST_F(StoreStateTest, PurchaseOutcomesWriteTheResultLine) {
  StoreState* store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->StoreFailedLabel->gameObject().activeSelf()) << "no result before a purchase";
  // The error arrives as std::any. A string is looked up as a term and shown as it stands if it is
  // none; a value of another type, such as the int 42, gives the fixed unknown-error text.
  struct Case {
    const char* name;
    std::any error;
    std::string shown;
  };
  const Case kCases[] = {
      {"a store term", std::string("StoreError_ProductNotFound"),
       LocalizationManager::getLocalization("StoreError_ProductNotFound")},
      {"a text that is no term", std::string("Not enough cookies"), "Not enough cookies"},
      {"a cancelled purchase", std::string(), ""},
      {"no text at all", std::any(42), StoreState::kUnknownErrorText},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Hidden again so that each row proves the failure itself brings the label up.
    store->StoreFailedLabel->gameObject().SetActive(false);
    store->OnPurchasedItemFail(c.error);
    EXPECT_TRUE(store->StoreFailedLabel->gameObject().activeSelf());
    EXPECT_EQ(store->StoreFailedLabel->text, c.shown);
  }
  // Success writes to the same label, replacing the last row's failure text.
  store->OnPurchasedItemSuccess();
  EXPECT_EQ(store->StoreFailedLabel->text, "Success");
  EXPECT_TRUE(log().Contains("Succesfully purchased item"));
}

}  // namespace
