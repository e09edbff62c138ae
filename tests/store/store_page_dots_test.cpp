// The store's page dots, in its real scene: the first page's dot is lit, and
// the page's own button moves the lit dot to the next page.
#include <gtest/gtest.h>

#include "core/data/player_data_manager.h"
#include "core/text/localization_manager.h"
#include "core/ui/page_dots.h"
#include "engine/base/screen.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "screens/screens_fixture.h"
#include "store/iap_manager.h"
#include "store/store_scene.h"
#include "store/store_state.h"
#include "support/visible_click.h"

namespace {

using screenstest::ScreensTest;

// Fixture that opens the real store scene with the store switched on and a token set. The purchase
// manager and the localization terms are static state, so they are reset both before and after
// each test.
class StorePageDotsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    IAPManager::ResetForTests();
    LocalizationManager::ResetForTests();
    ASSERT_TRUE(LocalizationManager::LoadDefaultTerms());
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    RegisterStoreScene();
    PlayerDataManager::StoreModeEnabled = true;
    PlayerDataManager::SetAuthToken("signed-in");
  }
  void TearDown() override {
    eng::Input::Reset();
    ScreensTest::TearDown();
    IAPManager::ResetForTests();
    LocalizationManager::ResetForTests();
  }
};

TEST_F(StorePageDotsTest, TheNextButtonMovesTheLitDot) {
  StateManager::LoadState(StateID::Store, nullptr);
  ASSERT_TRUE(Shows("Store"));
  auto* store = dynamic_cast<StoreState*>(manager->currentState());
  ASSERT_NE(store, nullptr);
  // The tap below must land on a control the player can reach, so the entry animation has to end
  // and the blocker has to go first.
  ASSERT_TRUE(host->RunUntil([&] { return !store->isAnimating() && !store->BlockerImage->activeSelf(); }, 600));
  eng::Ref<PageDots> dots(store->gameObject().GetComponentInChildren<PageDots>());
  ASSERT_TRUE(dots) << "the store has page dots";
  // One dot per page, which lets a page index serve as a dot index in the checks below.
  ASSERT_EQ(dots->Dots.size(), store->ScreenItems.size());
  EXPECT_EQ(dots->highlighted(), 0);
  EXPECT_FLOAT_EQ(dots->weight(0), 1);
  ASSERT_TRUE(test::ClickVisible(*host, store->ScreenItems[0]->gameObject().Find("Next")));
  // Waiting for the new index alone is not enough: the exact weights of 1 and 0 are checked at
  // rest, once the dots have stopped moving.
  ASSERT_TRUE(host->RunUntil([&] { return dots && dots->highlighted() == 1 && !dots->moving(); }, 600));
  EXPECT_FLOAT_EQ(dots->weight(1), 1);
  EXPECT_FLOAT_EQ(dots->weight(0), 0);
  // The lit dot is also the wider one, so the laid-out size must follow the weight.
  EXPECT_GT(dots->Dots[1]->rectTransform().rect().width, dots->Dots[0]->rectTransform().rect().width);
}

}  // namespace
