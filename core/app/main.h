// The game's entry component: starts everything in a fixed order when the
// first scene comes up, answers the low-memory warning, and hosts the
// routines of the static services (backend requests, downloads).
#pragma once

#include <functional>

#include "core/app/camera_background_setter.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

// One instance. Main thread only.
//
// Purchases and deep links live in libraries built on top of core, so Main
// reaches them through two hooks that the app's composition root (main.cpp)
// fills when it builds the first scene: SetupInAppPurchases runs
// IAPManager.Setup on the scene's purchase manager, ListenForDeepLinks runs
// LoginDeepLinkHandler.ListenForDeepLinks. An empty hook is logged as an
// error and skipped.
class Main : public eng::Component {
 public:
  static eng::Ref<Main> Instance;

  // Scene fields; all are required.
  std::function<void()> SetupInAppPurchases;
  std::function<void()> ListenForDeepLinks;
  eng::Ref<StateManager> StateManagerObj;
  eng::Ref<CameraBackgroundSetter> CameraColorHandler;
  eng::Ref<PlayerDataManager> PlayerManager;

  // Claims Instance; returns false, destroying this whole object, when
  // another Main holds it.
  bool SetAsInatnace();
  // The start-up steps, in their fixed order, ending with the start routing.
  void StartGame();

  static void OnLowMemory();
  // Frees resources nothing references any more (not waited for).
  static void ClearUnusedAssets();

 protected:
  void Awake() override;
};
