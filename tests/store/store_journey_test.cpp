// The store screen as a player reaches it, against the stand-in backend: the
// app starts on the menu, the store button opens the store, a life bought for
// cookies (refused first, then granted), lives bought for money through the
// desktop purchase sheet, and the close back to the menu; then the lobby's
// store panel leads to the store and its close back to the lobby. Every
// press is a tap at a control the player can see.
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/platform/purchase_service.h"
#include "engine/platform/purchase_sheet.h"
#include "engine/scene/scene.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "screens/lobby_state.h"
#include "screens/login_fixture.h"
#include "screens/main_menu_state.h"
#include "screens/menu_scenes.h"
#include "store/game_scene_store.h"
#include "store/iap_manager.h"
#include "store/store_scene.h"
#include "store/store_state.h"
#include "support/loopback_client.h"
#include "support/visible_click.h"
#include "support/wait.h"

namespace {

using P = PlayerDataManager;
constexpr const char* kPlayer = "shopper";

class StoreJourneyTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    eng::MainThreadQueue::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    IAPManager::ResetForTests();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    eng::PurchaseSheet::Install(eng::PurchaseSheet::Mode::Ask, true);
    RegisterMenuScenes();
    RegisterStoreScene();
    eng::SceneRegistry::Register("StoreMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      AddInAppPurchases(*main);
      main->ListenForDeepLinks = [] {};
    });
    host->clock().SetWallClock(std::chrono::system_clock::now());
  }
  void TearDown() override {
    eng::PurchaseSheet::Uninstall();
    eng::Input::Reset();
    IAPManager::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    eng::MainThreadQueue::ResetForTests();
    LoginScreensTest::TearDown();
  }

  // Frames until `done` holds, or the wall-clock deadline for waits on the backend.
  bool Until(const std::function<bool()>& done) {
    return test::WaitFor(done, [this] { host->Step(); });
  }

  eng::Json Post(const std::string& path, const eng::Json& payload) {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto res = client.Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
    EXPECT_TRUE(res) << path;
    auto envelope = eng::json::TryParseObject(res ? res->body : "");
    EXPECT_TRUE(envelope && (*envelope)["error"] == "") << path << ": " << (res ? res->body : "");
    return eng::json::TryParseObject(envelope ? (*envelope)["result"].get<std::string>() : "")
        .value_or(eng::Json::object());
  }
  // An account made and verified through the backend's own routes, kept on
  // the device as the login screen keeps it.
  void SignIn() {
    const std::string token =
        Post("player/create", {{"username", kPlayer}, {"phone_number", "555"}, {"email", "shop@x.io"}})["token"];
    ASSERT_FALSE(token.empty());
    Post("player/code", {{"token", token}, {"username", kPlayer}});
    const std::string code = CodeFromBackendLog(kPlayer);
    ASSERT_EQ(code.size(), 6u);
    const std::string auth = Post("player/verify", {{"token", token}, {"verification_code", code}})["auth_token"];
    ASSERT_FALSE(auth.empty());
    P::SavePlayerToken(token);
    P::SetAuthToken(auth);
  }
  void SetPlayer(const eng::Json& fields) { Admin({{"players", {{kPlayer, fields}}}}); }
  eng::Json Player() {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto res = client.Get("/admin/state");
    auto state = eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
    for (const auto& [key, player] : state["players"].items()) {
      if (player.value("username", "") == kPlayer) return player;
    }
    return eng::Json::object();
  }
  int BackendRequests(const std::string& path) {
    std::ifstream in(folder / "backend.log");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find("[Request] POST " + path + " ") != std::string::npos;
    return n;
  }

  template <typename T>
  T* Current() {
    if (!StateManager::Instance || StateManager::Instance->isSwitching()) return nullptr;
    return dynamic_cast<T*>(StateManager::Instance->currentState());
  }
  // The store on screen, at rest, with its blocker gone.
  StoreState* StoreAtRest() {
    StoreState* store = Current<StoreState>();
    return store && !store->isAnimating() && !store->BlockerImage->activeSelf() ? store : nullptr;
  }
  eng::GameObject* Control(eng::GameObject& root, const std::string& path) {
    eng::GameObject* o = root.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  std::string ResultLine(StoreState* store) {
    return store->StoreFailedLabel->gameObject().activeSelf() ? store->StoreFailedLabel->text : "";
  }
};

TEST_F(StoreJourneyTest, FromTheMenuBuyForCookiesAndMoneyThenFromTheLobbyAndBack) {
  StartBackend("pregame");
  SignIn();
  SetPlayer({{"lives", 1}, {"cookies", 300}});
  ASSERT_TRUE(host->world().LoadFirstScene("StoreMain"));

  // The menu, with its store button on once the server's switch is known.
  ASSERT_TRUE(Until([&] {
    MainMenuState* menu = Current<MainMenuState>();
    return menu && !menu->isChangingPage() && menu->StoreModeBtn->interactable();
  })) << "the menu with a working store button";
  MainMenuState* menu = Current<MainMenuState>();
  ASSERT_TRUE(IAPManager::IsInitialized());
  ASSERT_TRUE(test::ClickVisible(*host, &menu->StoreModeBtn->gameObject()));
  ASSERT_TRUE(Until([&] { return StoreAtRest() && StoreAtRest()->LivesCount->text == "1"; }));
  StoreState* store = StoreAtRest();
  EXPECT_EQ(store->returnState(), StateID::MainMenu);
  EXPECT_EQ(store->PtsCount->text, "300");
  eng::GameObject& screen = store->gameObject();
  eng::Button* cookieButton = store->IAPItemBtns[StoreState::kCookieButton].get();
  ASSERT_TRUE(cookieButton->interactable());

  // The server has spent the cookies elsewhere: the purchase is refused and nothing changes.
  SetPlayer({{"cookies", 0}});
  ASSERT_TRUE(test::ClickVisible(*host, &cookieButton->gameObject()));
  ASSERT_TRUE(Until([&] { return !ResultLine(store).empty(); }));
  EXPECT_EQ(ResultLine(store), "Not enough cookies");
  EXPECT_EQ(Player().value("lives", -99), 1);
  EXPECT_EQ(store->LivesCount->text, "1");
  ASSERT_TRUE(Until([&] { return LoadingScreen::sActiveLoadingScreen.get() == nullptr; })) << "the overlay closes";

  // With cookies again it goes through: one life more, the price less.
  SetPlayer({{"cookies", 1300}});
  ASSERT_TRUE(test::ClickVisible(*host, &cookieButton->gameObject()));
  ASSERT_TRUE(Until([&] { return store->LivesCount->text == "2"; }));
  EXPECT_EQ(store->PtsCount->text, "1,000");
  EXPECT_EQ(Player().value("lives", -99), 2);
  EXPECT_EQ(Player().value("cookies", -99), 1000);
  EXPECT_EQ(BackendRequests("purchase/cookie"), 2);
  ASSERT_TRUE(Until([&] { return LoadingScreen::sActiveLoadingScreen.get() == nullptr; }));

  // On to the money page: with two lives only the one-life button is on.
  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "CookiePage/Next")));
  ASSERT_TRUE(Until([&] { return StoreAtRest() && store->currentPage() == 2; }));
  EXPECT_FALSE(store->IAPItemBtns[0]->interactable());
  EXPECT_FALSE(store->IAPItemBtns[1]->interactable());
  ASSERT_TRUE(store->IAPItemBtns[2]->interactable());
  EXPECT_FALSE(test::WhyNotClickable(Control(screen, "CookiePage/CookieBtn")).empty()) << "the cookie page has left";

  // The purchase sheet asks; the player buys; the server grants and the store says so.
  ASSERT_TRUE(test::ClickVisible(*host, &store->IAPItemBtns[2]->gameObject()));
  ASSERT_TRUE(Until([] { return eng::PurchaseSheet::isShowing(); }));
  eng::GameObject* sheet = host->world().FindObject("PurchaseSheet");
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(test::ClickVisible(*host, Control(*sheet, "Panel/Buy")));
  ASSERT_TRUE(Until([&] { return ResultLine(store) == "Success"; }));
  EXPECT_EQ(Player().value("lives", -99), 3);
  ASSERT_TRUE(Until([&] { return store->LivesCount->text == "3"; }));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(store->IAPItemBtns[static_cast<size_t>(i)]->interactable()) << i;
  EXPECT_TRUE(eng::PurchaseService::openTransactions().empty()) << "consumed once the server accepted it";
  EXPECT_EQ(BackendRequests("purchase/item"), 1);

  // Closed: back on the menu.
  ASSERT_TRUE(Until([&] { return LoadingScreen::sActiveLoadingScreen.get() == nullptr; }));
  ASSERT_TRUE(test::ClickVisible(*host, Control(screen, "Close")));
  ASSERT_TRUE(Until([&] { return Current<MainMenuState>() && !Current<MainMenuState>()->isChangingPage(); }));
  EXPECT_EQ(host->world().FindObject("Store"), nullptr);

  // Show day: the menu goes on to the lobby, whose store panel leads to the store.
  Admin({{"phase", "lobby"}});
  menu = Current<MainMenuState>();
  ASSERT_TRUE(test::ClickVisible(*host, Control(menu->gameObject(), "HomePage/ContinueToEvent")));
  ASSERT_TRUE(Until([&] { return Current<LobbyState>() != nullptr; }));
  LobbyState* lobby = Current<LobbyState>();
  ASSERT_TRUE(Until([&] { return lobby->UICanvasGroup->alpha >= 1; }));
  ASSERT_TRUE(test::ClickVisible(*host, Control(lobby->gameObject(), "StoreBtn")));
  ASSERT_TRUE(Until([&] { return lobby->StoreUI->activeSelf() && lobby->StoreScreenBtn->interactable(); }));
  ASSERT_TRUE(test::ClickVisible(*host, &lobby->StoreScreenBtn->gameObject()));
  ASSERT_TRUE(Until([&] { return StoreAtRest() != nullptr; }));
  store = StoreAtRest();
  EXPECT_EQ(store->returnState(), StateID::Lobby);
  EXPECT_EQ(store->LivesCount->text, "3");

  // Its close returns to the lobby.
  ASSERT_TRUE(test::ClickVisible(*host, Control(store->gameObject(), "Close")));
  ASSERT_TRUE(Until([&] { return Current<LobbyState>() != nullptr; }));
  EXPECT_EQ(Current<LobbyState>()->lobbyType(), LobbyType::MainEvent);
}

}  // namespace
