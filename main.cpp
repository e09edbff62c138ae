// The game's executable and composition root: parses the command line, builds
// the first scene with the start-up component and its managers, and hands the
// purchase and deep-link parts (which live in libraries above core) to Main.
#include <string>
#include <vector>

#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "engine/app.h"
#include "engine/client_config.h"
#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "screens/login_deep_link_handler.h"
#include "screens/menu_scenes.h"
#include "screens/screen_scenes.h"
#include "store/iap_manager.h"
#include "store/pop_up_ad_template.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = eng::ParseAppOptions(args, &error);
  if (!options) {
    eng::Log::Error("tovalin: " + error);
    return 2;
  }
  if (!options->dataDir.empty()) eng::DataFolder::SetPath(options->dataDir);
  if (!eng::ClientConfig::ApplyCommandLine(argc, argv)) return 2;
  RegisterPopUpAdTemplate();
  RegisterMenuScenes();
  RegisterLoginScenes();
  eng::SceneRegistry::Register("Main", [](eng::Scene& scene) {
    Main* main = BuildMainScene(scene);
    eng::Ref<IAPManager> purchases = main->gameObject().AddComponent<IAPManager>();
    main->SetupInAppPurchases = [purchases] {
      if (IAPManager* manager = purchases.get()) manager->Setup();
    };
    main->ListenForDeepLinks = [] { LoginDeepLinkHandler::ListenForDeepLinks(); };
  });
  return eng::RunApp(*options, "Main");
}
