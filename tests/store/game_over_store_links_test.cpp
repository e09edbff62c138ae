// The game-over panel's store side: the buy-back object becomes the revive's
// purchase button whose outcomes reach the panel, and the ad opener is set.
#include <gtest/gtest.h>

#include <string>

#include "core/data/player_data_manager.h"
#include "core/data/show_state.h"
#include "engine/ui/button.h"
#include "engine/base/data_folder.h"
#include "engine/base/saved_settings.h"
#include "engine/scene/test_host.h"
#include "gameplay/game_over_panel_builder.h"
#include "store/game_over_store_links.h"
#include "support/temp_folder.h"

namespace {

TEST(GameOverStoreLinks, BuyBackButtonOutcomesReachThePanel) {
  // The panel counts the play in the saved settings: a folder of its own.
  test::TempFolder folder;
  eng::DataFolder::SetPath(folder.path());
  eng::SavedSettings::ResetForTests(folder.path());
  PlayerDataManager::ResetForTests();
  PlayerDataManager::sShowState = ShowState::Live;
  eng::TestHost host{0.1};
  eng::GameObject* canvas = host.CreateObject("GameCanvas");
  host.Step();
  GameOverPanelParts parts;
  GameOverHandler* panel = BuildGameOverPanel(canvas, GameOverPanelKind::MainEvent, &parts);
  IAPButtonHandler* button = BindGameOverStore(panel, parts, canvas);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->itemID, IAPManager::ItemID::Comsumable_1_Revive);
  EXPECT_EQ(button->PriceLabel.get(), parts.buyBackPrice);
  EXPECT_TRUE(panel->BuyBackBtn.OnPurchaseItem);
  EXPECT_TRUE(panel->OpenPopUpAd);
  // One persistent listener carries the button's failure text to the panel. A second would deliver
  // the same failure twice.
  EXPECT_EQ(button->OnPurchasedFailed.persistentCount(), 1);

  int continued = 0;
  // The sum tells the cases apart: one call with zero lives gives 1, two such calls give 2, and a
  // call with another life count adds 100. The final check for 1 thus covers both the number of
  // calls and their argument.
  panel->SubscribeToPlayerContinue([&continued](int lives) { continued += lives == 0 ? 1 : 100; });
  panel->ShowGameOver(GameOverType::BuyIn, 0, 0);
  host.RunFor(1);
  // The outcomes below are raised by hand on the button's events, so the test covers the wiring
  // between button and panel and not a real payment.
  panel->BuyBackIn();
  EXPECT_TRUE(panel->isBuyBackPending());
  // A failure with its text, as the button reports it.
  button->OnPurchasedFailed.InvokeWithArgument(std::string("Error: PaymentDeclined"));
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "Failed to continue player: Error: PaymentDeclined"));
  EXPECT_FALSE(panel->isBuyBackPending());

  // The failure cleared the pending state, so the same panel can start a second buy-back.
  panel->BuyBackIn();
  button->OnPurchasedSuccess.Invoke();
  ASSERT_TRUE(host.RunUntil([&] { return continued > 0; }, 100));
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(test::ReadText(folder / "settings.json").find("TotalPlayCount") != std::string::npos)
      << "the play was counted in the test's own folder";
  PlayerDataManager::ResetForTests();
}

// With the Battle kind there is no buy-back to bind: the null result and the empty purchase
// callback go together, while the ad opener is still set.
TEST(GameOverStoreLinks, BattlePanelGetsOnlyTheAd) {
  eng::TestHost host{0.1};
  eng::GameObject* canvas = host.CreateObject("GameCanvas");
  GameOverPanelParts parts;
  GameOverHandler* panel = BuildGameOverPanel(canvas, GameOverPanelKind::Battle, &parts);
  EXPECT_EQ(BindGameOverStore(panel, parts, canvas), nullptr);
  EXPECT_TRUE(panel->OpenPopUpAd);
  EXPECT_FALSE(panel->BuyBackBtn.OnPurchaseItem);
}

}  // namespace
