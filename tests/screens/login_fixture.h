// A world for the screen tests: the app-core fixture with the packaged texts
// loaded, the screens' scenes registered, the wall clock on the test clock,
// and helpers to run the stand-in backend and read its verification codes.
#pragma once

#include <httplib.h>

#include "support/loopback_client.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/text/localization_manager.h"
#include "engine/base/date_time.h"
#include "engine/platform/deep_links.h"
#include "screens/login_deep_link_handler.h"
#include "screens/screen_scenes.h"
#include "support/backend_process.h"

namespace screentest {

class LoginScreensTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::DateTime::SetWallClock([this] { return host->clock().WallClock(); });
    LocalizationManager::ResetForTests();
    ASSERT_TRUE(LocalizationManager::LoadDefaultTerms());
    LoginDeepLinkHandler::ResetForTests();
    eng::DeepLinks::ResetForTests();
    RegisterLoginScenes();
  }
  void TearDown() override {
    LoginDeepLinkHandler::ResetForTests();
    eng::DeepLinks::ResetForTests();
    eng::DateTime::SetWallClock(nullptr);
    backend.reset();
    CoreTest::TearDown();
  }

  // A backend in `phase` (pregame, lobby, live, gameover, or "" for the
  // schedule with the show `showIn` seconds ahead), used by the client.
  void StartBackend(const std::string& phase, int showIn = 3600) {
    std::vector<std::string> args{"--port", "0", "--state", folder / ("state-" + phase + ".json"), "--log",
                                  folder / "backend.log", "--show-in", std::to_string(showIn)};
    if (!phase.empty()) {
      args.push_back("--phase");
      args.push_back(phase);
    }
    backend = std::make_unique<test::BackendProcess>(args);
    ASSERT_GT(backend->port(), 0);
    UseBackend(backend->baseUrl());
  }

  // An admin change of the backend's state (see tools/backend/main.cpp).
  void Admin(const eng::Json& change) {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto res = client.Post("/admin/state", change.dump(), "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }

  // The last code the backend sent to `user`, read from its log as a player
  // would read the message.
  std::string CodeFromBackendLog(const std::string& user) {
    std::ifstream in(folder / "backend.log");
    std::string line, code;
    const std::string prefix = "verification code for " + user + ": ";
    while (std::getline(in, line)) {
      const size_t at = line.find(prefix);
      if (at != std::string::npos) code = line.substr(at + prefix.size(), 6);
    }
    return code;
  }

  std::unique_ptr<test::BackendProcess> backend;
};

}  // namespace screentest
