// A new player's whole way to the show, run in the test host against the
// stand-in backend: the app starts on the login screen, the account is made
// and confirmed with the code the backend sent, the menu or the rules come
// up, and once the show is near the lobby runs its chat down to the start
// and asks for the game.
#include <httplib.h>

#include "support/loopback_client.h"

#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "engine/scene/game_object.h"
#include "login_fixture.h"
#include "screens/lobby_state.h"
#include "screens/login_state.h"
#include "screens/main_menu_state.h"
#include "screens/menu_scenes.h"

namespace {

using P = PlayerDataManager;

class SignUpToShowTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    // The backend schedules by the real clock; the client's clock starts there
    // too and then runs as fast as the frames go.
    host->clock().SetWallClock(std::chrono::system_clock::now());
    RegisterMenuScenes();
    eng::SceneRegistry::Register("TestMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      main->SetupInAppPurchases = [] {};
      main->ListenForDeepLinks = [] { LoginDeepLinkHandler::ListenForDeepLinks(); };
    });
  }

  template <typename T>
  T* Current() {
    if (!StateManager::Instance) return nullptr;
    return dynamic_cast<T*>(StateManager::Instance->currentState());
  }

  // The code the backend sent to `user`, through its admin route.
  std::string LastCode(const std::string& user) {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto res = client.Get("/admin/last-code?user=" + user);
    if (!res || res->status != 200) return "";
    auto body = eng::json::TryParseObject(res->body);
    return body ? body->value("code", "") : "";
  }

  double SecondsToTheStart() {
    auto start = eng::DateTime::ParseIso8601(P::sShowStartTime, eng::ZonelessMeans::Utc);
    return start ? start->SecondsSince(eng::DateTime::UtcNow()) : 1e9;
  }

  // The screen named by the first "Load the state: " line from `from` on.
  std::string AskedFor(int from) {
    const int at = log().IndexOf("Load the state: ", from);
    if (at < 0) return "";
    return log().lines()[static_cast<size_t>(at)].text.substr(std::string("Load the state: ").size());
  }
};

TEST_F(SignUpToShowTest, NewPlayerSignsUpWaitsInTheLobbyAndEntersTheShow) {
  StartBackend("pregame");

  // The app comes up on the login screen.
  ASSERT_TRUE(host->world().LoadFirstScene("TestMain"));
  ASSERT_TRUE(PumpUntil([&] { return Current<LoginState>() != nullptr; }));
  // Screens are held by handles: one replaced under the test fails it, not crashes it.
  const eng::Ref<LoginState> login = Current<LoginState>();
  EXPECT_EQ(login->pageIndex(), LoginState::LoginPage::Login);

  // Create the account; the backend sends a code, the player types it in.
  login->Login_UserName->SetText("dana");
  login->Login_PhoneNumber->SetText("555 0199");
  login->Login_Email->SetText("dana@mail.example");
  login->AttemptLoginAccount();
  ASSERT_TRUE(PumpUntil([&] { return !login || login->pageIndex() == LoginState::LoginPage::Verification; }));
  ASSERT_TRUE(login) << "the login screen was replaced";
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("OnRequestVerificationCode: "); }));
  const std::string code = LastCode("dana");
  ASSERT_EQ(code.size(), 6u);
  ASSERT_TRUE(login) << "the login screen was replaced";
  login->Verification_Code->SetText(code);
  int from = static_cast<int>(log().lines().size());
  login->AttemptSubmitVerificationCode();
  ASSERT_TRUE(PumpUntil([&] { return !AskedFor(from).empty(); }));
  const std::string next = AskedFor(from);
  EXPECT_TRUE(next == "HowToPlay" || next == "MainMenu") << next;
  EXPECT_EQ(next, "HowToPlay") << "a first sign-in shows the rules";
  EXPECT_FALSE(P::GetAuthToken().empty());
  EXPECT_EQ(P::GetUserName(false), "dana");

  // Show day: the backend enters its lobby phase with the start 40 s away.
  Admin({{"phase", "lobby"}, {"show_in", 40}});
  // The player goes on to the menu and taps play; the menu sees the lobby.
  if (Current<MainMenuState>() == nullptr) StateManager::LoadState(StateID::MainMenu, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Current<MainMenuState>() != nullptr; }));
  from = static_cast<int>(log().lines().size());
  Current<MainMenuState>()->ContinueToEvent();
  ASSERT_TRUE(PumpUntil([&] { return Current<LobbyState>() != nullptr; }));
  EXPECT_EQ(AskedFor(from), "Lobby");
  const eng::Ref<LobbyState> lobby = Current<LobbyState>();
  EXPECT_EQ(P::GetShowState(), ShowState::Lobby);
  EXPECT_GT(SecondsToTheStart(), 20);
  EXPECT_LE(SecondsToTheStart(), 40);

  // The hosts chat while the start draws near, the last line right before it.
  ASSERT_TRUE(PumpUntil([&] { return lobby && lobby->chatMessages().size() >= 2; }));
  ASSERT_TRUE(lobby) << "the lobby was replaced";
  EXPECT_EQ(lobby->chatMessages()[0]->gameObject().name(), "msg_0");
  const std::string firstLine = lobby->chatMessages()[0]->VisableMessage->text;
  EXPECT_FALSE(firstLine.empty());
  EXPECT_EQ(log().Count("Load the state: GamePlay"), 0);

  // Not a moment early...
  ASSERT_TRUE(PumpUntil([&] { return SecondsToTheStart() <= 0.5 || log().Contains("Load the state: GamePlay"); }));
  ASSERT_TRUE(lobby) << "the lobby was replaced";
  EXPECT_EQ(log().Count("Load the state: GamePlay"), 0) << "asked for the game before the start";
  const std::string lastLine = LocalizationManager::getLocalization("lobbyDialogue_23");
  bool lastShown = false;
  for (const auto& bubble : lobby->chatMessages()) lastShown = lastShown || bubble->VisableMessage->text == lastLine;
  EXPECT_TRUE(lastShown) << "the chat ran to its last line";

  // ...and the game is asked for once the start comes.
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("Load the state: GamePlay"); }));
  EXPECT_LE(SecondsToTheStart(), 0);
  EXPECT_GT(SecondsToTheStart(), -1);
  host->RunFor(2);
  EXPECT_EQ(log().Count("Load the state: GamePlay"), 1) << "asked once";
}

}  // namespace
