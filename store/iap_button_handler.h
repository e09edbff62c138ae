// A purchase button: shows its item's price, buys it under the loading
// overlay and turns the outcome into two scene events.
#pragma once

#include <any>
#include <string>

#include "core/ui/object_event.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/text_label.h"
#include "store/iap_manager.h"

// Main thread only. Subscribed to its item's outcomes from creation to
// destruction, so two buttons for one item both hear of one purchase.
class IAPButtonHandler : public eng::Component {
 public:
  // Seconds of the overlay before the purchase counts as timed out.
  static constexpr float kPurchaseTimeout = 15.0f;
  // A failure is shown no sooner than this after it arrives.
  static constexpr float kFailDelay = 0.5f;
  static constexpr const char* kTimedOutError = "Opps! Something went wrong. Please try again.";

  // Scene fields.
  eng::Ref<eng::TextLabel> PriceLabel;
  std::string LocalizationKey = "{value}";
  eng::Ref<eng::GameObject> LoadingScreenParent;
  IAPManager::ItemID itemID = IAPManager::ItemID::None;
  // Scene events; when a scene leaves one out, the button does not
  // subscribe to that outcome.
  bool HasOnPurchasedSuccess = true;
  eng::BoundEvent<> OnPurchasedSuccess;
  bool HasOnPurchasedFailed = true;
  ObjectEvent OnPurchasedFailed;

  // Ignored while this button's purchase runs (from the press until its
  // success, failure or time-out reaches the button): no double charge.
  void OnPurchaseItem();
  bool isPurchasing() const { return mIsPurchasing; }
  void PurchaseTimedOut();
  void OnPurchaseSuccess(const std::any& result);
  void OnPurchaseFail(const std::any& error);
  eng::Routine DelayAndTriggerFail(std::string error);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool mIsPurchasing = false;
};

// Writes one item's price into a label when its object starts.
class IAPTextSetter : public eng::Component {
 public:
  eng::Ref<eng::TextLabel> Label;
  IAPManager::ItemID itemID = IAPManager::ItemID::None;

 protected:
  void Start() override;
};
