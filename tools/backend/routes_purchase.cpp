// Purchase routes of the stand-in backend: store receipts that grant lives (each transaction once)
// and lives bought with cookies.
#include "tools/backend/backend.h"

namespace backend {
namespace {

struct Product {
  const char* sku;
  int lives;
  bool revive;
};

const Product kProducts[] = {
    {"kesk2_live_1", 1, false},
    {"kesk2_live_2", 2, false},
    {"kesk2_live_3", 3, false},
    {"kesk2_revive_1", 1, true},
};

const Product* FindProduct(const std::string& sku) {
  for (const Product& p : kProducts) {
    if (sku == p.sku) return &p;
  }
  return nullptr;
}

// The receipt may come as a nested object or as its JSON text.
json ReadReceipt(const json& in) {
  if (!in.contains("receipt")) return json();
  const json& r = in.at("receipt");
  if (r.is_string()) {
    json parsed = json::parse(r.get<std::string>(), nullptr, false);
    return parsed.is_discarded() ? json() : parsed;
  }
  return r;
}

// Checks the store record the client forwards; returns an error text, empty when it is acceptable.
std::string ValidateReceipt(const json& receipt, const std::string& sku, std::string* transaction) {
  if (!receipt.is_object()) return "Missing purchase receipt";
  *transaction = AsString(receipt, "transactionID");
  if (transaction->empty()) return "The receipt has no transaction id";
  if (receipt.contains("definition")) {
    const std::string id = AsString(receipt.at("definition"), "id");
    if (!id.empty() && id != sku) return "The receipt is for another product";
  }
  if (!AsBool(receipt, "hasReceipt", false) || AsString(receipt, "receipt").empty()) {
    return "The store receipt is missing";
  }
  // The store's own receipt must name this very transaction and product.
  const json store = json::parse(AsString(receipt, "receipt"), nullptr, false);
  if (!store.is_object() || AsString(store, "Store").empty()) return "The store receipt cannot be read";
  if (AsString(store, "TransactionID") != *transaction) return "The store receipt is for another transaction";
  if (AsString(store, "ProductID") != sku) return "The store receipt is for another product";
  return "";
}

Reply Item(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  const std::string sku = AsString(in, "sku");
  const Product* product = FindProduct(sku);
  if (product == nullptr) return Reply::Fail("Unknown product " + sku);
  std::string transaction;
  error = ValidateReceipt(ReadReceipt(in), sku, &transaction);
  if (!error.empty()) return Reply::Fail(error);

  Reply r;
  auto& purchases = b.state().purchases;
  if (auto it = purchases.find(transaction); it != purchases.end()) {
    // A resubmitted purchase is already paid out: answer success so the client stops retrying.
    if (it->second.token != p->token) return Reply::Fail("The transaction belongs to another player");
    b.Log("[Backend] transaction " + transaction + " already granted");
  } else {
    b.SyncShow(*p);
    int lives = product->lives;
    if (product->revive) {
      // A revive brings a player who is out back to the last heart; the client continues at 0.
      if (p->lives < 0) lives = -p->lives;
      ++p->buyins_used;
    }
    p->lives += lives;
    purchases[transaction] = Purchase{p->token, sku, lives, b.Now()};
    r.changed = true;
  }
  r.result["lives"] = p->lives;
  r.result["cookies"] = p->cookies;
  return r;
}

Reply Cookie(Backend& b, const json& in) {
  std::string error;
  Player* p = b.RequirePlayer(in, &error);
  if (p == nullptr) return Reply::Fail(error);
  const int price = b.state().show.points_for_life;
  if (p->cookies < price) return Reply::Fail("Not enough cookies");
  p->cookies -= price;
  p->lives += 1;
  Reply r;
  r.changed = true;
  r.result["lives"] = p->lives;
  r.result["cookies"] = p->cookies;
  return r;
}

}  // namespace

void RegisterPurchaseRoutes(httplib::Server& server, Backend& backend) {
  Backend* b = &backend;
  backend.Post(server, "purchase/item", [b](const json& in, const httplib::Request&) { return Item(*b, in); });
  backend.Post(server, "purchase/cookie", [b](const json& in, const httplib::Request&) { return Cookie(*b, in); });
}

}  // namespace backend
