// Purchases for money as a player makes them: through a button, against the
// store stand-in and a server, with failures, prices, subscribers, recovery
// passes and a crash between payment and confirmation.
#include "store/iap_manager.h"

#include <httplib.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/core_fixture.h"
#include "core/data/pref_keys.h"
#include "core/text/localization_manager.h"
#include "engine/net/fake_http_transport.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/platform/purchase_service.h"
#include "engine/base/saved_settings.h"
#include "engine/net/web.h"
#include "store/iap_button_handler.h"
#include "support/loopback_client.h"
#include "support/backend_process.h"

namespace {

using ItemID = IAPManager::ItemID;
using P = PlayerDataManager;

// Records what a subscriber is told.
class Probe : public eng::Component {
 public:
  // The cast throws std::bad_any_cast unless the payload is exactly a map of strings to strings,
  // so it checks the type handed to success subscribers too.
  void OnSuccess(const std::any& result) {
    successes.push_back(std::any_cast<std::map<std::string, std::string>>(result));
    // Read inside the callback, this shows which life count was in force when the subscriber was
    // told. Reading it after the event could not prove that the lives were applied first.
    livesAtSuccess.push_back(P::GetNumOfLives());
  }
  // A failure has to arrive as a std::string. A string literal stored in the std::any would hold a
  // const char* and make this cast throw.
  void OnFail(const std::any& error) { failures.push_back(std::any_cast<std::string>(error)); }
  std::vector<std::map<std::string, std::string>> successes;
  std::vector<int> livesAtSuccess;
  std::vector<std::string> failures;
};

class IAPTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the lines below use its folder and its host.
    CoreTest::SetUp();
    eng::MainThreadQueue::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    IAPManager::ResetForTests();
    LoadingScreen::RegisterTemplate();
    // The host owns the probe, so this raw pointer is good for as long as that host lives. A test
    // that replaces the host has to make a new probe.
    probe = host->CreateObject("probe")->AddComponent<Probe>();
  }
  void TearDown() override {
    IAPManager::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    eng::MainThreadQueue::ResetForTests();
    CoreTest::TearDown();
  }

  // Scripted server replies instead of the network.
  eng::FakeHttpTransport* UseFakeServer() {
    auto transport = std::make_unique<eng::FakeHttpTransport>();
    // The raw pointer is taken before ownership moves into the installed client. Tests use it to
    // queue replies and read requests, so it must not be used once that client is gone.
    eng::FakeHttpTransport* fake = transport.get();
    eng::Web::Uninstall();
    eng::Web::Install(host->world(), std::move(transport));
    return fake;
  }
  static eng::HttpResponse Reply(const std::string& body) {
    eng::HttpResponse r;
    // The status is 200 for refusals too: the server's refusal travels in the body's "error"
    // field, not in the HTTP status.
    r.status = 200;
    r.body = body;
    return r;
  }
  static std::string Granted(int lives) {
    // The result is JSON text inside a JSON string, hence the escaped quotes. Granted(4) yields
    // {"error":"","result":"{\"lives\":4,\"cookies\":0}"}.
    return R"({"error":"","result":"{\"lives\":)" + std::to_string(lives) + R"(,\"cookies\":0}"})";
  }
  // The reason is pasted in as it stands, so pass plain text without quotes or backslashes, or the
  // reply stops being valid JSON.
  static std::string Refused(const std::string& why) { return R"({"error":")" + why + R"(","result":""})"; }

  // Returns before the store has answered. Tests of the not-yet-ready state use this directly, the
  // others go through StartReadyManager, which adds the one frame the store needs.
  IAPManager* StartManager() {
    auto* m = host->CreateObject("IAPManager")->AddComponent<IAPManager>();
    m->Setup();
    return m;
  }
  void StartReadyManager() {
    manager = StartManager();
    host->Step();
    // A fatal assertion in a helper leaves just the helper. The calling test runs on, with the
    // failure recorded.
    ASSERT_TRUE(IAPManager::IsInitialized());
  }
  // Both outcomes of the item go to the same probe. IAPManager::ResetForTests drops the
  // subscriptions, so call this after a reset.
  void Listen(ItemID item) {
    IAPManager::SubscribeToPurchaseSuccess(item, PurchaseCallback(probe, &Probe::OnSuccess));
    IAPManager::SubscribeToPurchaseFail(item, PurchaseCallback(probe, &Probe::OnFail));
  }
  // The "purchase/item" requests the game sent, as their "json" fields.
  std::vector<eng::Json> Confirmations(const eng::FakeHttpTransport& fake) {
    std::vector<eng::Json> out;
    for (const auto& r : fake.requests()) {
      // Other requests are passed over and the sending order is kept, so index 0 is the first
      // confirmation. Requests still waiting for a reply are counted as well.
      if (r.request.url.find("purchase/item") == std::string::npos) continue;
      for (const auto& f : r.request.fields) {
        if (f.name == "json") out.push_back(*eng::json::TryParseObject(f.value));
      }
    }
    return out;
  }
  size_t PendingCount(const std::string& sku) {
    // The local keeps the map alive while the iterator points into it. A product without an entry
    // counts as 0, the same as one with an empty list.
    auto all = IAPManager::PendingItemsForTests();
    auto it = all.find(sku);
    return it == all.end() ? 0 : it->second.size();
  }

  // A button as the scene builder makes it: fields set before it wakes.
  // Left inactive; the caller activates it.
  IAPButtonHandler* MakeButton(ItemID item, eng::TextLabel* label = nullptr, eng::GameObject* overlayParent = nullptr) {
    eng::GameObject* o = host->CreateObject("button");
    // The object is switched off before the component is added, because the button reads its
    // fields when it wakes. Activated first, it would write its price label with no item or label
    // set.
    o->SetActive(false);
    auto* button = o->AddComponent<IAPButtonHandler>();
    button->itemID = item;
    button->PriceLabel = label;
    button->LoadingScreenParent = overlayParent;
    return button;
  }

  IAPManager* manager = nullptr;
  Probe* probe = nullptr;
};

// --- Prices ---

TEST_F(IAPTest, PricesBeforeAndAfterTheStoreIsReady) {
  eng::ProductMetadata euro;
  euro.localizedPriceString = "1,09 €";
  // Set before the manager starts, so the text is there when the store answers. The price is shown
  // as the store words it, comma and currency sign included.
  eng::PurchaseService::SetMetadata("kesk2_live_2", euro);
  EXPECT_EQ(IAPManager::GetPriceOfProductID(ItemID::Consumable_2_Lives), "...");
  manager = StartManager();
  EXPECT_EQ(IAPManager::GetPriceOfProductID(ItemID::Consumable_2_Lives), "...") << "the store answers a frame later";
  host->Step();
  EXPECT_EQ(IAPManager::GetPriceOfProductID(ItemID::Consumable_2_Lives), "1,09 €");
  EXPECT_EQ(IAPManager::GetPriceOfProductID(ItemID::Consumable_1_Life), "$0.99");
  // None maps to no product. Its dash differs from the dots above, which mean that the price is
  // not known yet.
  EXPECT_EQ(IAPManager::GetPriceOfProductID(ItemID::None), "-");
}

TEST_F(IAPTest, APriceLabelIsWrittenOnceWithItsTerm) {
  StartReadyManager();
  struct Case {
    const char* key;
    ItemID item;
    const char* shown;
  };
  const Case cases[] = {
      {"{value}", ItemID::Consumable_1_Life, "$0.99"},
      {"", ItemID::Consumable_1_Life, "$0.99"},
      {"Buy for {value} ({value})", ItemID::Comsumable_1_Revive, "Buy for $0.99 ($0.99)"},
      {"{value}", ItemID::None, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto* label = host->CreateObject("label")->AddComponent<eng::TextLabel>();
    // This text matches none of the expected ones, so a label that was not written fails the
    // check.
    label->text = "unchanged";
    IAPButtonHandler* button = MakeButton(c.item, label);
    button->LocalizationKey = c.key;
    // Activation writes the label. The key has to be set before it, and the manager is already
    // ready, so the price can be filled in at once. Each {value} in the term is replaced, as the
    // case with two of them shows.
    button->gameObject().SetActive(true);
    EXPECT_EQ(label->text, c.shown);
  }
}

// --- Failures ---

TEST_F(IAPTest, EveryFailureReachesTheSubscribersAsItsText) {
  // An empty store field installs no purchase policy, and ready = false means that no manager is
  // started at all. The last column is the exact text the subscriber must get.
  struct Case {
    const char* name;
    bool ready;
    std::optional<eng::PurchaseFailureReason> store;
    bool unavailable;
    const char* error;
  };
  const Case cases[] = {
      {"store not ready", false, std::nullopt, false, "StoreError_NotInitialized"},
      {"product not for sale", true, std::nullopt, true, "StoreError_ProductNotFound"},
      {"player cancelled", true, eng::PurchaseFailureReason::UserCancelled, false, ""},
      {"payment declined", true, eng::PurchaseFailureReason::PaymentDeclined, false, "Error: PaymentDeclined"},
      {"store unavailable", true, eng::PurchaseFailureReason::PurchasingUnavailable, false,
       "Error: PurchasingUnavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share static state, so the order counts: the reset clears the last case's
    // subscription, availability and policy, and Listen follows it. Without the reset the probe
    // would be told more than once in later cases.
    IAPManager::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    probe->failures.clear();
    Listen(ItemID::Consumable_3_Lives);
    if (c.unavailable) eng::PurchaseService::SetAvailable("kesk2_live_3", false);
    // The policy answers a purchase with a failure reason. Returning std::nullopt instead would
    // let the payment go through.
    if (c.store) eng::PurchaseService::SetPurchasePolicy([r = *c.store](const std::string&) { return r; });
    if (c.ready) StartReadyManager();
    IAPManager::BuyItem(ItemID::Consumable_3_Lives);
    host->Steps(3);
    ASSERT_EQ(probe->failures.size(), 1u);
    EXPECT_EQ(probe->failures[0], c.error);
    // A failure has to release this flag. Left set, it would make the next purchase fail with
    // "Error: Processing purchase".
    EXPECT_FALSE(IAPManager::sPurchaseInProgress);
    // The next case starts its own manager, so this one is destroyed and a frame is run to let it
    // go. The pointer is cleared because a case without a manager must not destroy the old one
    // again.
    if (manager) eng::Destroy(&manager->gameObject());
    manager = nullptr;
    host->Step();
  }
}

TEST_F(IAPTest, ASecondPurchaseWhileOneRunsFailsAtOnceAndTheFirstGoesOn) {
  auto* fake = UseFakeServer();
  P::SavePlayerToken("player-1");
  StartReadyManager();
  Listen(ItemID::Consumable_1_Life);
  Listen(ItemID::Consumable_2_Lives);
  IAPManager::BuyItem(ItemID::Consumable_1_Life);
  // No frame runs between the two calls, so this one meets the first still in progress.
  IAPManager::BuyItem(ItemID::Consumable_2_Lives);
  // Checked before any step: the refusal comes from within BuyItem and does not wait for the store
  // or the server.
  EXPECT_EQ(probe->failures, std::vector<std::string>{"Error: Processing purchase"});
  // A single reply is enough, since just the first purchase gets as far as the server. The life
  // count of 4 ties the success to it.
  fake->QueueReply(Reply(Granted(4)));
  host->Steps(4);
  ASSERT_EQ(probe->successes.size(), 1u);
  EXPECT_EQ(probe->livesAtSuccess[0], 4);
}

TEST_F(IAPTest, BuyingNothingDoesNothing) {
  StartReadyManager();
  Listen(ItemID::None);
  IAPManager::BuyItem(ItemID::None);
  host->Steps(3);
  EXPECT_TRUE(probe->failures.empty());
  // Silent subscribers alone would not prove that the store was left alone, so the log is checked
  // for a purchase attempt too.
  EXPECT_FALSE(log().Contains("Attempting to buy productId"));
}

// --- Subscribers ---

int gFreeCalls = 0;
// A plain function has no owner object. It can be passed as it is, and passing the same function
// again finds the subscription to remove.
void FreeCallback(const std::any&) { ++gFreeCalls; }

// Takes itself off the list from inside its own call, which changes the list while the event is
// being raised.
class SelfRemover : public eng::Component {
 public:
  void OnFail(const std::any&) {
    ++calls;
    IAPManager::UnsubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(this, &SelfRemover::OnFail));
  }
  int calls = 0;
};

// A PurchaseCallback is matched by its owner and method, so one built afresh from the same pair
// removes the earlier subscription. Callers need not keep the object they subscribed with.
TEST_F(IAPTest, SubscribersAreKnownByOwnerAndMethod) {
  gFreeCalls = 0;
  auto* other = host->CreateObject("other")->AddComponent<Probe>();
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(probe, &Probe::OnFail));
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(probe, &Probe::OnFail));
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_2_Lives, PurchaseCallback(probe, &Probe::OnFail));
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(other, &Probe::OnFail));
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, FreeCallback);

  // Events are raised by store id while subscriptions are made by ItemID; kesk2_live_1 is the id
  // of Consumable_1_Life. Four callbacks run here: two for the probe, one for the other object and
  // one free function.
  IAPManager::TriggerFailCallbacks("kesk2_live_1", "e1");
  EXPECT_EQ(probe->failures.size(), 2u) << "subscribed twice, told twice";
  EXPECT_EQ(other->failures.size(), 1u);
  EXPECT_EQ(gFreeCalls, 1);
  IAPManager::TriggerFailCallbacks("kesk2_live_2", "e2");
  EXPECT_EQ(probe->failures.back(), "e2") << "one callback serves two items";

  // Another object's equal method is not the same subscriber.
  IAPManager::UnsubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(other, &Probe::OnFail));
  // One call takes away one registration, so two minus one leaves the probe still subscribed.
  IAPManager::UnsubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(probe, &Probe::OnFail));
  IAPManager::UnsubscribeToPurchaseFail(ItemID::Consumable_1_Life, FreeCallback);
  probe->failures.clear();
  IAPManager::TriggerFailCallbacks("kesk2_live_1", "e3");
  EXPECT_EQ(probe->failures.size(), 1u) << "one of the two registrations is left";
  EXPECT_EQ(other->failures.size(), 1u);
  EXPECT_EQ(gFreeCalls, 1);
  // An id that matches no product reaches nobody and does no harm.
  IAPManager::TriggerFailCallbacks("kesk2_unknown", "e4");
  EXPECT_EQ(probe->failures.size(), 1u);
}

TEST_F(IAPTest, ASubscriberRemovingItselfDoesNotMakeTheNextMissTheEvent) {
  auto* remover = host->CreateObject("remover")->AddComponent<SelfRemover>();
  auto* late = host->CreateObject("late")->AddComponent<Probe>();
  // The remover is first in line on purpose for this test: once it is taken out, the entries
  // behind it move up, and a plain index loop would then step over the probe.
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(remover, &SelfRemover::OnFail));
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(probe, &Probe::OnFail));
  // Subscribes another while the event is being raised: it hears this one too.
  IAPManager::SubscribeToPurchaseFail(
      ItemID::Consumable_1_Life, PurchaseCallback(probe, "adds-late", [late](const std::any&) {
        // This lengthens the list during the raise. The raise has to cope with both a shrinking
        // and a growing list, so it can't hold on to iterators or a length taken at the start.
        IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(late, &Probe::OnFail));
      }));
  IAPManager::TriggerFailCallbacks("kesk2_live_1", "boom");
  EXPECT_EQ(remover->calls, 1);
  EXPECT_EQ(probe->failures, std::vector<std::string>{"boom"});
  EXPECT_EQ(late->failures, std::vector<std::string>{"boom"});
  // The adding callback runs again here and subscribes the late probe once more, so the late
  // probe's count is not checked after this raise.
  IAPManager::TriggerFailCallbacks("kesk2_live_1", "again");
  EXPECT_EQ(remover->calls, 1) << "it removed itself";
  EXPECT_EQ(probe->failures.size(), 2u);
}

TEST_F(IAPTest, ASubscriberWhoseObjectIsGoneIsSkipped) {
  // Owned by an object that goes: a method of it, and a callable that would
  // show whether it was called (it touches nothing of the object).
  auto* gone = host->CreateObject("gone")->AddComponent<Probe>();
  int goneCalls = 0;
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(gone, &Probe::OnFail));
  // The key gives the lambda an identity while the doomed object is its owner. The counter is a
  // local of the test, so a wrong call would be counted instead of touching a destroyed object.
  IAPManager::SubscribeToPurchaseFail(
      ItemID::Consumable_1_Life,
      PurchaseCallback(gone, eng::HandlerKey::Of(&Probe::OnSuccess), [&goneCalls](const std::any&) { ++goneCalls; }));
  // A live subscriber after them.
  IAPManager::SubscribeToPurchaseFail(ItemID::Consumable_1_Life, PurchaseCallback(probe, &Probe::OnFail));
  const eng::Ref<Probe> goneRef(gone);
  eng::Destroy(&gone->gameObject());
  // The destruction is complete after this frame. The check on the reference below makes sure that
  // the raise really meets a dead owner.
  host->Step();
  ASSERT_FALSE(goneRef) << "the subscriber's object is gone";
  IAPManager::TriggerFailCallbacks("kesk2_live_1", "boom");
  EXPECT_EQ(goneCalls, 0) << "a subscriber whose object is gone is not called";
  EXPECT_EQ(probe->failures, std::vector<std::string>{"boom"}) << "the live one after it still is";
}

// --- Recovery ---

TEST_F(IAPTest, ARefusedConfirmationIsSentAgain120SecondsLaterAndThenStops) {
  auto* fake = UseFakeServer();
  P::SavePlayerToken("player-1");
  StartReadyManager();
  Listen(ItemID::Consumable_1_Life);
  // Queued before the purchase, so the confirmation is refused as soon as it is sent. The payment
  // itself has succeeded: from here on the player has paid and has no lives yet.
  fake->QueueReply(Reply(Refused("Server busy")));
  IAPManager::BuyItem(ItemID::Consumable_1_Life);
  host->Steps(4);
  EXPECT_EQ(probe->failures, std::vector<std::string>{"Server busy"});
  EXPECT_EQ(PendingCount("kesk2_live_1"), 1u);
  // The purchase is now held in two places, as a saved payload and as an open transaction in the
  // store. Both have to stay until the server accepts it.
  EXPECT_TRUE(eng::PurchaseService::controller()->IsPurchasePending("kesk2_live_1")) << "not consumed";
  EXPECT_EQ(Confirmations(*fake).size(), 1u);

  fake->QueueReply(Reply(Granted(4)));
  // The refusal starts a wait of 120 seconds. After 119 nothing may have been sent, and the 2
  // seconds that follow take the clock past the mark.
  host->RunFor(119);
  EXPECT_EQ(Confirmations(*fake).size(), 1u) << "not before 120 s";
  host->RunFor(2);
  ASSERT_EQ(Confirmations(*fake).size(), 2u);
  EXPECT_EQ(Confirmations(*fake)[1], Confirmations(*fake)[0]) << "the saved payload, unchanged";
  host->Steps(3);
  EXPECT_EQ(probe->livesAtSuccess, std::vector<int>{4});
  EXPECT_EQ(PendingCount("kesk2_live_1"), 0u);
  EXPECT_FALSE(eng::PurchaseService::controller()->IsPurchasePending("kesk2_live_1")) << "consumed";
  // Long enough for two more waits of 120 seconds, so a pass that went on repeating would show up
  // as a third request.
  host->RunFor(250);
  EXPECT_EQ(Confirmations(*fake).size(), 2u) << "nothing left, no further pass";
}

TEST_F(IAPTest, APassMeetingAConfirmationOnItsWayLeavesThePurchaseSaved) {
  auto* fake = UseFakeServer();
  P::SavePlayerToken("player-1");
  StartReadyManager();
  Listen(ItemID::Consumable_1_Life);
  IAPManager::BuyItem(ItemID::Consumable_1_Life);
  // No reply has been queued, so the confirmation stays unanswered and the pass below runs into
  // it.
  host->Steps(2);
  ASSERT_EQ(Confirmations(*fake).size(), 1u);
  ASSERT_EQ(fake->unansweredCount(), 1u) << "the confirmation is on its way";
  ASSERT_EQ(PendingCount("kesk2_live_1"), 1u);

  // A recovery pass meanwhile: it sends nothing twice, and keeps the save.
  manager->StartRoutine(manager->CheckForPendingItems(0));
  host->Steps(2);
  EXPECT_TRUE(log().Contains("is already being confirmed; not sending it twice"));
  EXPECT_EQ(Confirmations(*fake).size(), 1u);
  // Removing the entry now would lose the purchase if the running confirmation were refused, which
  // is what happens next.
  EXPECT_EQ(PendingCount("kesk2_live_1"), 1u) << "still saved while its confirmation runs";

  // That confirmation fails: the purchase is still saved, and sent again later.
  fake->QueueReply(Reply(Refused("Server busy")));
  host->Steps(3);
  EXPECT_EQ(probe->failures, std::vector<std::string>{"Server busy"});
  EXPECT_EQ(PendingCount("kesk2_live_1"), 1u) << "a purchase leaves the list only on a confirmed reply";
  fake->QueueReply(Reply(Granted(4)));
  // The refusal starts the usual wait of 120 seconds, and 121 takes the clock past it.
  host->RunFor(121);
  ASSERT_EQ(Confirmations(*fake).size(), 2u);
  EXPECT_EQ(Confirmations(*fake)[1], Confirmations(*fake)[0]);
  host->Steps(3);
  EXPECT_EQ(PendingCount("kesk2_live_1"), 0u) << "confirmed, then removed";
  EXPECT_EQ(probe->successes.size(), 1u);
}

TEST_F(IAPTest, ThePurchaseSheetIsTitledByEachProductsTerm) {
  LocalizationManager::ResetForTests();
  // Added before the manager starts, since the titles are first read when the products are set up.
  // The second product has no term at that moment and falls back to its id.
  LocalizationManager::UpdateTerm("store_product_kesk2_live_1", "en", "1 extra life");
  StartReadyManager();
  const eng::StoreController* store = eng::PurchaseService::controller();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->WithID("kesk2_live_1")->metadata.localizedTitle, "1 extra life");
  EXPECT_EQ(store->WithID("kesk2_live_2")->metadata.localizedTitle, "kesk2_live_2") << "no term: the id";
  // The sheet of a purchase carries the title in the language of that moment.
  LocalizationManager::UpdateTerm("store_product_kesk2_live_2", "en", "2 extra lives");
  IAPManager::BuyItem(ItemID::Consumable_2_Lives);
  // No frame has run since BuyItem, so the title was refreshed within that call, before the
  // store's sheet could show it.
  EXPECT_EQ(store->WithID("kesk2_live_2")->metadata.localizedTitle, "2 extra lives");
  // Clears the terms made up above, so that the check below sees just the packaged ones.
  LocalizationManager::ResetForTests();

  // Every product has its title packaged in both languages.
  std::string error;
  ASSERT_TRUE(LocalizationManager::LoadDefaultTerms(&error)) << error;
  const LocalizationData& data = LocalizationManager::GetLocalizationData();
  // Guards the two indexes used in the loop, which expect English first and Spanish second.
  ASSERT_EQ(data.Languages.size(), 2u);
  // Walks the manager's own product table, so a product added there without packaged titles fails
  // here.
  for (const auto& [item, id] : IAPManager::sConsumableProducts) {
    const std::string term = IAPManager::kProductTitlePrefix + id;
    const auto& english = data.Languages[0].second.Terms;
    const auto& spanish = data.Languages[1].second.Terms;
    ASSERT_TRUE(english.count(term)) << term;
    ASSERT_TRUE(spanish.count(term)) << term;
    // Equal texts would mean that one language was filled with a copy of the other.
    EXPECT_NE(english.at(term), spanish.at(term)) << term;
  }
  LocalizationManager::ResetForTests();
}

TEST_F(IAPTest, APurchaseButtonTakesNoSecondPressWhileItsPurchaseRuns) {
  auto* fake = UseFakeServer();
  P::SavePlayerToken("player-1");
  StartReadyManager();
  IAPButtonHandler* button = MakeButton(ItemID::Consumable_1_Life);
  button->gameObject().SetActive(true);
  button->OnPurchaseItem();
  host->Step();
  // The button ignores the press itself. Had it reached the manager, the manager would have
  // reported a failure for a purchase that is in fact running well.
  button->OnPurchaseItem();  // a double tap
  host->Steps(2);
  EXPECT_EQ(log().Count("Purchasing product asychronously: 'kesk2_live_1'"), 1);
  EXPECT_TRUE(log().Contains("[IAPButtonHandler] A purchase of this item is already running; the press is ignored"));
  EXPECT_TRUE(button->isPurchasing());
  // Queued this late, the reply keeps the first purchase open across the second press.
  fake->QueueReply(Reply(Granted(4)));
  host->Steps(3);
  EXPECT_FALSE(button->isPurchasing()) << "the outcome frees the button";
  EXPECT_EQ(Confirmations(*fake).size(), 1u);
  button->OnPurchaseItem();
  host->Steps(2);
  EXPECT_EQ(log().Count("Purchasing product asychronously: 'kesk2_live_1'"), 2) << "a later press buys again";
}

TEST_F(IAPTest, EachPassResubmitsOnlyTheFirstPendingProductInStoreOrder) {
  auto* fake = UseFakeServer();
  P::SavePlayerToken("player-1");
  // Bought in the opposite order of the store's catalogue.
  StartReadyManager();
  // Two refused purchases are set up, the revive first. The first refusal starts a pass that waits
  // 120 seconds, and the second one's pass is dropped because one is waiting already.
  fake->QueueReply(Reply(Refused("down")));
  IAPManager::BuyItem(ItemID::Comsumable_1_Revive);
  host->Steps(4);
  fake->QueueReply(Reply(Refused("down")));
  IAPManager::BuyItem(ItemID::Consumable_2_Lives);
  host->Steps(4);
  ASSERT_EQ(Confirmations(*fake).size(), 2u);
  EXPECT_TRUE(manager->checkingPendingItems()) << "the first reply's pass waits";
  EXPECT_TRUE(log().Contains("[IAPManager] already checking for Pending items, will ignore doubling checks."))
      << "the second reply's pass is dropped";

  // Three passes follow, one per wait: the first sends kesk2_live_2 and is refused, the second
  // sends it again and is granted, the third gets to kesk2_revive_1. With the two first attempts
  // that makes five confirmations.
  fake->QueueReply(Reply(Refused("still down")));
  host->RunFor(121);
  auto sent = Confirmations(*fake);
  ASSERT_EQ(sent.size(), 3u) << "one purchase per pass";
  EXPECT_EQ(sent[2]["sku"], "kesk2_live_2") << "store order, not purchase order";
  fake->QueueReply(Reply(Granted(5)));
  host->RunFor(121);
  sent = Confirmations(*fake);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3]["sku"], "kesk2_live_2") << "the refused first product blocks the second";
  // Now that kesk2_live_2 is off the list, the revive is the first pending product and gets its
  // turn.
  fake->QueueReply(Reply(Granted(5)));
  host->RunFor(121);
  sent = Confirmations(*fake);
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[4]["sku"], "kesk2_revive_1");
  host->Steps(3);
  EXPECT_TRUE(IAPManager::PendingItemsForTests().empty());
  EXPECT_TRUE(eng::PurchaseService::openTransactions().empty());
}

TEST_F(IAPTest, TheStartUpPassResubmitsASavedPurchaseAsSoonAsTheStoreIsReady) {
  auto* fake = UseFakeServer();
  const std::string payload =
      R"({"token":"player-1","receipt":{"transactionID":"T-9","hasReceipt":true,"receipt":"x"},"sku":"kesk2_live_3"})";
  // The saved value maps each product id to an array of payloads, and a payload is itself JSON
  // kept as a string. This one was not bought from the store in this test, so the saved text alone
  // must be enough to confirm it.
  eng::SavedSettings::SetString(PrefKeys::PendingItems,
                                eng::json::Dump(eng::Json{{"kesk2_live_3", eng::Json::array({payload})}}));
  fake->QueueReply(Reply(Granted(6)));
  manager = StartManager();
  EXPECT_TRUE(Confirmations(*fake).empty()) << "waits for the store";
  // A few frames are enough: the start-up pass has no wait of 120 seconds, it just needs the store
  // to be ready.
  host->Steps(3);
  auto sent = Confirmations(*fake);
  ASSERT_EQ(sent.size(), 1u);
  // Compared as text, so the order of the fields has to survive saving and sending as well.
  EXPECT_EQ(eng::json::Dump(sent[0]), payload);
  host->Steps(3);
  EXPECT_EQ(P::GetNumOfLives(), 6);
  EXPECT_TRUE(IAPManager::PendingItemsForTests().empty());
}

TEST_F(IAPTest, AnUnreadableSavedEntryIsSetAsideAndThePassGoesOn) {
  auto* fake = UseFakeServer();
  const std::string good =
      R"({"token":"player-1","receipt":{"transactionID":"T-2","hasReceipt":true,"receipt":"x"},"sku":"kesk2_live_1"})";
  // Two entries under one product: the first is cut off in the middle of its JSON, the second is
  // whole. The bad one must not keep the good one from being sent in the same pass.
  eng::SavedSettings::SetString(
      PrefKeys::PendingItems,
      eng::json::Dump(eng::Json{{"kesk2_live_1", eng::Json::array({R"({"token":"secret-tok","receipt")", good})}}));
  fake->QueueReply(Reply(Granted(4)));
  manager = StartManager();
  host->Steps(3);
  auto sent = Confirmations(*fake);
  ASSERT_EQ(sent.size(), 1u) << "still at most one purchase per pass";
  EXPECT_EQ(eng::json::Dump(sent[0]), good);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[IAPManager] Removing an unreadable pending purchase"));
  // The broken entry is reported in the log but can't be parsed to find its token, so the masking
  // has to work on unfinished text too.
  EXPECT_FALSE(log().Contains("secret-tok")) << "its token is masked";
}

TEST_F(IAPTest, AnUnreadableSavedValueIsDeletedBeforeAnyProductIsLookedAt) {
  auto* fake = UseFakeServer();
  // Here the whole saved value is broken, not a single entry, so there is nothing to pick out and
  // the key is deleted.
  eng::SavedSettings::SetString(PrefKeys::PendingItems, "{not json");
  manager = StartManager();
  host->Steps(3);
  EXPECT_FALSE(eng::SavedSettings::HasKey(PrefKeys::PendingItems));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[IAPManager] unable to parse cached pending items. Will clear data list: "));
  EXPECT_TRUE(Confirmations(*fake).empty());
}

// --- Against the stand-in backend ---

class IAPBackendTest : public IAPTest {
 protected:
  void SetUp() override {
    IAPTest::SetUp();
    backend = std::make_unique<test::BackendProcess>(std::vector<std::string>{
        "--port", "0", "--state", folder / "backend.json", "--phase", "live", "--log", folder / "backend.log"});
    // Port 0 asks the system for a free port, and port() tells which one was given. A value of 0
    // here means that the backend did not start.
    ASSERT_GT(backend->port(), 0);
    UseBackend(backend->baseUrl());
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    eng::Json who = {{"username", "buyer"}, {"phone_number", "555"}, {"email", "buyer@x.io"}};
    // The account is made by a direct request, without the game's login. The token comes back in
    // JSON text inside the envelope's "result" string, so it takes two rounds of parsing.
    auto res = client.Post("/v1/player/create", httplib::Params{{"requestname", "LoginPlayer"}, {"json", who.dump()}});
    ASSERT_TRUE(res);
    auto envelope = eng::json::TryParseObject(res->body);
    token = eng::json::TryParseObject((*envelope)["result"].get<std::string>())->value("token", "");
    ASSERT_FALSE(token.empty());
    // Purchases are confirmed under this saved token, which ties them to the account just created.
    P::SavePlayerToken(token);
  }
  // Reads the server's own record, apart from the count the game holds. A missing reply or player
  // gives -99, which can't be mistaken for an account with no lives.
  int ServerLives() {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto res = client.Get("/admin/state");
    auto state = eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
    for (const auto& [name, player] : state["players"].items()) {
      if (name == "buyer" || player.value("username", "") == "buyer") return player.value("lives", -99);
    }
    return -99;
  }

  std::unique_ptr<test::BackendProcess> backend;
  std::string token;
};

TEST_F(IAPBackendTest, AFullPurchaseThroughAButton) {
  StartReadyManager();
  eng::GameObject* screen = host->CreateObject("screen");
  IAPButtonHandler* button = MakeButton(ItemID::Consumable_2_Lives, nullptr, screen);
  std::vector<int> livesAtSuccess;
  // The life count is taken inside the event, so the list shows both how often success was raised
  // and what the player had at that moment.
  button->OnPurchasedSuccess.AddPersistentListener(probe, [&] { livesAtSuccess.push_back(P::GetNumOfLives()); });
  button->gameObject().SetActive(true);

  button->OnPurchaseItem();
  // The loading screen is up as soon as the press returns, before a frame has run.
  ASSERT_NE(LoadingScreen::sActiveLoadingScreen.get(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("ProcessPurchase: PASS. Product: 'kesk2_live_2'"); }));
  // The payload is saved in the frame the store reports the purchase, before any reply.
  ASSERT_EQ(PendingCount("kesk2_live_2"), 1u);
  auto saved = eng::json::TryParseObject(IAPManager::PendingItemsForTests()["kesk2_live_2"][0]);
  // Order matters here: the payload is saved, then confirmed, and the store transaction is
  // completed last. An app that dies on the way still finds the purchase at its next start.
  ASSERT_TRUE(saved);
  std::vector<std::string> keys;
  for (const auto& [k, v] : saved->items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"token", "receipt", "sku"}));
  EXPECT_EQ((*saved)["receipt"]["definition"]["id"], "kesk2_live_2");
  EXPECT_EQ(eng::PurchaseService::openTransactions().size(), 1u) << "not consumed before the reply";
  EXPECT_TRUE(livesAtSuccess.empty());

  ASSERT_TRUE(PumpUntil([&] { return !livesAtSuccess.empty(); }));
  // The account starts with 3 lives and buys 2, which gives 5.
  EXPECT_EQ(livesAtSuccess, std::vector<int>{5}) << "the new lives are applied before the success event";
  EXPECT_TRUE(eng::PurchaseService::openTransactions().empty()) << "completed in the store after the reply";
  EXPECT_TRUE(IAPManager::PendingItemsForTests().empty());
  EXPECT_EQ(ServerLives(), 5);
  EXPECT_TRUE(log().Contains("[IAPButtonHandler] Recieved info: "));
  EXPECT_FALSE(log().Contains(token)) << "no logged reply carries the token";
  // Waited for, because the loading screen may take some frames to go after the success event.
  ASSERT_TRUE(PumpUntil([&] { return LoadingScreen::sActiveLoadingScreen.get() == nullptr; }));
}

TEST_F(IAPBackendTest, ACrashBetweenPaymentAndConfirmationIsRecoveredExactlyOnce) {
  StartReadyManager();
  Listen(ItemID::Consumable_3_Lives);
  IAPManager::BuyItem(ItemID::Consumable_3_Lives);
  // The frame the store reports the purchase: saved and sent, then the app dies.
  ASSERT_TRUE(PumpUntil([&] { return PendingCount("kesk2_live_3") == 1; }));
  // The old world goes without completing the purchase. The manager and probe pointers are dead
  // from here until they are set again below.
  host.reset();
  IAPManager::ResetForTests();
  eng::MainThreadQueue::ResetForTests();
  eng::PurchaseService::ResetForTests(folder.path());  // the store forgets what it held in memory
  // The same folder is used again, so what was written before the crash is there for the new
  // start. A fresh folder would leave nothing to recover.
  eng::SavedSettings::ResetForTests(folder.path());
  P::ResetForTests();

  // The next start.
  host = std::make_unique<eng::TestHost>();
  // The web client belonged to the old world, so the new one needs its own before the manager can
  // send anything.
  eng::Web::Install(host->world());
  probe = host->CreateObject("probe")->AddComponent<Probe>();
  // The reset dropped the old subscriptions. Listening before the manager starts means that an
  // early announcement can't be missed.
  Listen(ItemID::Consumable_3_Lives);
  manager = StartManager();
  ASSERT_TRUE(PumpUntil([&] { return !probe->successes.empty() || !probe->failures.empty(); }));
  // Let any second confirmation start, then land.
  host->RunFor(2);
  // A duplicate confirmation still in flight could change the counts after they were read, so the
  // checks wait until no request is open.
  ASSERT_TRUE(PumpUntil([] { return eng::Web::client() == nullptr || eng::Web::client()->inFlightCount() == 0; }));
  EXPECT_TRUE(probe->failures.empty());
  EXPECT_EQ(probe->successes.size(), 1u) << "the purchase is announced once";
  // Crediting the purchase a second time would make this 9.
  EXPECT_EQ(ServerLives(), 6) << "3 lives and 3 bought, credited once";
  EXPECT_EQ(P::GetNumOfLives(), 6);
  EXPECT_TRUE(IAPManager::PendingItemsForTests().empty());
  EXPECT_TRUE(eng::PurchaseService::openTransactions().empty());
}

TEST_F(IAPBackendTest, AStoreLeftOpenPastTheTimeOutFailsTheButtonButStillConfirmsLater) {
  StartReadyManager();
  eng::PurchaseAnswer answer;
  // The dialog keeps the answer function without calling it, like a payment sheet that the player
  // leaves open.
  eng::PurchaseService::SetPurchaseDialog([&](const eng::Product&, eng::PurchaseAnswer a) { answer = std::move(a); });
  eng::GameObject* screen = host->CreateObject("screen");
  IAPButtonHandler* button = MakeButton(ItemID::Consumable_1_Life, nullptr, screen);
  std::vector<std::string> failed;
  int succeeded = 0;
  button->OnPurchasedFailed.AddPersistentListener(
      probe, "PlayerContinueOnFailure", [&](const std::any& a) { failed.push_back(std::any_cast<std::string>(a)); });
  button->OnPurchasedSuccess.AddPersistentListener(probe, [&] { ++succeeded; });
  button->gameObject().SetActive(true);
  button->OnPurchaseItem();
  // Goes past the button's time-out while the store still has not answered. The button reports a
  // failure, but the purchase itself is not cancelled.
  host->RunFor(16);
  ASSERT_TRUE(answer);
  EXPECT_EQ(failed, std::vector<std::string>{"Opps! Something went wrong. Please try again."});
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Store timed out"));
  // No failure reason means that the payment went through after all.
  answer(std::nullopt);
  // The button raises success although it has already raised a failure for the same press, so its
  // listeners must cope with a late success.
  ASSERT_TRUE(PumpUntil([&] { return succeeded == 1; }));
  // 3 lives at the start and 1 bought.
  EXPECT_EQ(ServerLives(), 4);
}

}  // namespace
