// The store's bindings for the game screen and the start-up.
#include "store/game_scene_store.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/ref.h"
#include "store/game_over_store_links.h"
#include "store/iap_manager.h"
#include "store/pop_up_ad.h"
#include "store/pop_up_ad_template.h"

// Packs the store's entry points as callbacks: GameSceneStoreLinks returns those for the video ad
// and the game-over panel, and AddInAppPurchases puts the purchase manager on Main's object and
// leaves its Setup for Main to run.
GameSceneLinks GameSceneStoreLinks() {
  RegisterPopUpAdTemplate();
  GameSceneLinks links;
  links.OpenPopUpAd = [](eng::GameObject* parent, const std::string& videoUrl, std::function<void()> onClosed,
                         bool canExit, float exitDelay, const std::string& promoUrl) {
    PopUpAd::CreateNewPopUpAd(parent, videoUrl, std::move(onClosed), canExit, exitDelay, promoUrl);
  };
  links.BindGameOverPanel = [](GameOverHandler* panel, const GameOverPanelParts& parts,
                               eng::GameObject* loadingScreenParent) {
    BindGameOverStore(panel, parts, loadingScreenParent);
  };
  return links;
}

void AddInAppPurchases(Main& main) {
  eng::Ref<IAPManager> purchases = main.gameObject().AddComponent<IAPManager>();
  // The callback outlives this function, so it keeps a Ref and does nothing once the manager is
  // gone. Setup itself destroys a manager that finds another already in place.
  main.SetupInAppPurchases = [purchases] {
    if (IAPManager* manager = purchases.get()) manager->Setup();
  };
}
