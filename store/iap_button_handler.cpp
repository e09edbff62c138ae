// Purchase buttons and price labels.
#include "store/iap_button_handler.h"

#include <map>

#include "core/app/loading_screen.h"
#include "core/net/credential_redaction.h"
#include "core/text/localization_manager.h"
#include "engine/base/json.h"
#include "engine/base/log.h"

namespace {

// Runs a purchase button from press to outcome. Awake subscribes to the item's results and writes
// its price; OnPurchaseItem raises mIsPurchasing, puts up the overlay and asks IAPManager to buy.
// The manager's callbacks or the overlay's time-out then end the wait: each path lowers the flag,
// removes the overlay and only then fires the scene event. IAPTextSetter separately writes a bare
// price.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // Searching resumes after the inserted text, so a replacement that contains `what` is not
  // replaced again. `what` must not be empty.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

}  // namespace

// itemID and the two Has flags must be set before this runs and stay unchanged until OnDestroy,
// which uses them to find the same subscriptions.
void IAPButtonHandler::Awake() {
  if (HasOnPurchasedSuccess) {
    IAPManager::SubscribeToPurchaseSuccess(itemID, PurchaseCallback(this, &IAPButtonHandler::OnPurchaseSuccess));
  }
  if (HasOnPurchasedFailed) {
    IAPManager::SubscribeToPurchaseFail(itemID, PurchaseCallback(this, &IAPButtonHandler::OnPurchaseFail));
  }
  if (eng::TextLabel* label = PriceLabel.get()) {
    // Before the store is ready this is "...", and for an unknown product "-"; both are written
    // like a price.
    const std::string price = IAPManager::GetPriceOfProductID(itemID);
    if (price.empty()) return;
    label->text = LocalizationKey.empty()
                      ? price
                      : ReplaceAll(LocalizationManager::getLocalization(LocalizationKey), "{value}", price);
  }
}

void IAPButtonHandler::OnDestroy() {
  if (HasOnPurchasedSuccess) {
    IAPManager::UnsubscribeToPurchaseSuccess(itemID, PurchaseCallback(this, &IAPButtonHandler::OnPurchaseSuccess));
  }
  if (HasOnPurchasedFailed) {
    IAPManager::UnsubscribeToPurchaseFail(itemID, PurchaseCallback(this, &IAPButtonHandler::OnPurchaseFail));
  }
}

void IAPButtonHandler::OnPurchaseItem() {
  // Without an item BuyItem would report no outcome, leaving the button waiting.
  if (itemID == IAPManager::ItemID::None) return;
  if (mIsPurchasing) {
    eng::Log::Info("[IAPButtonHandler] A purchase of this item is already running; the press is ignored");
    return;
  }
  // Set before BuyItem, which can report a failure before it returns.
  mIsPurchasing = true;
  if (eng::GameObject* parent = LoadingScreenParent.get()) {
    eng::Ref<IAPButtonHandler> self(this);
    LoadingScreen::CreateNewLoadingScreen(
        parent,
        [self] {
          if (IAPButtonHandler* button = self.get()) button->PurchaseTimedOut();
        },
        true, kPurchaseTimeout);
  }
  IAPManager::BuyItem(itemID);
}

// Ends the wait only: the manager is not told, so a late success still reaches OnPurchaseSuccess.
void IAPButtonHandler::PurchaseTimedOut() {
  eng::Log::Error("Store timed out");
  mIsPurchasing = false;
  LoadingScreen::StopLoadingScreen();
  // any_cast needs the exact type, so the text goes out as a std::string, as in
  // DelayAndTriggerFail.
  OnPurchasedFailed.InvokeWithArgument(std::string(kTimedOutError));
}

// Can also run without a press, when the manager completes a purchase saved earlier.
void IAPButtonHandler::OnPurchaseSuccess(const std::any& result) {
  eng::Json written = eng::Json::object();
  if (const auto* values = std::any_cast<std::map<std::string, std::string>>(&result)) {
    for (const auto& [key, value] : *values) written[key] = value;
  }
  eng::Log::Info("[IAPButtonHandler] Recieved info: " + RedactCredentials(eng::json::Dump(written)));
  mIsPurchasing = false;
  LoadingScreen::StopLoadingScreen();
  OnPurchasedSuccess.Invoke();
}

// A cancelled purchase arrives as an empty text. The text is copied into the routine because
// `error` need not last through the delay.
void IAPButtonHandler::OnPurchaseFail(const std::any& error) {
  const auto* text = std::any_cast<std::string>(&error);
  StartRoutine(DelayAndTriggerFail(text != nullptr ? *text : std::string()));
}

eng::Routine IAPButtonHandler::DelayAndTriggerFail(std::string error) {
  co_await eng::WaitSeconds{kFailDelay};
  mIsPurchasing = false;
  LoadingScreen::StopLoadingScreen();
  OnPurchasedFailed.InvokeWithArgument(error);
}

void IAPTextSetter::Start() {
  if (eng::TextLabel* label = Label.get()) label->text = IAPManager::GetPriceOfProductID(itemID);
}
