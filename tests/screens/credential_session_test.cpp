// A whole session against the stand-in backend, and the client against a
// server that answers with hostile replies: no credential value of the
// session shows up in a log line, or in any stored file but the settings.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/data/pref_keys.h"
#include "core/net/kesk_api_handler.h"
#include "engine/ui/input_field.h"
#include "login_fixture.h"
#include "screens/login_state.h"
#include "screens/main_menu_state.h"
#include "screens/menu_scenes.h"
#include "support/loopback_server.h"

namespace {

using P = PlayerDataManager;
namespace fs = std::filesystem;

class CredentialSessionTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    host->clock().SetWallClock(std::chrono::system_clock::now());
    RegisterMenuScenes();
    eng::SceneRegistry::Register("TestMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      main->SetupInAppPurchases = [] {};
      main->ListenForDeepLinks = [] {};
    });
  }

  template <typename T>
  T* Current() {
    if (!StateManager::Instance) return nullptr;
    return dynamic_cast<T*>(StateManager::Instance->currentState());
  }

  // Sends a request the way the game's screens do and waits for its reply,
  // which is applied to the store like theirs.
  void Request(ApiRequest request, eng::Json payload, std::optional<eng::Json> sample = std::nullopt) {
    bool answered = false;
    KeskApiHandler::RequestData(request, std::move(payload), std::move(sample), [&](const std::string& reply) {
      P::SetPlayerStats(reply);
      answered = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return answered; })) << ApiRequestName(request);
  }

  // Every credential value must be absent from every log line and from
  // every file in the data folder except the saved settings themselves.
  void ExpectNowhere(const std::set<std::string>& secrets) {
    for (const std::string& secret : secrets) {
      if (secret.size() < 4) continue;  // shorter values are not masked (they would be everywhere)
      for (const auto& line : log().lines()) {
        EXPECT_EQ(line.text.find(secret), std::string::npos) << "in the log: " << line.text.substr(0, 300);
      }
      for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        // The settings keep the credentials; the backend's own files are not the game's.
        if (name == "settings.json" || name.rfind("state-", 0) == 0 || name == "backend.log") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find(secret), std::string::npos) << "in " << entry.path();
      }
    }
  }
};

TEST_F(CredentialSessionTest, AWholeSessionLogsNoCredential) {
  StartBackend("pregame");
  ASSERT_TRUE(host->world().LoadFirstScene("TestMain"));
  ASSERT_TRUE(PumpUntil([&] { return Current<LoginState>() != nullptr; }));
  LoginState* login = Current<LoginState>();

  // Create, code, verify, through the login screen.
  login->Login_UserName->SetText("vera");
  login->Login_PhoneNumber->SetText("555 0142");
  login->Login_Email->SetText("vera@mail.example");
  login->AttemptLoginAccount();
  ASSERT_TRUE(PumpUntil([&] { return login->pageIndex() == LoginState::LoginPage::Verification; }));
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("OnRequestVerificationCode: "); }));
  const std::string code = CodeFromBackendLog("vera");
  ASSERT_EQ(code.size(), 6u);
  login->Verification_Code->SetText(code);
  login->AttemptSubmitVerificationCode();
  ASSERT_TRUE(PumpUntil([&] { return !P::GetAuthToken().empty(); }));
  const std::string token = P::GetPlayerToken();
  const std::string auth = P::GetAuthToken();
  ASSERT_FALSE(token.empty());

  // Play, buy, and a promo code from the menu.
  Request(ApiRequest::MainEventPlayerDied, {{"event_sessionId", "s1"}, {"token", token}}, eng::Json{{"lives", 2}});
  Request(ApiRequest::PurchaseWithCookies, {{"token", token}}, eng::Json{{"lives", 4}});
  StateManager::LoadState(StateID::MainMenu, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Current<MainMenuState>() != nullptr; }));
  MainMenuState* menu = Current<MainMenuState>();
  menu->Promo_Code->SetText("NOSUCHCODE");
  const int promoReplies = log().Count("Got response back: ");
  menu->SubmitPromoCode();
  ASSERT_TRUE(PumpUntil([&] { return log().Count("Got response back: ") > promoReplies; }));

  // The server flushes the player's data, sign-in included, with the next reply.
  Admin({{"flush", {{"vera", {{"lives", 5}}}}}});
  Request(ApiRequest::GetPlayerInfo, {{"token", token}, {"verification_code", code}});
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("Recieved flush player data with tags: "); }));

  ExpectNowhere({token, auth, code});
  // The payloads sent are logged without the player's phone number and e-mail.
  ASSERT_GT(log().Count("Post request LoginPlayer from Api with json: "), 0);
  for (const auto& line : log().lines()) {
    if (line.text.find("Post request") == std::string::npos) continue;
    EXPECT_EQ(line.text.find("555 0142"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("vera@mail.example"), std::string::npos) << line.text;
  }
}

// What a hostile or broken server may answer; each reply is handed out
// both as a status reply and as a POST reply.
TEST_F(CredentialSessionTest, HostileRepliesNeitherCrashNorLeak) {
  const std::string secret = "ab12cd34ef";
  eng::SavedSettings::SetString(PrefKeys::PlayerToken, "saved-token-9f8e");
  eng::SavedSettings::SetString(PrefKeys::AuthToken, "saved-auth-7d6c");
  eng::SavedSettings::SetString(PrefKeys::CachedVerCode, "445566");
  const std::string letters(30000, 'a');
  const std::string mega(1 << 20, 'm');
  std::vector<std::string> replies = {
      "<html>upstream error \"token\": \"" + letters,
      R"({"state":0,"settings":{"battlemode":{"enabled":false,"sub_text":"\"token\": \")" + letters + "\"}}}",
      R"({"social":{"token":"ab12cd34ef"}})",
      R"({"item_list":{"token":"ab12cd34ef"}})",
      R"({"rotating_message":{"token":"ab12cd34ef"}})",
      R"({"settings":{"auth":{"token":"ab12cd34ef"},"event":{"token":"ab12cd34ef","init_delay":{"token":"ab12cd34ef"}},"adconfig":[{"token":"ab12cd34ef"}]}})",
      R"({"status":{"social":{"token":"ab12cd34ef"}}})",
      R"({"settings":{"battlemode":{"token":"ab12cd34ef"}}})",
      R"({"token":"ab12cd34ef)",
      R"({"error":"Bad request: {\"token\":\"ab12cd34ef\"}"})",
      R"(oops "token": "ab12cd34ef)",
      R"({"error":"","result":"{\"auth_token\":\"ab12cd34ef\",\"lives\":\"x\"}"})",
      R"({"battle_count":2147483647,"total_play_count":2147483647})",
      "{\"hub_message\":\"" + mega + "\",\"auth_token\":\"" + mega + "\",\"promo_code\":\"" + mega + "\"}",
      std::string(100000, '[') + std::string(100000, ']'),
      R"({"lives":3,"settings":{"battlemode":{"enabled":tr)",
      "",
  };
  size_t next = 0;
  std::mutex mutex;
  test::LoopbackServer server([&](httplib::Server& s) {
    auto answer = [&](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      res.set_content(replies[next % replies.size()], "application/json");
    };
    s.Get(R"(/v1/(.*))", answer);
    s.Post(R"(/v1/(.*))", answer);
  });
  ASSERT_TRUE(server.running());
  UseBackend(server.Url("/v1/"));
  ASSERT_TRUE(host->world().LoadFirstScene("TestMain"));
  ASSERT_TRUE(PumpUntil([&] { return StateManager::Instance && StateManager::Instance->currentState(); }));

  for (size_t i = 0; i < replies.size(); ++i) {
    SCOPED_TRACE("reply " + std::to_string(i) + ": " + replies[i].substr(0, 80));
    {
      std::lock_guard<std::mutex> lock(mutex);
      next = i;
    }
    Request(ApiRequest::GetShowInfo, nullptr);
    Request(ApiRequest::GetPlayerInfo, {{"token", P::GetPlayerToken()}});
    P::IncreaseGamePlayCount();
  }
  EXPECT_EQ(eng::SavedSettings::GetInt(PrefKeys::TotalPlayCount), INT_MAX);
  EXPECT_LE(P::GetAuthToken().size(), 4096u) << "a 1 MB sign-in was saved";
  ExpectNowhere({secret, "saved-token-9f8e", "saved-auth-7d6c", "445566", P::GetPlayerToken(), P::GetAuthToken()});
}

}  // namespace
