// A game world for the screen tests: the app-core fixture plus a camera, the
// colour setter and a state manager, with probe screens standing in for the
// screens a test leaves to.
#pragma once

#include <string>

#include "core/app/camera_background_setter.h"
#include "core/app/loading_screen.h"
#include "core/app/state_manager.h"
#include "core/core_fixture.h"
#include "core/probe_screen.h"
#include "core/text/localization_manager.h"
#include "engine/scene/camera.h"
#include "screens/screen_scenes.h"

namespace screenstest {

using coretest::ProbeScreen;

class ScreensTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ProbeScreen::starts.clear();
    for (const char* name : {"MainMenu", "BattleMode", "Lobby", "Stats", "LoginScreen", "Store", "GamePlay"}) {
      coretest::RegisterProbeScene(name);
    }
    camera = host->CreateObject("camera")->AddComponent<eng::Camera>();
    colours = host->CreateObject("colours")->AddComponent<CameraBackgroundSetter>();
    colours->TargetCamera = camera;
    colours->SetAsInatnace();
    manager = host->CreateObject("manager")->AddComponent<StateManager>();
    manager->MainCamera = camera;
    manager->SetAsInatnace();
  }

  // The screen the state manager shows once no switch runs, or "".
  std::string Shown() {
    State* s = manager->currentState();
    return s && !manager->isSwitching() ? s->StateName : std::string();
  }
  bool Shows(const std::string& name) {
    return PumpUntil([&] { return Shown() == name; });
  }
  // The configuration the last probe screen was started with.
  StateConfigPtr LastConfig() const { return ProbeScreen::starts.empty() ? nullptr : ProbeScreen::starts.back().config; }

  eng::Camera* camera = nullptr;
  CameraBackgroundSetter* colours = nullptr;
  StateManager* manager = nullptr;
};

// The same, with the app's real scenes (in place of the probes), the loading
// overlay's template and the packaged terms.
class AppScenesTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    LoadingScreen::RegisterTemplate();
    LocalizationManager::ResetForTests();
    ASSERT_TRUE(LocalizationManager::LoadDefaultTerms());
    RegisterAppScenes();
  }
  void TearDown() override {
    LocalizationManager::ResetForTests();
    ScreensTest::TearDown();
  }
};

}  // namespace screenstest
