#include "engine/platform/purchase_service.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/main_thread_queue.h"
#include "engine/scene/test_host.h"
#include "support/temp_folder.h"

namespace {

using eng::InitializationFailureReason;
using eng::Product;
using eng::PurchaseFailureReason;
using eng::PurchaseProcessingResult;
using eng::PurchaseService;

// Records what the store tells the game and answers as the test says.
class Listener : public eng::StoreListener {
 public:
  void OnInitializeFailed(InitializationFailureReason reason) override { initFailures.push_back(reason); }
  PurchaseProcessingResult ProcessPurchase(const Product& product) override {
    purchases.push_back(product);
    return answer;
  }
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
    failures.push_back({product.definition.id, reason});
  }
  void OnInitialized(eng::StoreController* c, eng::StoreExtensions* e) override {
    controller = c;
    extensions = e;
  }

  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  eng::StoreController* controller = nullptr;
  eng::StoreExtensions* extensions = nullptr;
  std::vector<InitializationFailureReason> initFailures;
  std::vector<Product> purchases;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
};

const std::vector<eng::ProductDefinition> kCatalogue = {
    {"kesk2_live_1", "", eng::ProductType::Consumable, true},
    {"kesk2_live_2", "", eng::ProductType::Consumable, true},
    {"kesk2_revive_1", "", eng::ProductType::Consumable, true},
};

class PurchaseServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MainThreadQueue::ResetForTests();
    PurchaseService::ResetForTests(folder.path());
  }
  void TearDown() override {
    PurchaseService::ResetForTests(folder.path());
    eng::MainThreadQueue::ResetForTests();
  }
  // Initialises and runs the frame that answers.
  void Start(Listener& listener) {
    PurchaseService::Initialize(&listener, kCatalogue);
    EXPECT_EQ(listener.controller, nullptr) << "the answer must not come inside the call";
    host.Step();
    ASSERT_NE(listener.controller, nullptr);
  }

  test::TempFolder folder;
  eng::TestHost host;
};

TEST_F(PurchaseServiceTest, CatalogueHasDefaultAndScriptedPrices) {
  PurchaseService::SetMetadata("kesk2_live_2", {"2,99 €", "Two lives", "", "EUR", 2.99});
  Listener listener;
  Start(listener);
  ASSERT_EQ(listener.controller->products().size(), 3u);
  EXPECT_EQ(listener.controller->WithID("kesk2_live_1")->metadata.localizedPriceString, "$0.99");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_2")->metadata.localizedPriceString, "2,99 €");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_2")->metadata.isoCurrencyCode, "EUR");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_3"), nullptr);
}

TEST_F(PurchaseServiceTest, CompletedPurchaseIsReportedOnALaterFrameWithAReceipt) {
  Listener listener;
  Start(listener);
  listener.controller->InitiatePurchase("kesk2_live_1");
  EXPECT_TRUE(listener.purchases.empty());
  host.Step();
  ASSERT_EQ(listener.purchases.size(), 1u);
  const Product p = listener.purchases[0];
  EXPECT_EQ(p.definition.id, "kesk2_live_1");
  EXPECT_FALSE(p.transactionID.empty());
  EXPECT_TRUE(p.hasReceipt);
  auto receipt = eng::json::Parse(p.receipt);
  ASSERT_TRUE(receipt && receipt->is_object()) << p.receipt;
  EXPECT_EQ((*receipt)["TransactionID"], p.transactionID);
  EXPECT_EQ((*receipt)["ProductID"], "kesk2_live_1");

  const eng::Json record = eng::ProductToJson(p);
  EXPECT_EQ(record["definition"]["id"], "kesk2_live_1");
  EXPECT_EQ(record["definition"]["type"], 0);
  EXPECT_EQ(record["metadata"]["localizedPriceString"], "$0.99");
  EXPECT_EQ(record["transactionID"], p.transactionID);
  EXPECT_EQ(record["receipt"], p.receipt);
  EXPECT_TRUE(record["receipt"].is_string());

  // Answered Complete: consumed, so buying again is allowed and nothing comes back after a restart.
  EXPECT_FALSE(listener.controller->IsPurchasePending("kesk2_live_1"));
  EXPECT_TRUE(PurchaseService::openTransactions().empty());
  listener.controller->InitiatePurchase("kesk2_live_1");
  host.Step();
  ASSERT_EQ(listener.purchases.size(), 2u);
  EXPECT_NE(listener.purchases[1].transactionID, p.transactionID);
}

// A backend credits a transaction id once across all players: ids must not
// repeat across installs or after the file of open purchases is lost.
TEST_F(PurchaseServiceTest, TransactionIdsAreRandomAndNeverRepeatAcrossInstalls) {
  std::set<std::string> seen;
  for (int install = 0; install < 4; ++install) {
    SCOPED_TRACE(install);
    test::TempFolder device;  // a fresh install, no purchases file
    PurchaseService::ResetForTests(device.path());
    Listener listener;
    Start(listener);
    for (int i = 0; i < 3; ++i) {
      listener.controller->InitiatePurchase("kesk2_live_1");
      host.Step();
    }
    ASSERT_EQ(listener.purchases.size(), 3u);
    for (const Product& p : listener.purchases) {
      const std::string& id = p.transactionID;
      ASSERT_EQ(id.size(), std::string("DESKTOP.").size() + 32) << id;
      EXPECT_EQ(id.rfind("DESKTOP.", 0), 0u) << id;
      EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 8), std::string::npos) << "128 bits in hex: " << id;
      EXPECT_TRUE(seen.insert(id).second) << "repeated: " << id;
    }
  }
  EXPECT_EQ(seen.size(), 12u);
}

TEST_F(PurchaseServiceTest, TheGamesTitleNamesTheProductAndTheIdOnlyWithoutOne) {
  PurchaseService::SetMetadata("kesk2_live_2", {"2,99 €", "Two lives", "", "EUR", 2.99});
  PurchaseService::SetTitle("kesk2_live_1", "1 extra life");
  Listener listener;
  Start(listener);
  EXPECT_EQ(listener.controller->WithID("kesk2_live_1")->metadata.localizedTitle, "1 extra life");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_2")->metadata.localizedTitle, "Two lives");
  EXPECT_EQ(listener.controller->WithID("kesk2_revive_1")->metadata.localizedTitle, "kesk2_revive_1");
  // Later, in another language, and cleared again.
  PurchaseService::SetTitle("kesk2_live_2", "2 vidas extra");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_2")->metadata.localizedTitle, "2 vidas extra");
  PurchaseService::SetTitle("kesk2_live_2", "");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_2")->metadata.localizedTitle, "Two lives");
  PurchaseService::SetTitle("kesk2_live_1", "");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_1")->metadata.localizedTitle, "kesk2_live_1");
  EXPECT_EQ(listener.controller->WithID("kesk2_live_2")->metadata.localizedPriceString, "2,99 €") << "prices stay";
}

TEST_F(PurchaseServiceTest, PendingPurchaseIsReportedAgainAfterARestartUntilConfirmed) {
  std::string transaction;
  {
    Listener listener;
    listener.answer = PurchaseProcessingResult::Pending;
    Start(listener);
    listener.controller->InitiatePurchase("kesk2_revive_1");
    host.Step();
    ASSERT_EQ(listener.purchases.size(), 1u);
    transaction = listener.purchases[0].transactionID;
    EXPECT_TRUE(listener.controller->IsPurchasePending("kesk2_revive_1"));
    // Not consumed: the store refuses to sell it again meanwhile.
    listener.controller->InitiatePurchase("kesk2_revive_1");
    host.Step();
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);
  }

  // The app is closed and started again.
  PurchaseService::ResetForTests(folder.path());
  Listener second;
  second.answer = PurchaseProcessingResult::Pending;
  Start(second);
  ASSERT_EQ(second.purchases.size(), 1u) << "reported in the frame of the initialisation";
  EXPECT_EQ(second.purchases[0].transactionID, transaction);
  EXPECT_EQ(second.purchases[0].definition.id, "kesk2_revive_1");
  const std::string receipt = second.purchases[0].receipt;
  EXPECT_NE(receipt.find(transaction), std::string::npos);

  EXPECT_TRUE(second.controller->ConfirmPendingPurchase(second.purchases[0]));
  EXPECT_FALSE(second.controller->ConfirmPendingPurchase(second.purchases[0])) << "a second confirm finds nothing";

  PurchaseService::ResetForTests(folder.path());
  Listener third;
  Start(third);
  host.Steps(3);
  EXPECT_TRUE(third.purchases.empty());
}

TEST_F(PurchaseServiceTest, FailuresCarryTheStoreReason) {
  struct Case {
    const char* name;
    std::optional<PurchaseFailureReason> scripted;
    const char* productId;
    PurchaseFailureReason expected;
  };
  const Case cases[] = {
      {"cancelled by the player", PurchaseFailureReason::UserCancelled, "kesk2_live_1",
       PurchaseFailureReason::UserCancelled},
      {"payment declined", PurchaseFailureReason::PaymentDeclined, "kesk2_live_2",
       PurchaseFailureReason::PaymentDeclined},
      {"unknown product", std::nullopt, "kesk2_live_9", PurchaseFailureReason::ProductUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PurchaseService::ResetForTests(folder.path());
    PurchaseService::SetPurchasePolicy([&c](const std::string&) { return c.scripted; });
    Listener listener;
    Start(listener);
    listener.controller->InitiatePurchase(c.productId);
    EXPECT_TRUE(listener.failures.empty());
    host.Step();
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].first, c.productId);
    EXPECT_EQ(listener.failures[0].second, c.expected);
    EXPECT_TRUE(listener.purchases.empty());
    EXPECT_TRUE(PurchaseService::openTransactions().empty());
  }
  EXPECT_STREQ(eng::ToString(PurchaseFailureReason::DuplicateTransaction), "DuplicateTransaction");
}

TEST_F(PurchaseServiceTest, SecondPurchaseWhileTheDialogShowsFails) {
  Listener listener;
  Start(listener);
  listener.controller->InitiatePurchase("kesk2_live_1");
  listener.controller->InitiatePurchase("kesk2_live_2");
  host.Step();
  ASSERT_EQ(listener.failures.size(), 1u);
  EXPECT_EQ(listener.failures[0].first, "kesk2_live_2");
  EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);
  ASSERT_EQ(listener.purchases.size(), 1u);
  EXPECT_EQ(listener.purchases[0].definition.id, "kesk2_live_1");
}

TEST_F(PurchaseServiceTest, InitializationFailsAsScripted) {
  PurchaseService::FailInitialization(InitializationFailureReason::AppNotKnown);
  Listener listener;
  PurchaseService::Initialize(&listener, kCatalogue);
  host.Step();
  EXPECT_EQ(listener.controller, nullptr);
  ASSERT_EQ(listener.initFailures.size(), 1u);
  EXPECT_EQ(listener.initFailures[0], InitializationFailureReason::AppNotKnown);
  EXPECT_FALSE(PurchaseService::initialized());
}

TEST_F(PurchaseServiceTest, UnreadableFileIsSetAsideNotOverwritten) {
  test::WriteText(folder / "purchases.json", "{not json");
  Listener listener;
  Start(listener);
  EXPECT_TRUE(listener.purchases.empty());
  EXPECT_EQ(test::ReadText(folder / "purchases.json.corrupt"), "{not json");

  // A second unreadable file is kept beside the first, not over it.
  PurchaseService::ResetForTests(folder.path());
  test::WriteText(folder / "purchases.json", "{second");
  Listener again;
  Start(again);
  EXPECT_EQ(test::ReadText(folder / "purchases.json.corrupt"), "{not json");
  EXPECT_EQ(test::ReadText(folder / "purchases.json.corrupt-2"), "{second");
}

TEST_F(PurchaseServiceTest, NothingReachesADestroyedOwner) {
  Listener listener;
  listener.answer = PurchaseProcessingResult::Pending;
  eng::GameObject* owner = host.CreateObject("IAP");
  PurchaseService::Initialize(&listener, kCatalogue, owner);
  host.Step();
  ASSERT_NE(listener.controller, nullptr);
  eng::Destroy(owner);
  host.Step();
  listener.controller->InitiatePurchase("kesk2_live_1");
  host.Steps(2);
  EXPECT_TRUE(listener.purchases.empty());
  // The charge is not lost: it stays open for the next start.
  ASSERT_EQ(PurchaseService::openTransactions().size(), 1u);
  EXPECT_EQ(test::ModeOf(folder / "purchases.json"), 0600u);
}

}  // namespace
