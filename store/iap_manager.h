// In-app purchases of lives for real money: the catalogue, one purchase at a
// time, confirmation by our server before the store may consume a purchase,
// and the recovery of purchases left pending by a lost reply or a crash.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/base/json.h"
#include "engine/platform/purchase_service.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// One subscriber to a purchase outcome. Success hands over the server's reply
// as a std::map<std::string, std::string>; failure hands over the error text
// as a std::string. Two callbacks are equal when they have the same owner and
// name the same method.
class PurchaseCallback {
 public:
  using Function = std::function<void(const std::any&)>;

  PurchaseCallback() = default;
  // A method of a component or object; skipped once that object is gone.
  template <class C>
  PurchaseCallback(C* owner, void (C::*method)(const std::any&))
      : PurchaseCallback(owner, eng::HandlerKey::Of(method), [owner, method](const std::any& a) { (owner->*method)(a); }) {}
  // A free function.
  PurchaseCallback(void (*function)(const std::any&))  // NOLINT: passed inline like a delegate
      : mKey(eng::HandlerKey::Of(function)), mFunction(function) {}
  // Any callable, named by `key` within `owner` (may be null).
  PurchaseCallback(const eng::Object* owner, eng::HandlerKey key, Function function)
      : mOwner(owner ? owner->lifeToken() : nullptr), mHasOwner(owner != nullptr), mKey(std::move(key)),
        mFunction(std::move(function)) {}

  bool operator==(const PurchaseCallback& other) const {
    return mHasOwner == other.mHasOwner && mOwner == other.mOwner && mKey == other.mKey;
  }
  // Set, and its owner (if any) still alive.
  bool callable() const { return mFunction && (!mHasOwner || (mOwner && mOwner->target)); }
  void operator()(const std::any& argument) const { mFunction(argument); }

 private:
  std::shared_ptr<eng::LifeToken> mOwner;
  bool mHasOwner = false;
  eng::HandlerKey mKey{""};
  Function mFunction;
};

// The purchase manager: a component in the first scene and the purchase
// service's listener. Main thread only: the service, the server's replies and
// the routines all call in on the main thread.
//
// A purchase's road: BuyItem -> the store's sheet -> ProcessPurchase (always
// answered Pending) -> the confirmation payload is saved in "PendingItems"
// -> "purchase/item" -> a reply without "error" confirms the purchase to the
// store, removes the saved payload, applies the reply's player data and calls
// the item's success callbacks; an error reply calls the failure callbacks
// and leaves the purchase saved for the recovery passes.
class IAPManager : public eng::Component, public eng::StoreListener {
 public:
  enum class ItemID : int {
    None = -1,
    Consumable_1_Life = 0,
    Consumable_2_Lives = 1,
    Consumable_3_Lives = 2,
    Comsumable_1_Revive = 3,
  };
  using ProductTable = std::vector<std::pair<ItemID, std::string>>;
  // Each registration is its own entry, so a dispatch can tell which ones it
  // has already called while the list changes under it.
  using CallbackList = std::vector<std::shared_ptr<const PurchaseCallback>>;

  // Seconds after a confirmation reply before the next recovery pass.
  static constexpr float kPendingRecheckDelay = 120.0f;

  static eng::Ref<IAPManager> sInstance;
  // Valid while the purchase service keeps its start (see PurchaseService).
  static eng::StoreController* sStoreController;
  static eng::StoreExtensions* sStoreExtensionProvider;
  // Catalogues, in table order.
  static const ProductTable sConsumableProducts;
  static const ProductTable sNonConsumableProducts;
  static const ProductTable sSubscriptionProducts;
  static bool sPurchaseInProgress;
  static std::map<ItemID, CallbackList> sSuccessCallbacks;
  static std::map<ItemID, CallbackList> sFailCallbacks;
  static const char* const sPendingItemsKey;

  // Scene field: run Setup when the object starts.
  bool SetupOnStart = false;

  static bool IsInitialized() { return sStoreController != nullptr && sStoreExtensionProvider != nullptr; }

  // Starts the purchase of the item's product; an item in no catalogue
  // (None included) does nothing and calls nothing.
  static void BuyItem(ItemID item);
  // "..." before the store is ready; "-" for a product the store lacks; else
  // the store's localized price.
  static std::string GetPriceOfProductID(ItemID item);
  // The same callback may be added twice and is then called twice.
  static void SubscribeToPurchaseSuccess(ItemID item, PurchaseCallback cb);
  static void SubscribeToPurchaseFail(ItemID item, PurchaseCallback cb);
  // Remove the first equal entry, if any.
  static void UnsubscribeToPurchaseSuccess(ItemID item, const PurchaseCallback& cb);
  static void UnsubscribeToPurchaseFail(ItemID item, const PurchaseCallback& cb);
  // Calls the failure callbacks of every consumable item sold as `productId`.
  static void TriggerFailCallbacks(const std::string& productId, const std::string& error);
  // Registers the catalogue with the purchase service; nothing once ready.
  static void InitializePurchasing();
  // Each product's purchase-sheet title: the localization term
  // kProductTitlePrefix + product id in the current language, or the
  // product id where the term is missing.
  static constexpr const char* kProductTitlePrefix = "store_product_";
  static void ApplyProductTitles();
  // Asks the store to report its open transactions again; `callback` gets
  // the outcome (a logging one when empty).
  static void RestorePurchases(std::function<void(bool)> callback = {});
  // Logs every product and whether it is pending.
  static void PrintStoreData();

  // Claims the manager (a later claimant destroys only its own component),
  // initialises purchasing and starts the start-up recovery pass.
  void Setup();

  // One recovery pass (at most one runs or waits at a time): waits for the
  // store, then `delay` seconds, then resubmits the first pending purchase
  // in the store's product order.
  eng::Routine CheckForPendingItems(float delay);
  eng::Routine ConfirmPlayerPurchase(eng::Product product, ItemID item, eng::Json payload);

  // Store listener.
  void OnInitializeFailed(eng::InitializationFailureReason reason) override;
  eng::PurchaseProcessingResult ProcessPurchase(const eng::Product& product) override;
  void OnPurchaseFailed(const eng::Product& product, eng::PurchaseFailureReason reason) override;
  void OnInitialized(eng::StoreController* controller, eng::StoreExtensions* extensions) override;

  bool checkingPendingItems() const { return mCheckingPendingItems; }
  // The saved payloads of "PendingItems", by product id.
  static std::map<std::string, std::vector<std::string>> PendingItemsForTests();
  // Forgets every static (a new process, for tests).
  static void ResetForTests();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void BuyProductID(const std::string& productId);
  static void TriggerSuccessCallbacks(ItemID item, const std::map<std::string, std::string>& result);
  static void InvokeFailCallbacks(ItemID item, const std::string& error);
  void OnConfirmPurchaseReply(const eng::Product& product, ItemID item, const std::string& payloadText,
                              const std::string& reply);

  static void AddPendingItem(const std::string& productId, const std::string& payloadText);
  static void RemovePendingItem(const std::string& productId, const std::string& payloadText);
  static std::optional<eng::Json> TakePendingReceipt(const std::string& productId);
  // Whether exactly this payload text is saved under the product.
  static bool IsPayloadSaved(const std::string& productId, const std::string& payloadText);
  static bool IsItemPending(const std::string& productId);
  static int GetPendingItemCount();
  static void ValidatePendingItems();
  static ItemID GetItemIDForProduct(const std::string& productId);

  bool mCheckingPendingItems = false;
  // Transactions whose confirmation is on its way to the server: a second
  // confirmation of one of them (the store reporting it again at start-up
  // while the recovery pass resubmits it) is not sent.
  static std::set<std::string> sConfirmingTransactions;
};
