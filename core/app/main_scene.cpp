// The first scene of the game.
#include "core/app/main_scene.h"

#include "core/app/camera_background_setter.h"
#include "core/app/loading_screen.h"
#include "core/app/main.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/device/android_native_popup_handler.h"
#include "core/device/share_image_maker.h"
#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"

// Puts together the objects that live through the whole run and joins them by reference. The
// templates are registered first, then one camera is shared by the state manager and the colour
// setter, and finally Main receives the three managers. Nothing is started here: Main's own
// start-up later calls into the managers through these references.
Main* BuildMainScene(eng::Scene& scene) {
  // CreateNewLoadingScreen instantiates the overlay by its path, so the path has to be registered
  // before a screen asks for it.
  LoadingScreen::RegisterTemplate();
  ShareImageMaker::RegisterTemplate();

  eng::GameObject* cameraObject = scene.CreateRoot("Main Camera");
  auto* camera = cameraObject->AddComponent<eng::Camera>();

  auto* stateManager = scene.CreateRoot("StateManager")->AddComponent<StateManager>();
  stateManager->MainCamera = camera;
  auto* colours = scene.CreateRoot("CameraBackgroundSetter")->AddComponent<CameraBackgroundSetter>();
  colours->TargetCamera = camera;
  auto* store = scene.CreateRoot("PlayerDataManager")->AddComponent<PlayerDataManager>();

  // Native dialogs answer through it whatever screen is shown.
  scene.CreateRoot("AndroidNativePopupHandler")->AddComponent<AndroidNativePopupHandler>();

  auto* main = scene.CreateRoot("Main")->AddComponent<Main>();
  // These can be set after AddComponent because Main's start-up waits for the build to end.
  main->StateManagerObj = stateManager;
  main->CameraColorHandler = colours;
  main->PlayerManager = store;
  return main;
}
