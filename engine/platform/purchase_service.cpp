// The desktop stand-in for the phone store: a scripted store whose open
// transactions survive a restart in the data folder.
#include "engine/platform/purchase_service.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "engine/base/atomic_file.h"
#include "engine/base/data_folder.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Plays a phone store from scripted settings and keeps paid but unconfirmed transactions in a JSON
// file. Initialize builds the product list, loads that file and, on a later frame, hands the
// listener its controller and then reports what is still open. A purchase runs from
// InitiatePurchase through Complete, where a policy or dialog decides, to Finish, which saves a
// new transaction before Deliver reports it. It stays open until the listener answers Complete or
// calls ConfirmPendingPurchase. Everything shares one State, and its generation number drops
// callbacks that belong to an earlier start.
constexpr const char* kFileName = "purchases.json";
// Octal: only the owning user may read and write the file, which holds receipts.
constexpr unsigned kFileMode = 0600;
constexpr const char* kStoreName = "DesktopStore";

struct State {
  StoreListener* listener = nullptr;
  std::shared_ptr<LifeToken> owner;
  // Tells a listener registered without an owner, which counts as alive for as long as it is set,
  // from one whose owner has to be checked through the token.
  bool hasOwner = false;
  std::vector<Product> products;
  std::unique_ptr<StoreController> controller;
  std::unique_ptr<StoreExtensions> extensions;
  bool initialized = false;
  // Bumped by every Initialize and reset, so answers meant for an earlier
  // start are dropped.
  int generation = 0;

  // Scripted settings are kept by product id, apart from the products, so they can be set before
  // Initialize and still apply after it rebuilds the list.
  std::map<std::string, ProductMetadata> metadata;
  std::map<std::string, std::string> titles;
  std::map<std::string, bool> available;
  PurchasePolicy policy;
  PurchaseDialog dialog;
  std::optional<InitializationFailureReason> initFailure;

  std::string folder;  // empty: the data folder
  bool loaded = false;
  // In the order they were bought, mirrored to the file by Save after each change.
  std::vector<PurchaseService::Transaction> open;
  // Set when a purchase is accepted, before the dialog shows, and cleared by Finish. While it is
  // set, a purchase of any product is refused as already pending.
  std::string inDialog;  // the product whose purchase dialog is showing
};

State& S() {
  static State state;
  return state;
}

std::string Folder() { return S().folder.empty() ? DataFolder::Path() : S().folder; }

std::string Path() { return Folder() + "/" + kFileName; }

// Prefers the world's wall clock, so receipt dates follow a clock that has been moved; the system
// time serves only when no world exists.
DateTime WallNow() {
  if (World* world = World::Current()) {
    const auto wall = world->clock().WallClock();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(wall.time_since_epoch()).count();
    return DateTime::FromUnixMicros(micros, DateTimeKind::Utc);
  }
  return DateTime::UtcNow();
}

// A store's transaction ids are unique across players and installs, and a
// backend credits each once: 128 random bits, as a real store's are, never a
// count that starts again with every new or lost file.
std::string NewTransactionId() {
  std::array<uint32_t, 4> words{};
  try {
    std::random_device device;
    for (auto& word : words) word = device();
  } catch (const std::exception& e) {
    // No system entropy: a generator seeded from the clocks and this
    // process still keeps ids apart across installs in practice.
    Log::Warning(std::string("[PurchaseService] No random device (") + e.what() + "); seeding from the clock");
    // If the device threw halfway, the words it did fill are overwritten too, so an id comes
    // wholly from one source.
    std::seed_seq seed{static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
                       static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                       static_cast<uint64_t>(getpid()), reinterpret_cast<uintptr_t>(&words)};
    std::mt19937 generator(seed);
    for (auto& word : words) word = generator();
  }
  // Four words of eight hex digits plus the terminating zero make 33. The zero padding keeps the
  // length fixed: words 1, 0, 0, 255 give "DESKTOP.000000010000000000000000000000ff".
  char hex[33];
  std::snprintf(hex, sizeof hex, "%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
  return std::string("DESKTOP.") + hex;
}

// The sheet's title: the game's title for the product, else the scripted
// metadata's, else the product id.
void ApplyTitle(Product& product) {
  // An empty scripted title counts as none, so it falls through to the metadata title and then to
  // the id, and the sheet has a title even for a product without metadata.
  const State& s = S();
  auto title = s.titles.find(product.definition.id);
  if (title != s.titles.end() && !title->second.empty()) product.metadata.localizedTitle = title->second;
  if (product.metadata.localizedTitle.empty()) product.metadata.localizedTitle = product.definition.id;
}

// Checked before each call into the listener, since those calls come on later frames, when the
// owner may be gone. With an owner, its life token must still point to a target.
bool ListenerAlive() {
  const State& s = S();
  if (!s.listener) return false;
  return !s.hasOwner || (s.owner && s.owner->target);
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  // Set before reading, so the file is read at most once per State. Later calls keep the list in
  // memory, which is the current one, even across another Initialize.
  s.loaded = true;
  s.open.clear();
  const std::string path = Path();
  if (!std::filesystem::exists(path)) return;
  std::string text, error;
  if (!AtomicFile::Read(path, &text, &error, AtomicFile::Links::Refuse)) {
    Log::Error("[PurchaseService] Cannot read " + path + ": " + error);
    return;
  }
  auto parsed = json::Parse(text, &error);
  bool ok = parsed && parsed->is_object() && parsed->contains("open") && (*parsed)["open"].is_array();
  if (ok) {
    for (const Json& t : (*parsed)["open"]) {
      // One malformed entry rejects the whole file, so that it is set aside complete instead of
      // losing that entry at the next Save.
      if (!t.is_object() || !t.contains("productId") || !t["productId"].is_string() || !t.contains("transactionID") ||
          !t["transactionID"].is_string() || !t.contains("receipt") || !t["receipt"].is_string()) {
        ok = false;
        break;
      }
      s.open.push_back(
          {t["productId"].get<std::string>(), t["transactionID"].get<std::string>(), t["receipt"].get<std::string>()});
    }
  }
  if (!ok) {
    // Kept aside rather than overwritten: it may be the only record of a
    // purchase the player paid for.
    // Each bad file under its own name: a second one must not replace the first.
    std::string aside = path + ".corrupt";
    std::error_code ec;
    for (int n = 2; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n) {
      aside = path + ".corrupt-" + std::to_string(n);
    }
    std::filesystem::rename(path, aside, ec);
    Log::Error("[PurchaseService] Unreadable open transactions moved to " + aside +
               (ec ? " (failed: " + ec.message() + ")" : ""));
    // Drops the entries read before the bad one: with two good entries and a broken third, the
    // store starts with none, and all three remain in the file set aside.
    s.open.clear();
  }
}

// Writes the whole list each time, so consuming the last transaction leaves an empty "open" array,
// not a missing file. A failed write is only logged; the list in memory stays as it is.
void Save() {
  State& s = S();
  Json doc = Json::object();
  doc["open"] = Json::array();
  for (const auto& t : s.open) {
    doc["open"].push_back({{"productId", t.productId}, {"transactionID", t.transactionID}, {"receipt", t.receipt}});
  }
  DataFolder::CreateFolder(Folder());
  std::string error;
  if (!AtomicFile::Write(Path(), doc.dump(), kFileMode, &error)) {
    Log::Error("[PurchaseService] Cannot save open transactions to " + Path() + ": " + error);
  }
}

// Accepts either the game's id or the store's id, and the first match wins. The pointer leads into
// the products vector, so it must not be kept across an Initialize, which clears and refills it.
Product* Find(const std::string& id) {
  for (Product& p : S().products) {
    if (p.definition.id == id || p.definition.storeSpecificId == id) return &p;
  }
  return nullptr;
}

// The product as the listener sees it for one transaction.
Product WithTransaction(const Product& product, const PurchaseService::Transaction& t) {
  Product copy = product;
  copy.transactionID = t.transactionID;
  copy.receipt = t.receipt;
  copy.hasReceipt = true;
  return copy;
}

// Reports one open transaction; a Complete answer consumes it.
void Deliver(const PurchaseService::Transaction& t) {
  State& s = S();
  Product* product = Find(t.productId);
  // With the product or listener gone, the transaction simply stays open, and the next Initialize
  // or RestoreTransactions can report it again.
  if (!product || !ListenerAlive()) return;
  *product = WithTransaction(*product, t);
  // The listener gets a copy, so its argument stays valid even if it restarts the store and the
  // products vector is rebuilt during the call.
  const Product copy = *product;
  Log::Info("[PurchaseService] Reporting purchase " + t.transactionID + " of " + t.productId);
  const PurchaseProcessingResult result = s.listener->ProcessPurchase(copy);
  if (result == PurchaseProcessingResult::Complete) {
    // Searched for by id only after the call, because the listener may have confirmed or changed
    // transactions meanwhile. If it already confirmed this one, nothing matches and nothing is
    // saved again.
    for (size_t i = 0; i < s.open.size(); ++i) {
      if (s.open[i].transactionID == t.transactionID) {
        s.open.erase(s.open.begin() + static_cast<long>(i));
        Save();
        Log::Info("[PurchaseService] Consumed " + t.transactionID);
        break;
      }
    }
  }
}

void DeliverAllOpen() {
  // A copy: the listener may confirm while we walk.
  const auto open = S().open;
  for (const auto& t : open) {
    if (!Find(t.productId)) {
      Log::Warning("[PurchaseService] Open transaction " + t.transactionID + " of unregistered product " + t.productId +
                   " is kept, not reported");
      continue;
    }
    Deliver(t);
  }
}

// Runs `task` on a later frame unless the store was restarted meanwhile.
void Later(std::function<void()> task) {
  // Read now and compared when the task runs. A dropped task is not reported to anyone, so the
  // callbacks inside it are never called.
  const int generation = S().generation;
  MainThreadQueue::Post([generation, task = std::move(task)] {
    if (S().generation == generation) task();
  });
}

// Reports on a later frame, so InitiatePurchase has returned before the listener hears of the
// failure. The product is captured by value because the list may change before then.
void Fail(const Product& product, PurchaseFailureReason reason) {
  Later([product, reason] {
    if (!ListenerAlive()) return;
    Log::Info(std::string("[PurchaseService] Purchase of ") + product.definition.id + " failed: " + ToString(reason));
    S().listener->OnPurchaseFailed(product, reason);
  });
}

// The dialog's end: charge the player, or fail with the reason.
void Finish(const std::string& productId, std::optional<PurchaseFailureReason> outcome) {
  State& s = S();
  // Cleared before the listener is called, so it may start another purchase from inside its
  // callback.
  s.inDialog.clear();
  Product* product = Find(productId);
  if (!product) return;
  // An outcome holds the reason for failure; an empty one means the player paid.
  if (outcome) {
    if (!ListenerAlive()) return;
    Log::Info(std::string("[PurchaseService] Purchase of ") + productId + " failed: " + ToString(*outcome));
    s.listener->OnPurchaseFailed(*product, *outcome);
    return;
  }
  const std::string id = NewTransactionId();
  // The receipt carries the store's product id, while the transaction below keeps the game's id,
  // which is what IsPurchasePending compares with.
  Json receipt = {{"Store", kStoreName},
                  {"TransactionID", id},
                  {"ProductID", product->definition.storeSpecificId},
                  {"PurchaseDate", WallNow().ToIso8601()}};
  PurchaseService::Transaction t{product->definition.id, id, receipt.dump()};
  // Saved before the game hears of it, so a crash in between loses nothing.
  s.open.push_back(t);
  Save();
  Deliver(t);
}

void Complete(const std::string& productId) {
  State& s = S();
  const Product* product = Find(productId);
  if (!product) {
    s.inDialog.clear();
    return;
  }
  // A policy outranks the dialog, and with neither set the purchase succeeds at once, since
  // nullopt means paid.
  if (s.policy || !s.dialog) {
    Finish(productId, s.policy ? s.policy(productId) : std::nullopt);
    return;
  }
  // The dialog answers when the player has chosen; an answer meant for an
  // earlier start of the store, or a second answer, is dropped.
  auto answered = std::make_shared<bool>(false);
  const int generation = s.generation;
  // The callback may come much later, so it holds the product id and not the pointer; Finish looks
  // the product up again. The shared flag is common to all copies of the callback.
  s.dialog(*product, [productId, generation, answered](std::optional<PurchaseFailureReason> outcome) {
    if (*answered || S().generation != generation) return;
    *answered = true;
    Finish(productId, outcome);
  });
}

}  // namespace

const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  // Reached only by a number cast to the enum that matches none of its values.
  return "Unknown";
}

const char* ToString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

// The type is written as the enum's number and payouts as an empty array.
Json ProductToJson(const Product& p) {
  Json definition = Json::object();
  definition["id"] = p.definition.id;
  definition["storeSpecificId"] = p.definition.storeSpecificId;
  definition["type"] = static_cast<int>(p.definition.type);
  definition["enabled"] = p.definition.enabled;
  definition["payouts"] = Json::array();
  Json metadata = Json::object();
  metadata["localizedPriceString"] = p.metadata.localizedPriceString;
  metadata["localizedTitle"] = p.metadata.localizedTitle;
  metadata["localizedDescription"] = p.metadata.localizedDescription;
  metadata["isoCurrencyCode"] = p.metadata.isoCurrencyCode;
  metadata["localizedPrice"] = p.metadata.localizedPrice;
  Json record = Json::object();
  record["definition"] = std::move(definition);
  record["metadata"] = std::move(metadata);
  record["availableToPurchase"] = p.availableToPurchase;
  record["transactionID"] = p.transactionID;
  record["hasReceipt"] = p.hasReceipt;
  record["receipt"] = p.receipt;
  return record;
}

const std::vector<Product>& StoreController::products() const { return S().products; }

const Product* StoreController::WithID(const std::string& id) const { return Find(id); }

void StoreController::InitiatePurchase(const std::string& productId) {
  State& s = S();
  Log::Info("[PurchaseService] Purchase asked for " + productId);
  const Product* product = Find(productId);
  if (!product) {
    // The listener still needs a product to be told about, so a placeholder carries the unknown id
    // both as its own and as the store's.
    Product unknown;
    unknown.definition.id = productId;
    unknown.definition.storeSpecificId = productId;
    unknown.availableToPurchase = false;
    Fail(unknown, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  if (!product->availableToPurchase || !product->definition.enabled) {
    Fail(*product, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  // An open dialog blocks every product, but an unconfirmed transaction blocks only its own. The
  // product's own id is used because the caller may have passed the store's id.
  if (!s.inDialog.empty() || IsPurchasePending(product->definition.id)) {
    Fail(*product, PurchaseFailureReason::ExistingPurchasePending);
    return;
  }
  s.inDialog = product->definition.id;
  Later([id = product->definition.id] { Complete(id); });
}

bool StoreController::ConfirmPendingPurchase(const Product& product) {
  State& s = S();
  for (size_t i = 0; i < s.open.size(); ++i) {
    const auto& t = s.open[i];
    // A product without a transaction id confirms the oldest open transaction of that product;
    // otherwise only the exact transaction matches, so a stale id confirms nothing and returns
    // false.
    const bool match =
        product.transactionID.empty() ? t.productId == product.definition.id : t.transactionID == product.transactionID;
    if (!match) continue;
    Log::Info("[PurchaseService] Confirmed " + t.transactionID + " of " + t.productId);
    s.open.erase(s.open.begin() + static_cast<long>(i));
    Save();
    return true;
  }
  Log::Warning("[PurchaseService] No open transaction '" + product.transactionID + "' of " + product.definition.id +
               " to confirm");
  return false;
}

bool StoreController::IsPurchasePending(const std::string& productId) const {
  for (const auto& t : S().open) {
    if (t.productId == productId) return true;
  }
  return false;
}

void StoreExtensions::RestoreTransactions(std::function<void(bool)> done) {
  // The open transactions are reported first and `done` follows in the same task, always with
  // true. If the store restarts before the task runs, `done` is not called.
  Later([done = std::move(done)] {
    DeliverAllOpen();
    if (done) done(true);
  });
}

void PurchaseService::Initialize(StoreListener* listener, std::vector<ProductDefinition> products,
                                 const Object* owner) {
  State& s = S();
  // Comes first, so tasks and dialog answers from the previous start no longer match before any
  // state they use is replaced. Controller and extension pointers handed out earlier end here as
  // well.
  ++s.generation;
  s.initialized = false;
  s.controller.reset();
  s.extensions.reset();
  s.inDialog.clear();
  s.listener = listener;
  s.hasOwner = owner != nullptr;
  s.owner = owner ? owner->lifeToken() : nullptr;
  s.products.clear();
  for (auto& definition : products) {
    if (definition.id.empty()) {
      Log::Warning("[PurchaseService] A product without an id is left out");
      continue;
    }
    if (definition.storeSpecificId.empty()) definition.storeSpecificId = definition.id;
    // The first definition wins. As Find also compares store ids, a definition whose id equals an
    // earlier product's store id is left out too.
    if (Find(definition.id)) continue;
    Product product;
    product.definition = definition;
    auto meta = s.metadata.find(definition.id);
    if (meta != s.metadata.end()) product.metadata = meta->second;
    ApplyTitle(product);
    auto avail = s.available.find(definition.id);
    if (avail != s.available.end()) product.availableToPurchase = avail->second;
    s.products.push_back(std::move(product));
  }
  Load();
  Log::Info("[PurchaseService] Initializing with " + std::to_string(s.products.size()) + " products");
  Later([] {
    State& st = S();
    std::optional<InitializationFailureReason> failure = st.initFailure;
    // A scripted failure takes precedence over an empty product list.
    if (!failure && st.products.empty()) failure = InitializationFailureReason::NoProductsAvailable;
    if (failure) {
      Log::Warning(std::string("[PurchaseService] Initialization failed: ") + ToString(*failure));
      if (ListenerAlive()) st.listener->OnInitializeFailed(*failure);
      return;
    }
    st.controller.reset(new StoreController());
    st.extensions.reset(new StoreExtensions());
    st.initialized = true;
    Log::Info("[PurchaseService] Initialized");
    if (!ListenerAlive()) return;
    // The listener receives its controller before old purchases are reported, so it can already
    // confirm them from ProcessPurchase.
    st.listener->OnInitialized(st.controller.get(), st.extensions.get());
    DeliverAllOpen();
  });
}

bool PurchaseService::initialized() { return S().initialized; }

// Null until the later frame on which Initialize succeeds. State owns the controller, so the
// pointer is good only until the next Initialize or reset.
StoreController* PurchaseService::controller() { return S().initialized ? S().controller.get() : nullptr; }

void PurchaseService::SetMetadata(const std::string& productId, ProductMetadata metadata) {
  State& s = S();
  s.metadata[productId] = metadata;
  if (Product* p = Find(productId)) {
    p->metadata = std::move(metadata);
    ApplyTitle(*p);
  }
}

void PurchaseService::SetTitle(const std::string& productId, const std::string& title) {
  State& s = S();
  s.titles[productId] = title;
  if (Product* p = Find(productId)) {
    auto meta = s.metadata.find(productId);
    // Goes back to the metadata's title before applying the new one. Otherwise clearing a title,
    // say "Gems" to "", would leave "Gems" on the product.
    p->metadata.localizedTitle = meta != s.metadata.end() ? meta->second.localizedTitle : std::string();
    ApplyTitle(*p);
  }
}

void PurchaseService::SetAvailable(const std::string& productId, bool available) {
  S().available[productId] = available;
  if (Product* p = Find(productId)) p->availableToPurchase = available;
}

void PurchaseService::SetPurchasePolicy(PurchasePolicy policy) { S().policy = std::move(policy); }

void PurchaseService::SetPurchaseDialog(PurchaseDialog dialog) { S().dialog = std::move(dialog); }

void PurchaseService::FailInitialization(std::optional<InitializationFailureReason> reason) {
  S().initFailure = reason;
}

std::vector<PurchaseService::Transaction> PurchaseService::openTransactions() {
  // Loads on demand, so the saved transactions can be inspected before Initialize has run.
  Load();
  return S().open;
}

std::string PurchaseService::FilePath() { return Path(); }

void PurchaseService::ResetForTests(const std::string& folder) {
  State& s = S();
  // Carried over and raised, so tasks from before the reset stay dropped; starting again at 0
  // could match one of them. The file stays on disk, and the next Load reads from the given
  // folder.
  const int generation = s.generation + 1;
  s = State();
  s.generation = generation;
  s.folder = folder;
}

}  // namespace eng
