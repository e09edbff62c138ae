// The phone store's in-app purchase service for the game's consumable items:
// the catalogue with localized prices, purchases, purchases left pending until
// the game's server has accepted them, and their later confirmation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/scene/ref.h"

namespace eng {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// Why a purchase failed, as the phone store names it.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
// Why the store could not start.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
// The listener's answer to a reported purchase: Complete lets the store
// consume it at once; Pending keeps the transaction open until
// StoreController::ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

// The reason's name ("UserCancelled"), as the store prints it.
const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);

struct ProductDefinition {
  std::string id;
  std::string storeSpecificId;  // empty: the same as id
  ProductType type = ProductType::Consumable;
  bool enabled = true;
};

// What the store says about a product, in the player's currency and language.
struct ProductMetadata {
  std::string localizedPriceString = "$0.99";
  std::string localizedTitle;  // empty: the product id
  std::string localizedDescription;
  std::string isoCurrencyCode = "USD";
  double localizedPrice = 0.99;
};

// One product of the catalogue. After a purchase, the product handed to the
// listener carries that purchase's transactionID and receipt.
struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = true;
  std::string transactionID;
  bool hasReceipt = false;
  // The store's receipt: a JSON text with "Store", "TransactionID",
  // "ProductID" and "PurchaseDate" (ISO 8601, UTC).
  std::string receipt;
};

// The product record the game sends to its server, members in this order:
// "definition" {"id", "storeSpecificId", "type" (number), "enabled",
// "payouts" (an empty list)}, "metadata" {"localizedPriceString",
// "localizedTitle", "localizedDescription", "isoCurrencyCode",
// "localizedPrice"}, "availableToPurchase", "transactionID", "hasReceipt",
// "receipt" (the receipt text as a string).
Json ProductToJson(const Product& product);

// Handed to the listener once the store is ready; valid until the service is
// initialised again or reset. Main thread only, like the whole service.
class StoreController {
 public:
  StoreController(const StoreController&) = delete;
  StoreController& operator=(const StoreController&) = delete;

  // The catalogue in the order the products were registered.
  const std::vector<Product>& products() const;
  // The product with this id (or store-specific id), or nullptr.
  const Product* WithID(const std::string& id) const;

  // Starts a purchase. The answer comes on a later frame: the listener's
  // ProcessPurchase when the store charged the player, else
  // OnPurchaseFailed with the reason (unknown or unavailable product:
  // ProductUnavailable; another purchase still in the store's dialog, or an
  // earlier purchase of this product not yet confirmed: ExistingPurchasePending,
  // as the store will not sell a consumable again before it is consumed).
  void InitiatePurchase(const std::string& productId);

  // Consumes the open transaction of `product` (by its transactionID, or
  // the oldest one of its id when that is empty) and forgets it for good.
  // Returns false, after a warning, when no such transaction is open.
  bool ConfirmPendingPurchase(const Product& product);

  // True while a transaction of this product id is open.
  bool IsPurchasePending(const std::string& productId) const;

 private:
  friend class PurchaseService;
  StoreController() = default;
};

// The platform-specific store extras (restoring earlier transactions).
class StoreExtensions {
 public:
  StoreExtensions(const StoreExtensions&) = delete;
  StoreExtensions& operator=(const StoreExtensions&) = delete;

  // Asks the store to report earlier transactions again: every open one
  // reaches ProcessPurchase again, then `done(true)`, on a later frame.
  void RestoreTransactions(std::function<void(bool)> done);

 private:
  friend class PurchaseService;
  StoreExtensions() = default;
};

// The game's side of the store. Every call arrives on the main thread, on a
// frame after the call that caused it.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  // A purchase the store charged (or one still open from an earlier run).
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
  // The pointers stay valid until the service is initialised again or reset.
  virtual void OnInitialized(StoreController* controller, StoreExtensions* extensions) = 0;
};

// Decides how the store's purchase dialog ends: nullopt charges the player,
// a reason fails the purchase (UserCancelled for the player closing it).
using PurchasePolicy = std::function<std::optional<PurchaseFailureReason>(const std::string& productId)>;
// How the purchase dialog ends when the player has chosen: nullopt charges
// the player, a reason fails the purchase.
using PurchaseAnswer = std::function<void(std::optional<PurchaseFailureReason> outcome)>;
// Shows the purchase dialog for `product` and calls `answer` once, on the
// main thread, when the player has chosen (later calls are ignored). The
// store sells nothing else until then.
using PurchaseDialog = std::function<void(const Product& product, PurchaseAnswer answer)>;

// The store stand-in. On the desktop there is no store: purchases succeed
// (or end as the policy says) without charging anyone. Open transactions are
// kept in "purchases.json" in the data folder, written atomically (mode
// 0600) before the listener hears of them, so one that the game never
// confirmed is reported again at the next initialisation, as a phone store
// does after the app was closed. Main thread only.
class PurchaseService {
 public:
  PurchaseService() = delete;

  // Starts the store with these products. On a later frame: OnInitialized,
  // then ProcessPurchase for every open transaction of a registered product,
  // oldest first; or OnInitializeFailed (no products: NoProductsAvailable;
  // a scripted failure). `owner`, when given, ties the listener's life to an
  // object: once it is destroyed nothing more is delivered to the listener
  // (open transactions stay saved). A second call starts afresh with the new
  // catalogue; controller pointers handed out before become invalid.
  static void Initialize(StoreListener* listener, std::vector<ProductDefinition> products,
                         const Object* owner = nullptr);
  static bool initialized();
  // The controller once initialised, else nullptr.
  static StoreController* controller();

  // Scripting, for tests and the desktop demo. Set before Initialize to
  // shape the catalogue; prices may also change later (they show at once).
  static void SetMetadata(const std::string& productId, ProductMetadata metadata);
  static void SetAvailable(const std::string& productId, bool available);
  // The title the purchase sheet shows for a product, in the player's
  // language; it wins over a scripted metadata title. Empty: the metadata's
  // title, else the product id. May be set before or after Initialize.
  static void SetTitle(const std::string& productId, const std::string& title);
  // The dialog's outcome: a policy answers at once; without one, a dialog
  // (the desktop purchase sheet) asks the player; with neither, every
  // purchase succeeds. ResetForTests drops both.
  static void SetPurchasePolicy(PurchasePolicy policy);
  static void SetPurchaseDialog(PurchaseDialog dialog);
  static void FailInitialization(std::optional<InitializationFailureReason> reason);

  // Open transactions, oldest first (all products, registered or not).
  struct Transaction {
    std::string productId;
    std::string transactionID;
    std::string receipt;
  };
  static std::vector<Transaction> openTransactions();

  // The file of open transactions in `folder` (default DataFolder::Path()).
  static std::string FilePath();
  // Forgets everything held in memory, as a closed app does, and keeps
  // transactions in `folder` from now on (empty: the data folder). Scripted
  // settings go back to their defaults.
  static void ResetForTests(const std::string& folder = {});
};

}  // namespace eng
