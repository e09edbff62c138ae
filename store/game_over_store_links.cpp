// The store's side of the game-over panel: the revive purchase button and the
// video ad opener.
#include "store/game_over_store_links.h"

#include <any>
#include <string>

#include "engine/scene/ref.h"
#include "store/pop_up_ad.h"

IAPButtonHandler* BindGameOverStore(GameOverHandler* handler, const GameOverPanelParts& parts,
                                    eng::GameObject* loadingScreenParent) {
  handler->OpenPopUpAd = [](eng::GameObject* parent, const std::string& videoUrl, std::function<void()> onClosed,
                            bool canExit, float exitDelay, const std::string& promoUrl) {
    PopUpAd::CreateNewPopUpAd(parent, videoUrl, std::move(onClosed), canExit, exitDelay, promoUrl);
  };
  if (parts.buyBackButton == nullptr) return nullptr;

  // The button subscribes to the revive's outcomes when it wakes, so its
  // fields go in while its object is held inactive.
  eng::GameObject* object = parts.buyBackButton;
  const bool wasActive = object->activeSelf();
  object->SetActive(false);
  auto* button = object->AddComponent<IAPButtonHandler>();
  button->itemID = IAPManager::ItemID::Comsumable_1_Revive;
  button->PriceLabel = parts.buyBackPrice;
  button->LocalizationKey.clear();  // the price alone
  button->LoadingScreenParent = loadingScreenParent;
  eng::Ref<GameOverHandler> panel(handler);
  button->OnPurchasedSuccess.AddPersistentListener(handler, [panel] {
    if (panel) panel->PlayerContinued();
  });
  button->OnPurchasedFailed.AddPersistentListener(handler, "PlayerContinueOnFailure", [panel](const std::any& reason) {
    if (panel) panel->PlayerContinueOnFailure(reason);
  });
  eng::Ref<IAPButtonHandler> purchase(button);
  handler->BuyBackBtn.OnPurchaseItem = [purchase] {
    if (purchase) purchase->OnPurchaseItem();
  };
  object->SetActive(wasActive);
  return button;
}
