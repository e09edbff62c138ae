// Purchases for real money: the store is never allowed to consume a purchase
// before our server has credited it, and what the server has not yet
// accepted is kept on the device and sent again.
#include "store/iap_manager.h"

#include <algorithm>
#include <utility>

#include "core/data/player_data_manager.h"
#include "core/data/pref_keys.h"
#include "core/net/credential_redaction.h"
#include "core/net/kesk_api_handler.h"
#include "core/text/localization_manager.h"
#include "engine/base/log.h"
#include "engine/base/saved_settings.h"

using ItemID = IAPManager::ItemID;

namespace {

constexpr const char* kProcessingError = "Error: Processing purchase";
constexpr const char* kNotInitializedError = "StoreError_NotInitialized";
constexpr const char* kProductNotFoundError = "StoreError_ProductNotFound";
// What the player reads when the server's answer could not be understood.
constexpr const char* kUnreadableReplyError = "Opps! Something went wrong. Please try again.";

// The first product id of `item` in the three catalogues, or nullopt.
std::optional<std::string> ProductIdOf(ItemID item) {
  for (const auto* table :
       {&IAPManager::sConsumableProducts, &IAPManager::sNonConsumableProducts, &IAPManager::sSubscriptionProducts}) {
    for (const auto& [id, product] : *table) {
      if (id == item) return product;
    }
  }
  return std::nullopt;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Calls every entry of `list` once, reading the list afresh before each
// call: entries removed before their turn are skipped, entries added
// meanwhile are called too, and an entry that removes itself does not make
// its neighbour miss the event.
void Dispatch(const IAPManager::CallbackList& list, const std::any& argument) {
  // Held, so no new entry can reuse the address of one already called.
  std::vector<std::shared_ptr<const PurchaseCallback>> called;
  for (;;) {
    std::shared_ptr<const PurchaseCallback> next;
    for (const auto& entry : list) {
      if (std::find(called.begin(), called.end(), entry) == called.end()) {
        next = entry;
        break;
      }
    }
    if (!next) return;
    called.push_back(next);
    if (next->callable()) (*next)(argument);
  }
}

// The saved pending purchases: product id -> payload texts. A value that
// cannot be read counts as empty here; ValidatePendingItems deals with it.
eng::Json ReadPending() {
  const std::string raw = eng::SavedSettings::GetString(IAPManager::sPendingItemsKey);
  if (raw.empty()) return eng::Json::object();
  auto parsed = eng::json::TryParseObject(raw);
  if (!parsed) return eng::Json::object();
  return *parsed;
}

void WritePending(const eng::Json& pending) {
  eng::SavedSettings::SetString(IAPManager::sPendingItemsKey, eng::json::Dump(pending));
}

// A saved payload the server could be sent: a JSON object with the token,
// the product record and the product id.
std::optional<eng::Json> ReadPayload(const std::string& text) {
  auto parsed = eng::json::TryParseObject(text);
  if (!parsed) return std::nullopt;
  const eng::Json& p = *parsed;
  if (!p.contains("token") || !p["token"].is_string() || !p.contains("receipt") || !p["receipt"].is_object() ||
      !p.contains("sku") || !p["sku"].is_string()) {
    return std::nullopt;
  }
  return parsed;
}

std::string TransactionOf(const eng::Json& payload) {
  if (!payload.contains("receipt") || !payload["receipt"].is_object()) return "";
  const eng::Json& receipt = payload["receipt"];
  if (!receipt.contains("transactionID") || !receipt["transactionID"].is_string()) return "";
  return receipt["transactionID"].get<std::string>();
}

}  // namespace

eng::Ref<IAPManager> IAPManager::sInstance;
eng::StoreController* IAPManager::sStoreController = nullptr;
eng::StoreExtensions* IAPManager::sStoreExtensionProvider = nullptr;
const IAPManager::ProductTable IAPManager::sConsumableProducts = {
    {ItemID::Consumable_1_Life, "kesk2_live_1"},
    {ItemID::Consumable_2_Lives, "kesk2_live_2"},
    {ItemID::Consumable_3_Lives, "kesk2_live_3"},
    {ItemID::Comsumable_1_Revive, "kesk2_revive_1"},
};
const IAPManager::ProductTable IAPManager::sNonConsumableProducts = {};
const IAPManager::ProductTable IAPManager::sSubscriptionProducts = {};
bool IAPManager::sPurchaseInProgress = false;
std::map<ItemID, IAPManager::CallbackList> IAPManager::sSuccessCallbacks;
std::map<ItemID, IAPManager::CallbackList> IAPManager::sFailCallbacks;
const char* const IAPManager::sPendingItemsKey = PrefKeys::PendingItems;
std::set<std::string> IAPManager::sConfirmingTransactions;

// --- Set-up ---

void IAPManager::Start() {
  if (SetupOnStart) Setup();
}

void IAPManager::Setup() {
  if (sInstance) {
    eng::Destroy(this);
    return;
  }
  sInstance = this;
  if (sStoreController == nullptr) InitializePurchasing();
  StartRoutine(CheckForPendingItems(0));
}

void IAPManager::OnDestroy() {
  // Its confirmation routines stopped with it; what they carried stays saved.
  if (sInstance.get() == this) sConfirmingTransactions.clear();
}

void IAPManager::InitializePurchasing() {
  if (IsInitialized()) return;
  std::vector<eng::ProductDefinition> products;
  for (const auto& [item, id] : sConsumableProducts) {
    products.push_back({id, "", eng::ProductType::Consumable, true});
  }
  for (const auto& [item, id] : sNonConsumableProducts) {
    products.push_back({id, "", eng::ProductType::NonConsumable, true});
  }
  IAPManager* listener = sInstance.get();
  if (listener == nullptr) {
    eng::Log::Error("[IAPManager] No manager to listen to the store; purchasing stays off");
    return;
  }
  ApplyProductTitles();
  eng::PurchaseService::Initialize(listener, std::move(products), listener);
}

void IAPManager::ApplyProductTitles() {
  for (const ProductTable* table : {&sConsumableProducts, &sNonConsumableProducts}) {
    for (const auto& [item, id] : *table) {
      const std::string term = kProductTitlePrefix + id;
      const std::string title = LocalizationManager::getLocalizationNoWarning(term);
      // A missing term comes back as itself: the sheet then shows the id.
      eng::PurchaseService::SetTitle(id, title == term ? std::string() : title);
    }
  }
}

void IAPManager::OnInitialized(eng::StoreController* controller, eng::StoreExtensions* extensions) {
  eng::Log::Info("[IAPManager] Purchasing has succeeded initializing");
  sStoreController = controller;
  sStoreExtensionProvider = extensions;
}

void IAPManager::OnInitializeFailed(eng::InitializationFailureReason reason) {
  eng::Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") + eng::ToString(reason));
}

// --- Buying ---

void IAPManager::BuyItem(ItemID item) {
  if (auto id = ProductIdOf(item)) BuyProductID(*id);
}

void IAPManager::BuyProductID(const std::string& productId) {
  eng::Log::Info("Attempting to buy productId: " + productId);
  if (sPurchaseInProgress) {
    TriggerFailCallbacks(productId, kProcessingError);
    return;
  }
  if (!IsInitialized()) {
    eng::Log::Info("BuyProductID FAIL. Not initialized.");
    TriggerFailCallbacks(productId, kNotInitializedError);
    return;
  }
  const eng::Product* product = sStoreController->WithID(productId);
  if (product == nullptr || !product->availableToPurchase) {
    eng::Log::Info(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    TriggerFailCallbacks(productId, kProductNotFoundError);
    return;
  }
  eng::Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
  // The sheet is titled in the language chosen now.
  ApplyProductTitles();
  sPurchaseInProgress = true;
  sStoreController->InitiatePurchase(product->definition.id);
}

std::string IAPManager::GetPriceOfProductID(ItemID item) {
  if (!IsInitialized()) return "...";
  const std::string id = ProductIdOf(item).value_or("");
  const eng::Product* product = sStoreController->WithID(id);
  if (product == nullptr) return "-";
  return product->metadata.localizedPriceString;
}

eng::PurchaseProcessingResult IAPManager::ProcessPurchase(const eng::Product& product) {
  const std::string& id = product.definition.id;
  bool matched = false;
  for (const auto& [item, productId] : sConsumableProducts) {
    if (productId != id) continue;
    matched = true;
    eng::Json payload = eng::Json::object();
    payload["token"] = PlayerDataManager::GetPlayerToken();
    payload["receipt"] = eng::ProductToJson(product);
    payload["sku"] = id;
    StartRoutine(ConfirmPlayerPurchase(product, item, std::move(payload)));
    eng::Log::Info("ProcessPurchase: PASS. Product: '" + id + "'");
  }
  if (!matched) eng::Log::Info("ProcessPurchase: FAIL. Unrecognized product: '" + id + "'");
  // Never Complete: the store keeps the transaction until our server has
  // credited it and the reply confirms it.
  return eng::PurchaseProcessingResult::Pending;
}

void IAPManager::OnPurchaseFailed(const eng::Product& product, eng::PurchaseFailureReason reason) {
  const std::string name = eng::ToString(reason);
  eng::Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
                 "', PurchaseFailureReason: " + name);
  const std::string error = reason == eng::PurchaseFailureReason::UserCancelled ? "" : "Error: " + name;
  TriggerFailCallbacks(product.definition.id, error);
  sPurchaseInProgress = false;
}

// --- Confirmation ---

eng::Routine IAPManager::ConfirmPlayerPurchase(eng::Product product, ItemID item, eng::Json payload) {
  const std::string transaction = TransactionOf(payload);
  const std::string payloadText = eng::json::Dump(payload);
  if (!transaction.empty() && sConfirmingTransactions.count(transaction) > 0) {
    // A recovery pass took the saved copy of a purchase whose confirmation
    // is still on its way: it goes back, since a purchase leaves the saved
    // list only when its confirmation succeeds, and that one may fail.
    if (!IsPayloadSaved(product.definition.id, payloadText)) AddPendingItem(product.definition.id, payloadText);
    eng::Log::Info("[IAPManager] Purchase " + transaction + " of " + product.definition.id +
                   " is already being confirmed; not sending it twice");
    co_return;
  }
  AddPendingItem(product.definition.id, payloadText);
  eng::Log::Info("Delaying confirmation of " + product.definition.id + " until kesk server confirms.");
  if (!transaction.empty()) sConfirmingTransactions.insert(transaction);
  // Named locals: temporaries inside a co_await expression are not safe
  // with every compiler we build on.
  ApiResponseCallback onReply = [this, product, item, payloadText](const std::string& reply) {
    OnConfirmPurchaseReply(product, item, payloadText, reply);
  };
  eng::Routine request =
      KeskApiHandler::RequestDataCoroutine(ApiRequest::PurchasedItem, std::move(payload), std::nullopt, std::move(onReply));
  co_await std::move(request);
  // A stopped request (the manager went) leaves the purchase saved for the
  // next start.
  if (!transaction.empty()) sConfirmingTransactions.erase(transaction);
}

void IAPManager::OnConfirmPurchaseReply(const eng::Product& product, ItemID item, const std::string& payloadText,
                                        const std::string& reply) {
  const std::string transaction = product.transactionID;
  if (!transaction.empty()) sConfirmingTransactions.erase(transaction);
  std::map<std::string, std::string> values;
  std::string error;
  if (auto parsed = eng::json::TryParseObject(reply)) {
    for (const auto& [key, value] : parsed->items()) values[key] = eng::json::ToString(value);
    auto e = values.find("error");
    if (e != values.end()) error = e->second;
  } else {
    eng::Log::Error("[IAPManager] Unreadable reply to the purchase of " + product.definition.id + ": " +
                    RedactCredentials(reply));
    error = kUnreadableReplyError;
  }
  if (error.empty()) {
    bool confirmed = false;
    if (sStoreController != nullptr) {
      confirmed = sStoreController->ConfirmPendingPurchase(product);
    } else {
      eng::Log::Error("[IAPManager] The store is gone; the purchase of " + product.definition.id +
                      " stays open in the store");
    }
    RemovePendingItem(product.definition.id, payloadText);
    PlayerDataManager::SetPlayerStats(reply);
    // A transaction the store no longer holds open was already confirmed and
    // announced; its subscribers are not told twice.
    if (confirmed || transaction.empty() || sStoreController == nullptr) {
      TriggerSuccessCallbacks(item, values);
    } else {
      eng::Log::Info("[IAPManager] Purchase " + transaction + " was confirmed before; not announced again");
    }
  } else {
    TriggerFailCallbacks(product.definition.id, error);
  }
  sPurchaseInProgress = false;
  if (GetPendingItemCount() >= 1) StartRoutine(CheckForPendingItems(kPendingRecheckDelay));
}

// --- Callbacks ---

void IAPManager::SubscribeToPurchaseSuccess(ItemID item, PurchaseCallback cb) {
  sSuccessCallbacks[item].push_back(std::make_shared<const PurchaseCallback>(std::move(cb)));
}

void IAPManager::SubscribeToPurchaseFail(ItemID item, PurchaseCallback cb) {
  sFailCallbacks[item].push_back(std::make_shared<const PurchaseCallback>(std::move(cb)));
}

namespace {
void RemoveFirst(std::map<ItemID, IAPManager::CallbackList>& lists, ItemID item, const PurchaseCallback& cb) {
  auto list = lists.find(item);
  if (list == lists.end()) return;
  for (auto it = list->second.begin(); it != list->second.end(); ++it) {
    if (**it == cb) {
      list->second.erase(it);
      return;
    }
  }
}
}  // namespace

void IAPManager::UnsubscribeToPurchaseSuccess(ItemID item, const PurchaseCallback& cb) {
  RemoveFirst(sSuccessCallbacks, item, cb);
}

void IAPManager::UnsubscribeToPurchaseFail(ItemID item, const PurchaseCallback& cb) {
  RemoveFirst(sFailCallbacks, item, cb);
}

void IAPManager::TriggerSuccessCallbacks(ItemID item, const std::map<std::string, std::string>& result) {
  auto list = sSuccessCallbacks.find(item);
  if (list == sSuccessCallbacks.end()) return;
  Dispatch(list->second, std::any(result));
}

void IAPManager::InvokeFailCallbacks(ItemID item, const std::string& error) {
  auto list = sFailCallbacks.find(item);
  if (list == sFailCallbacks.end()) return;
  Dispatch(list->second, std::any(error));
}

void IAPManager::TriggerFailCallbacks(const std::string& productId, const std::string& error) {
  for (const auto& [item, id] : sConsumableProducts) {
    if (id == productId) InvokeFailCallbacks(item, error);
  }
}

// --- Restore and listing ---

void IAPManager::RestorePurchases(std::function<void(bool)> callback) {
  if (!IsInitialized()) {
    eng::Log::Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  if (!callback) {
    callback = [](bool success) { eng::Log::Info(std::string("Transactions restored: ") + TrueFalse(success)); };
  }
  eng::Log::Info("Attempting to RestorePurchases");
  sStoreExtensionProvider->RestoreTransactions(std::move(callback));
}

void IAPManager::PrintStoreData() {
  if (!IsInitialized()) {
    eng::Log::Info("[IAPManager] failed to print: IsInitialized is false");
    return;
  }
  for (const eng::Product& product : sStoreController->products()) {
    eng::Log::Info("[IAPManager] item: " + eng::json::Dump(eng::ProductToJson(product)));
    eng::Log::Info("[IAPManager] item[" + product.definition.id +
                   "] is pending: " + TrueFalse(sStoreController->IsPurchasePending(product.definition.id)));
  }
}

// --- Recovery ---

eng::Routine IAPManager::CheckForPendingItems(float delay) {
  if (mCheckingPendingItems) {
    eng::Log::Info("[IAPManager] already checking for Pending items, will ignore doubling checks.");
    co_return;
  }
  mCheckingPendingItems = true;
  co_await eng::WaitUntil{[] { return IsInitialized(); }};
  if (delay > 0) co_await eng::WaitSeconds{delay};
  ValidatePendingItems();
  eng::Log::Info("[IAPManager] Checking for pending items");
  // A copy: confirming may re-initialise nothing, but the walk must not
  // depend on the store's list while we start a request.
  const std::vector<eng::Product> products = sStoreController != nullptr ? sStoreController->products()
                                                                         : std::vector<eng::Product>{};
  bool resubmitted = false;
  for (const eng::Product& product : products) {
    const std::string& id = product.definition.id;
    eng::Log::Info("[IAPManager] checking item: " + eng::json::Dump(eng::ProductToJson(product)));
    // Unreadable entries are set aside one by one until a readable one is
    // found, so one bad entry cannot block every later pass.
    while (!resubmitted && IsItemPending(id)) {
      std::optional<eng::Json> payload = TakePendingReceipt(id);
      if (!payload) continue;
      eng::Log::Info("[IAPManager] item[" + id + "] is pending will attempt to complete purchase");
      eng::Product confirmed = product;
      // The saved purchase's own transaction is the one the reply confirms.
      confirmed.transactionID = TransactionOf(*payload);
      StartRoutine(ConfirmPlayerPurchase(confirmed, GetItemIDForProduct(id), std::move(*payload)));
      resubmitted = true;
    }
    if (resubmitted) break;
  }
  mCheckingPendingItems = false;
}

void IAPManager::AddPendingItem(const std::string& productId, const std::string& payloadText) {
  eng::Json pending = ReadPending();
  if (!pending.contains(productId) || !pending[productId].is_array()) pending[productId] = eng::Json::array();
  pending[productId].push_back(payloadText);
  WritePending(pending);
}

void IAPManager::RemovePendingItem(const std::string& productId, const std::string& payloadText) {
  eng::Json pending = ReadPending();
  if (pending.contains(productId) && pending[productId].is_array()) {
    eng::Json& list = pending[productId];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->is_string() && it->get<std::string>() == payloadText) {
        list.erase(it);
        break;
      }
    }
    if (list.empty()) pending.erase(productId);
  }
  WritePending(pending);
}

std::optional<eng::Json> IAPManager::TakePendingReceipt(const std::string& productId) {
  eng::Json pending = ReadPending();
  if (!pending.contains(productId) || !pending[productId].is_array() || pending[productId].empty()) {
    return std::nullopt;
  }
  const eng::Json& first = pending[productId].front();
  const std::string text = first.is_string() ? first.get<std::string>() : eng::json::Dump(first);
  std::optional<eng::Json> payload = ReadPayload(text);
  if (!payload) {
    // The store still holds the purchase and reports it again at the next
    // start, so dropping the unreadable copy loses nothing paid for.
    eng::Log::Error("[IAPManager] Removing an unreadable pending purchase of " + productId + ": " +
                    RedactCredentials(text));
  }
  if (first.is_string()) {
    RemovePendingItem(productId, text);
  } else {
    pending[productId].erase(pending[productId].begin());
    if (pending[productId].empty()) pending.erase(productId);
    WritePending(pending);
  }
  return payload;
}

bool IAPManager::IsPayloadSaved(const std::string& productId, const std::string& payloadText) {
  const eng::Json pending = ReadPending();
  if (!pending.contains(productId) || !pending[productId].is_array()) return false;
  for (const auto& entry : pending[productId]) {
    if (entry.is_string() && entry.get<std::string>() == payloadText) return true;
  }
  return false;
}

bool IAPManager::IsItemPending(const std::string& productId) {
  const eng::Json pending = ReadPending();
  return pending.contains(productId) && pending[productId].is_array() && !pending[productId].empty();
}

int IAPManager::GetPendingItemCount() { return static_cast<int>(ReadPending().size()); }

void IAPManager::ValidatePendingItems() {
  const std::string raw = eng::SavedSettings::GetString(sPendingItemsKey);
  if (raw.empty()) return;
  if (!eng::json::TryParseObject(raw)) {
    eng::Log::Error("[IAPManager] unable to parse cached pending items. Will clear data list: " +
                    RedactCredentials(raw));
    eng::SavedSettings::DeleteKey(sPendingItemsKey);
  }
}

ItemID IAPManager::GetItemIDForProduct(const std::string& productId) {
  for (const auto& [item, id] : sConsumableProducts) {
    if (id == productId) return item;
  }
  return ItemID::None;
}

std::map<std::string, std::vector<std::string>> IAPManager::PendingItemsForTests() {
  std::map<std::string, std::vector<std::string>> out;
  const eng::Json pending = ReadPending();
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    const std::string& id = it.key();
    const eng::Json& list = it.value();
    if (!list.is_array()) continue;
    for (const auto& text : list) out[id].push_back(eng::json::ToString(text));
  }
  return out;
}

void IAPManager::ResetForTests() {
  sInstance.reset();
  sStoreController = nullptr;
  sStoreExtensionProvider = nullptr;
  sPurchaseInProgress = false;
  sSuccessCallbacks.clear();
  sFailCallbacks.clear();
  sConfirmingTransactions.clear();
}
