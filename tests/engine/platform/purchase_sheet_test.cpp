// The desktop payment sheet: its three answers, the pause it holds while up,
// and the settings that answer without it.
#include "engine/platform/purchase_sheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/routine.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/ui_system.h"
#include "support/temp_folder.h"

namespace {

using eng::Product;
using eng::PurchaseFailureReason;
using eng::PurchaseProcessingResult;
using eng::PurchaseService;
using eng::PurchaseSheet;
using Mode = eng::PurchaseSheet::Mode;

// Stands in for the shop side of the game. It keeps the controller that purchases are started with
// and records each outcome, so a test can read off whether a product was charged or refused, and
// why.
class Listener : public eng::StoreListener {
 public:
  void OnInitializeFailed(eng::InitializationFailureReason) override {}
  // Answering Pending leaves the purchase open until someone calls ConfirmPendingPurchase. The
  // looping tests do that at the end of a charged round, before the same product is bought again.
  PurchaseProcessingResult ProcessPurchase(const Product& product) override {
    bought.push_back(product.definition.id);
    return PurchaseProcessingResult::Pending;
  }
  void OnPurchaseFailed(const Product&, PurchaseFailureReason reason) override { failures.push_back(reason); }
  void OnInitialized(eng::StoreController* c, eng::StoreExtensions*) override { controller = c; }

  eng::StoreController* controller = nullptr;
  std::vector<std::string> bought;
  std::vector<PurchaseFailureReason> failures;
};

// Counts game time, the way a countdown label does.
class GameClock : public eng::Component {
 public:
  double elapsed = 0;

 protected:
  void Update() override { elapsed += world().time().deltaTime; }
};

// The sheet, the purchase service and the main thread queue are reached through static calls, so
// their state would outlive a single test. SetUp and TearDown clear it on both sides, and each
// test picks its own way of answering through PurchaseSheet::Install.
class PurchaseSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    PurchaseService::ResetForTests(folder.path());
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host.world());
    PurchaseService::Initialize(&listener, {{"kesk2_live_1", "", eng::ProductType::Consumable, true}});
    // The listener must have its controller after this frame. Buy goes through that pointer, so
    // the assertion that follows stops a test before it could use a null one.
    host.Step();
    ASSERT_NE(listener.controller, nullptr);
  }
  void TearDown() override {
    PurchaseSheet::Uninstall();
    PurchaseService::ResetForTests(folder.path());
    eng::MainThreadQueue::ResetForTests();
  }
  // Starts the purchase and runs one frame. In Ask mode the sheet is up when this returns, with no
  // outcome reported yet; in the other modes the tests step once more before they look at the
  // listener.
  void Buy() {
    listener.controller->InitiatePurchase("kesk2_live_1");
    host.Step();
  }

  test::TempFolder folder;
  eng::TestHost host;
  Listener listener;
};

struct AnswerCase {
  const char* name;
  Mode choice;
  bool charged;
  // Empty when the answer leads to a charge; otherwise the single reason the listener must be
  // given.
  std::optional<PurchaseFailureReason> failure;
};
const AnswerCase kAnswers[] = {
    {"buy", Mode::Buy, true, std::nullopt},
    {"cancel", Mode::Cancel, false, PurchaseFailureReason::UserCancelled},
    {"decline", Mode::Decline, false, PurchaseFailureReason::PaymentDeclined},
};

TEST_F(PurchaseSheetTest, TheSheetHoldsTheGameStillUntilThePlayerChooses) {
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE(c.name);
    // All three rounds share one listener, so an entry left from the previous answer would spoil
    // the counts below.
    listener.bought.clear();
    listener.failures.clear();
    PurchaseSheet::Install(Mode::Ask);
    auto* clock = host.CreateObject("clock")->AddComponent<GameClock>();
    // Starts each round from a running game, so that the standstill measured later can only come
    // from the sheet.
    host.world().SetTimeScale(1);
    host.Step();
    Buy();
    ASSERT_TRUE(PurchaseSheet::isShowing());
    ASSERT_NE(host.world().FindObject("PurchaseSheet"), nullptr);
    const double before = clock->elapsed;
    // Half a minute passes without an answer. The clock adds up deltaTime, which is zero while the
    // time scale is zero, so the sum can be compared exactly, and neither list may have gained an
    // entry.
    host.RunFor(30);
    EXPECT_DOUBLE_EQ(clock->elapsed, before) << "game time stands still under the sheet";
    EXPECT_TRUE(listener.bought.empty());
    EXPECT_TRUE(listener.failures.empty());

    EXPECT_TRUE(PurchaseSheet::Choose(c.choice));
    // Leaves the frames needed for the outcome to reach the listener, for the sheet's object to
    // disappear and for the clock to move on again.
    host.Steps(2);
    EXPECT_FALSE(PurchaseSheet::isShowing());
    EXPECT_EQ(host.world().FindObject("PurchaseSheet"), nullptr);
    EXPECT_GT(clock->elapsed, before) << "the game runs again";
    EXPECT_EQ(listener.bought.size(), c.charged ? 1u : 0u);
    if (c.failure) {
      ASSERT_EQ(listener.failures.size(), 1u);
      EXPECT_EQ(listener.failures[0], *c.failure);
    } else {
      EXPECT_TRUE(listener.failures.empty());
    }
    EXPECT_FALSE(PurchaseSheet::Choose(Mode::Buy)) << "a closed sheet takes no second answer";
    // Closes the pending purchase of the "buy" round, so that "cancel" and "decline" do not start
    // with it still open.
    if (c.charged) listener.controller->ConfirmPendingPurchase(PurchaseService::controller()->products()[0]);
    eng::Destroy(&clock->gameObject());
    host.Step();
  }
}

TEST_F(PurchaseSheetTest, TheBuyButtonIsPressedLikeAnyOther) {
  PurchaseSheet::Install(Mode::Ask);
  Buy();
  eng::GameObject* buy = host.world().FindObject("Buy");
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(buy->GetComponent<eng::Button>(), nullptr);
  // Goes through the button's own click event instead of PurchaseSheet::Choose, which proves that
  // the object named "Buy" is wired to the same answer a player would give.
  buy->GetComponent<eng::Button>()->onClick.Invoke();
  host.Steps(2);
  EXPECT_EQ(listener.bought, std::vector<std::string>{"kesk2_live_1"});
}

TEST_F(PurchaseSheetTest, TheSheetKeepsTheGamesOwnTimeScale) {
  PurchaseSheet::Install(Mode::Ask);
  // A scale other than 1 is what gives the test its force: a sheet that simply put 1 back on
  // closing would pass with the default but fail here.
  host.world().SetTimeScale(0.5);
  Buy();
  EXPECT_EQ(host.world().time().timeScale, 0);
  PurchaseSheet::Choose(Mode::Cancel);
  // Checked with no frame in between, so the old scale has to be back by the time Choose returns.
  EXPECT_EQ(host.world().time().timeScale, 0.5);
}

struct SettingCase {
  const char* setting;
  bool hasWindow;
  // True expects one purchase and no failure, false expects one failure and no purchase.
  bool charged;
};
const SettingCase kSettings[] = {
    {"buy", false, true},
    {"cancel", true, false},
    {"decline", true, false},
    {"ask", false, false},  // nobody could answer a sheet without a window
};

TEST_F(PurchaseSheetTest, SettingsAnswerWithoutASheetOrAPause) {
  for (const SettingCase& c : kSettings) {
    SCOPED_TRACE(c.setting);
    listener.bought.clear();
    listener.failures.clear();
    auto mode = PurchaseSheet::ParseMode(c.setting);
    ASSERT_TRUE(mode.has_value());
    // The second argument says whether there is a window to show a sheet in. "ask" without one
    // must end as a failure at once, while "buy" without one still charges, because it needs
    // nobody to answer.
    PurchaseSheet::Install(*mode, c.hasWindow);
    Buy();
    host.Step();
    EXPECT_FALSE(PurchaseSheet::isShowing());
    // A sheet that had opened would have set the scale to 0, so 1 shows that the game was not
    // paused.
    EXPECT_EQ(host.world().time().timeScale, 1);
    EXPECT_EQ(listener.bought.size(), c.charged ? 1u : 0u);
    EXPECT_EQ(listener.failures.size(), c.charged ? 0u : 1u);
    if (c.charged) listener.controller->ConfirmPendingPurchase(PurchaseService::controller()->products()[0]);
  }
  // An unknown word gives no mode at all, not a default, so the caller has to decide what to do
  // with it.
  EXPECT_EQ(PurchaseSheet::ParseMode("sure"), std::nullopt);
}

TEST_F(PurchaseSheetTest, APolicyOutranksTheSheet) {
  PurchaseSheet::Install(Mode::Ask);
  // The policy returns a reason for whatever product it is asked about. The purchase then fails
  // with that very reason, and the player is not asked although the sheet is installed in Ask
  // mode.
  PurchaseService::SetPurchasePolicy([](const std::string&) { return PurchaseFailureReason::SignatureInvalid; });
  Buy();
  host.Step();
  EXPECT_FALSE(PurchaseSheet::isShowing());
  ASSERT_EQ(listener.failures.size(), 1u);
  EXPECT_EQ(listener.failures[0], PurchaseFailureReason::SignatureInvalid);
}

}  // namespace
