// What every test of a gameplay screen starts from: a private data folder
// and settings, a fresh player-data store and gameplay hooks, a world on the
// test clock with the UI system on a 1080 x 1920 screen, and the requests
// the screen sends caught for the test to answer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/data/player_data_manager.h"
#include "core/net/api_request.h"
#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/base/json.h"
#include "engine/base/saved_settings.h"
#include "engine/base/screen.h"
#include "engine/scene/test_host.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "gameplay/gameplay_links.h"
#include "support/temp_folder.h"

namespace gameplaytest {

struct SentRequest {
  ApiRequest request;
  eng::Json payload;
  std::optional<eng::Json> placeholder;
  std::function<void(const std::string&)> onReply;
};

class GameplayScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::DataFolder::SetPath(folder.path());
    eng::SavedSettings::ResetForTests(folder.path());
    eng::ClientConfig::ResetForTests();
    PlayerDataManager::ResetForTests();
    GameplayLinks::Reset();
    host = std::make_unique<eng::TestHost>();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    LoadingScreen::RegisterTemplate();
    sent.clear();
  }
  void TearDown() override {
    eng::Input::Reset();
    GameplayLinks::Reset();
    host.reset();
    PlayerDataManager::ResetForTests();
  }

  // Every request of kind `r` the screen sent, oldest first.
  std::vector<SentRequest*> Sent(ApiRequest r) {
    std::vector<SentRequest*> out;
    for (auto& s : sent) {
      if (s.request == r) out.push_back(&s);
    }
    return out;
  }
  SentRequest* Last(ApiRequest r) {
    auto all = Sent(r);
    return all.empty() ? nullptr : all.back();
  }

  test::TempFolder folder;
  std::unique_ptr<eng::TestHost> host;
  std::vector<SentRequest> sent;
};

}  // namespace gameplaytest
