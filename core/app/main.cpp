// Start-up of the game and the low-memory answer.
#include "core/app/main.h"

#include "core/text/localization_manager.h"

#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/base/log.h"

// Brings the game up when the scene's Main wakes and frees resources when memory runs low. Awake
// claims the single instance, and only the holder goes on to StartGame, which sets up the
// services, runs the two hooks and then hands control to the managers. A missing hook or manager
// is logged and its step skipped, so the remaining steps still run.
eng::Ref<Main> Main::Instance;

void Main::Awake() {
  eng::Log::Info("Launching Tovalin - v" + eng::DeviceInfo::AppVersion());
  // Only the winner of the claim goes on with the start-up.
  if (!SetAsInatnace()) return;
  StartGame();
}

bool Main::SetAsInatnace() {
  // A second call from the holder itself passes this test and returns true, so claiming twice does
  // no harm.
  if (Instance && Instance.get() != this) {
    eng::Destroy(&gameObject());
    return false;
  }
  Instance = this;
  return true;
}

void Main::StartGame() {
  eng::Log::Info(" Tovalin ");
  // Bound to this component so the subscription goes with the app's one Main.
  eng::Application::lowMemory().Add(this, eng::HandlerKey("Main.OnLowMemory"), [] { OnLowMemory(); });
  eng::Application::SetSleepTimeout(eng::SleepTimeout::NeverSleep);

  LocalizationManager::ApplyServiceSettings();
  LocalizationManager::ImportLocalization();

  // Calling an empty std::function throws std::bad_function_call, so each hook is tested before it
  // is run.
  if (SetupInAppPurchases) {
    SetupInAppPurchases();
  } else {
    eng::Log::Error("[Main] No in-app purchase manager is set on Main");
  }
  if (ListenForDeepLinks) {
    ListenForDeepLinks();
  } else {
    eng::Log::Error("[Main] No deep-link listener is set on Main");
  }

  if (StateManager* manager = StateManagerObj.get()) {
    manager->SetAsInatnace();
  } else {
    eng::Log::Error("[Main] No state manager is set on Main");
  }
  if (CameraBackgroundSetter* colours = CameraColorHandler.get()) {
    colours->SetAsInatnace();
  } else {
    eng::Log::Error("[Main] No camera colour setter is set on Main");
  }
  // Setup stays last because it leads to the first screen. A screen asks for its background colour
  // as it starts, and that request would be dropped if the colour setter above had not yet claimed
  // its instance.
  if (PlayerDataManager* store = PlayerManager.get()) {
    store->Setup();
  } else {
    eng::Log::Error("[Main] No player data manager is set on Main; no first screen will be asked for");
  }
}

void Main::OnLowMemory() {
  eng::Log::Warning("[Main-OnLowMemory] Recieved low memory warning, clearing up unused assets");
  ClearUnusedAssets();
  eng::Log::Warning("[Main-OnLowMemory] Completed removing unused assets");
}

void Main::ClearUnusedAssets() {
  eng::Log::Info("[Main-ClearUnusedAssets] Triggered Clear unused assets");
  eng::Assets::UnloadUnusedAssets();
  eng::GC::Collect();
}
