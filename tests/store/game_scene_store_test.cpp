// A whole main-event game in the test host against the stand-in backend, with
// the game screen and the start-up bound to the store exactly as the app
// binds them: out of lives, the buy-in page, a revive bought through the
// panel's button, play on with the last heart, lose it, and out.
#include "store/game_scene_store.h"

#include <httplib.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/core_fixture.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/platform/purchase_service.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "gameplay/game_state.h"
#include "gameplay/gameplay_links.h"
#include "store/iap_button_handler.h"
#include "store/iap_manager.h"
#include "support/loopback_client.h"
#include "support/backend_process.h"

namespace {

using P = PlayerDataManager;

// The grid's centre on the 1080 x 1920 screen (the canvas is 1:1 there).
constexpr eng::Vec2 kGridCentre{540, 920};
constexpr const char* kPlayer = "reviver";

class GameSceneStoreTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    eng::MainThreadQueue::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    IAPManager::ResetForTests();
    GameplayLinks::Reset();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    LoadingScreen::RegisterTemplate();
    backend = std::make_unique<test::BackendProcess>(std::vector<std::string>{
        "--port", "0", "--state", folder / "backend.json", "--phase", "live", "--log", folder / "backend.log"});
    ASSERT_GT(backend->port(), 0);
    UseBackend(backend->baseUrl());
    client = std::make_unique<httplib::Client>("127.0.0.1", backend->port());
    test::GenerousTimeouts(*client);
  }
  void TearDown() override {
    eng::Input::Reset();
    IAPManager::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    eng::MainThreadQueue::ResetForTests();
    GameplayLinks::Reset();
    CoreTest::TearDown();
  }

  eng::Json Post(const std::string& path, const eng::Json& payload) {
    auto res = client->Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
    EXPECT_TRUE(res) << path;
    auto envelope = eng::json::TryParseObject(res ? res->body : "");
    EXPECT_TRUE(envelope && (*envelope)["error"] == "") << path << ": " << (res ? res->body : "");
    return eng::json::TryParseObject(envelope ? (*envelope)["result"].get<std::string>() : "")
        .value_or(eng::Json::object());
  }
  // Creates, codes and verifies an account through the backend's own routes,
  // and keeps the sign-in as the login screen does.
  void SignIn() {
    const std::string token =
        Post("player/create", {{"username", kPlayer}, {"phone_number", "555"}, {"email", "reviver@x.io"}})["token"];
    ASSERT_FALSE(token.empty());
    Post("player/code", {{"token", token}, {"username", kPlayer}});
    auto code = client->Get(std::string("/admin/last-code?user=") + kPlayer);
    ASSERT_TRUE(code);
    const std::string digits = eng::json::TryParseObject(code->body).value_or(eng::Json::object()).value("code", "");
    ASSERT_FALSE(digits.empty());
    const eng::Json verified = Post("player/verify", {{"token", token}, {"verification_code", digits}});
    const std::string auth = verified.value("auth_token", "");
    ASSERT_FALSE(auth.empty());
    P::SavePlayerToken(token);
    P::SetAuthToken(auth);
  }
  eng::Json Player() {
    auto res = client->Get("/admin/state");
    auto state = eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
    for (const auto& [key, player] : state["players"].items()) {
      if (player.value("username", "") == kPlayer) return player;
    }
    return eng::Json::object();
  }
  int ServerLives() { return Player().value("lives", -99); }
  std::vector<std::string> BackendRequests(const std::string& path) {
    std::ifstream in(folder / "backend.log");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
      if (line.find("[Request] POST " + path + " ") != std::string::npos) out.push_back(line);
    }
    return out;
  }
  // The paths of the backend's "event/..." requests in the order it took them.
  std::vector<std::string> BackendRequestsInOrder() {
    std::ifstream in(folder / "backend.log");
    std::vector<std::string> out;
    const std::string mark = "[Request] POST ";
    for (std::string line; std::getline(in, line);) {
      const auto at = line.find(mark);
      if (at == std::string::npos) continue;
      const std::string rest = line.substr(at + mark.size());
      const std::string path = rest.substr(0, rest.find(' '));
      if (path.rfind("event/", 0) == 0) out.push_back(path);
    }
    return out;
  }
  std::string ShownName() {
    State* state = StateManager::Instance ? StateManager::Instance->currentState() : nullptr;
    return state ? state->StateName : "nothing";
  }
  GameState* Shown() {
    return StateManager::Instance ? dynamic_cast<GameState*>(StateManager::Instance->currentState()) : nullptr;
  }

  static void Press() { eng::Input::InjectTouch(0, eng::TouchPhase::Began, kGridCentre); }
  static void Lift() { eng::Input::InjectTouch(0, eng::TouchPhase::Ended, kGridCentre); }
  // A tap at the middle of an object's rectangle on the screen, through the
  // camera that draws the game's canvas.
  void Tap(eng::GameObject* object, const eng::Canvas& canvas) {
    const eng::Camera* camera = canvas.worldCamera ? canvas.worldCamera.get() : eng::Camera::main();
    const auto corners = object->rectTransform().GetWorldCorners();
    const eng::Vec2 middle = eng::RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
    eng::Input::InjectTouch(1, eng::TouchPhase::Began, middle);
    host->Step();
    eng::Input::InjectTouch(1, eng::TouchPhase::Ended, middle);
    host->Step();
  }

  std::unique_ptr<test::BackendProcess> backend;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(GameSceneStoreTest, OutOfLivesBuyAReviveThroughThePanelPlayOnLoseTheLastHeartAndOut) {
  SignIn();
  // One life left on the account, which the signed-in start learns.
  auto set = client->Post("/admin/state", eng::Json{{"players", {{kPlayer, {{"lives", 1}}}}}}.dump(),
                          "application/json");
  ASSERT_TRUE(set && set->status == 200) << (set ? set->body : "no reply");
  eng::PurchaseService::SetPurchasePolicy([](const std::string&) { return std::nullopt; });

  // The app's first scene and game screen, bound to the store as the app binds them.
  RegisterGameScene(GameSceneStoreLinks());
  eng::SceneRegistry::Register("E2EMain", [](eng::Scene& scene) {
    Main* main = BuildMainScene(scene);
    AddInAppPurchases(*main);
    main->ListenForDeepLinks = [] {};
  });
  ASSERT_TRUE(host->world().LoadFirstScene("E2EMain"));
  ASSERT_TRUE(PumpUntil([] { return StateManager::Instance && StateManager::Instance->completedSwitches() >= 1; }));
  ASSERT_TRUE(IAPManager::IsInitialized());
  ASSERT_EQ(P::GetNumOfLives(), 1);

  // Into the game with the finger held through the countdown. The screen is
  // held by a handle: if the game screen is replaced under the test, each
  // wait fails with a message instead of touching a destroyed screen.
  Press();
  StateManager::LoadState(StateID::GamePlay, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Shown() && Shown()->isCountingDown(); }));
  const eng::Ref<GameState> game = Shown();
  const auto gone = [&] { return game ? std::string() : std::string("the game screen is gone (replaced by ") + ShownName() + ")"; };
  const auto panelIs = [&](auto test) { return [&, test] { return !game || (game->GameOverManager && test(*game->GameOverManager)); }; };
  ASSERT_TRUE(PumpUntil([&] { return !game || !game->isCountingDown(); }));
  ASSERT_TRUE(game) << gone();
  ASSERT_TRUE(game->IsGameplayActive());
  ASSERT_EQ(game->LifeManager->GetNumberOfLivesRemaining(), 1);

  // Lift: a heart gone, and the server knows.
  Lift();
  ASSERT_TRUE(PumpUntil([&] { return ServerLives() == 0; }));
  ASSERT_TRUE(game) << gone();
  EXPECT_EQ(game->LifeManager->GetNumberOfLivesRemaining(), 0);
  host->RunFor(LifeHandler::InvincibilityCoolDownDuration + 0.5);
  // Down and up again: the last heart.
  Press();
  host->Steps(2);
  Lift();
  ASSERT_TRUE(PumpUntil(panelIs([](GameOverHandler& panel) { return panel.IsActive(); })));
  ASSERT_TRUE(game) << gone();
  ASSERT_TRUE(PumpUntil(panelIs([](GameOverHandler& panel) { return panel.pageIndex() >= 0; })));
  ASSERT_TRUE(game) << gone() << "; the results must come after the death was counted";
  EXPECT_EQ(game->GameOverManager->gameOverType(), GameOverType::BuyIn);
  EXPECT_EQ(ServerLives(), -1);
  EXPECT_TRUE(BackendRequests("event/eliminated").empty());
  const std::vector<std::string> order = BackendRequestsInOrder();
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.back(), "event/results") << "the results are asked for after the last death";
  host->RunFor(1);
  ASSERT_TRUE(game) << gone();

  // The revive through the panel's own button, against the store double.
  const eng::Ref<IAPButtonHandler> buyBack = game->gameObject().GetComponentInChildren<IAPButtonHandler>();
  ASSERT_TRUE(buyBack);
  const int continuedBefore = log().Count("[GameState] ============= Continued new game =====================");
  Tap(&buyBack->gameObject(), *game->UICanvas);
  EXPECT_TRUE(game->GameOverManager->isBuyBackPending()) << "the tap reached the buy-back";
  ASSERT_TRUE(PumpUntil([&] {
    return !game || log().Count("[GameState] ============= Continued new game =====================") > continuedBefore;
  }));
  ASSERT_TRUE(game) << gone();
  EXPECT_EQ(ServerLives(), 0) << "the revive brought the account back to its last heart";
  EXPECT_EQ(Player().value("buyins_used", 0), 1);
  EXPECT_TRUE(eng::PurchaseService::openTransactions().empty()) << "consumed once the server accepted it";
  EXPECT_TRUE(IAPManager::PendingItemsForTests().empty());
  EXPECT_EQ(BackendRequests("purchase/item").size(), 1u);
  const int saved = log().IndexOf("Delaying confirmation of kesk2_revive_1 until kesk server confirms.");
  ASSERT_GE(saved, 0);
  EXPECT_GT(log().IndexOf("[KeskAPI-WebRequest] Post request PurchasedItem"), saved)
      << "the confirmation is saved before it is sent";

  // The countdown again, the finger down for its end: play on with the last heart.
  Press();
  ASSERT_TRUE(PumpUntil([&] { return !game || game->isCountingDown(); }));
  ASSERT_TRUE(PumpUntil([&] { return !game || !game->isCountingDown(); }));
  ASSERT_TRUE(game) << gone();
  ASSERT_TRUE(game->IsGameplayActive());
  EXPECT_FALSE(game->GameOverManager->IsActive());
  EXPECT_EQ(game->LifeManager->GetNumberOfLivesRemaining(), 0);
  host->RunFor(1);

  // Lose it: no second buy-in this show, so out, and the stats screen is asked for.
  const int statsBefore = log().Count("Load the state: Stats");
  Lift();
  ASSERT_TRUE(PumpUntil([&] { return !BackendRequests("event/eliminated").empty(); }));
  ASSERT_TRUE(PumpUntil([&] { return log().Count("Load the state: Stats") > statsBefore; }));
  EXPECT_EQ(BackendRequests("event/eliminated").size(), 1u);
  EXPECT_EQ(BackendRequests("event/died").size(), 3u);
  EXPECT_EQ(BackendRequests("event/results").size(), 2u);
  EXPECT_TRUE(Player().value("eliminated", false));
  EXPECT_EQ(BackendRequests("purchase/item").size(), 1u);
}

}  // namespace
