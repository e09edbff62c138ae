// A fresh game world for the app-core tests: its own saved settings, data
// folder and configuration, the player-data store at its defaults, and an
// HTTP client pumped by the test host's frames.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/data/player_data_manager.h"
#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/base/saved_settings.h"
#include "engine/scene/test_host.h"
#include "engine/net/web.h"
#include "support/temp_folder.h"
#include "support/wait.h"

namespace coretest {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::DataFolder::SetPath(folder.path());
    eng::SavedSettings::ResetForTests(folder.path());
    eng::ClientConfig::ResetForTests();
    PlayerDataManager::ResetForTests();
    host = std::make_unique<eng::TestHost>();
    eng::Web::Install(host->world());
  }
  void TearDown() override {
    eng::Web::Uninstall();
    host.reset();
    PlayerDataManager::ResetForTests();
  }

  // Points the API client at `baseUrl` (ending in "/v1/").
  static void UseBackend(const std::string& baseUrl) {
    ASSERT_TRUE(eng::ClientConfig::SetBackend(baseUrl));
  }

  // Frames run on the test clock, but transfers are real: each frame gives
  // the network a moment, until `done` or the wall-clock deadline.
  bool PumpUntil(const std::function<bool()>& done, test::WallSeconds limit = test::kIoDeadline) {
    return test::WaitFor(done, [this] { host->Step(); }, limit);
  }

  const eng::LogCapture& log() { return host->log(); }

  test::TempFolder folder;
  std::unique_ptr<eng::TestHost> host;
};

}  // namespace coretest
