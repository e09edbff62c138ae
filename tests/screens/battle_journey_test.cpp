// Battles as a player meets them, in the test host against the stand-in
// backend: from the main menu's battle button through the battle's rules page
// into the battle, the opponent's finger moving over the grid, a win, a loss
// and a tie, the cookies the server credits, and back to the menu each time,
// every step a click at a visible button or a touch on the grid.
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/core_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/base/number_format.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "gameplay/battle_scene.h"
#include "gameplay/check_point_3x3.h"
#include "gameplay/gameplay_links.h"
#include "screens/how_to_play.h"
#include "screens/main_menu_state.h"
#include "screens/menu_scenes.h"
#include "store/game_scene_store.h"
#include "support/loopback_client.h"
#include "support/backend_process.h"
#include "support/visible_click.h"

namespace {

using P = PlayerDataManager;

constexpr const char* kPlayer = "duelist";
constexpr int kWinCookies = 10;
constexpr int kTieCookies = 5;

enum class Ending { Win, Lose, Tie };

class BattleJourneyTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    GameplayLinks::Reset();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    LoadingScreen::RegisterTemplate();
    // The backend keeps the real clock; the client's starts there and then
    // runs as fast as the frames go.
    host->clock().SetWallClock(std::chrono::system_clock::now());
    backend = std::make_unique<test::BackendProcess>(std::vector<std::string>{
        "--port", "0", "--state", folder / "backend.json", "--phase", "pregame", "--log", folder / "backend.log"});
    ASSERT_GT(backend->port(), 0);
    UseBackend(backend->baseUrl());
    client = std::make_unique<httplib::Client>("127.0.0.1", backend->port());
    test::GenerousTimeouts(*client);
    Admin({{"show", {{"winning_cookies", kWinCookies}, {"tie_cookies", kTieCookies}, {"lose_cookies", 0}}}});
  }
  void TearDown() override {
    eng::Input::Reset();
    GameplayLinks::Reset();
    CoreTest::TearDown();
  }

  void Admin(const eng::Json& body) {
    auto res = client->Post("/admin/state", body.dump(), "application/json");
    ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
  }
  eng::Json Post(const std::string& path, const eng::Json& payload) {
    auto res = client->Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
    auto envelope = eng::json::TryParseObject(res ? res->body : "");
    EXPECT_TRUE(envelope && (*envelope)["error"] == "") << path << ": " << (res ? res->body : "");
    return eng::json::TryParseObject(envelope ? (*envelope)["result"].get<std::string>() : "")
        .value_or(eng::Json::object());
  }
  void SignIn() {
    const std::string token =
        Post("player/create", {{"username", kPlayer}, {"phone_number", "555"}, {"email", "duelist@x.io"}})["token"];
    ASSERT_FALSE(token.empty());
    Post("player/code", {{"token", token}, {"username", kPlayer}});
    auto code = client->Get(std::string("/admin/last-code?user=") + kPlayer);
    ASSERT_TRUE(code);
    const std::string digits = eng::json::TryParseObject(code->body).value_or(eng::Json::object()).value("code", "");
    const std::string auth = Post("player/verify", {{"token", token}, {"verification_code", digits}})["auth_token"];
    ASSERT_FALSE(auth.empty());
    P::SavePlayerToken(token);
    P::SetAuthToken(auth);
    P::SaveUsername(kPlayer);
  }
  eng::Json AdminState() {
    auto res = client->Get("/admin/state");
    return eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
  }
  int ServerCookies() {
    const eng::Json state = AdminState();
    for (const auto& [key, player] : state["players"].items()) {
      if (player.value("username", "") == kPlayer) return player.value("cookies", -1);
    }
    return -1;
  }
  int ServerPings(const std::string& session) {
    const eng::Json state = AdminState();
    auto battles = state.find("battles");
    if (battles == state.end() || !battles->contains(session)) return 0;
    return (*battles)[session].value("pings", 0);
  }

  // Frames on the test clock while the backend answers on real I/O, until
  // `done` holds or a generous wall-clock deadline passes.
  bool WaitFor(const std::function<bool()>& done, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int frame = 0; !done(); ++frame) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (everyFrame) everyFrame();
      host->Step();
      if (frame % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  template <typename T>
  T* Shown() {
    StateManager* manager = StateManager::Instance.get();
    if (!manager || manager->isSwitching()) return nullptr;
    return dynamic_cast<T*>(manager->currentState());
  }
  // The first button named `key` under `root` that a press would reach now
  // (a page's buttons share names; only the page on show can be hit).
  static const eng::GameObject* Clickable(const eng::GameObject& root, const std::string& key, std::string* why) {
    why->clear();
    for (const eng::Button* button : root.GetComponentsInChildren<eng::Button>(true)) {
      if (button->gameObject().name() != key) continue;
      const std::string reason = test::WhyNotClickable(&button->gameObject());
      if (reason.empty()) return &button->gameObject();
      *why += reason + "; ";
    }
    if (why->empty()) *why = "no button " + key;
    return nullptr;
  }
  // Waits until the screen `T` is up and settled (`ready`, when given) and
  // its button `key` can be pressed, then clicks it.
  template <typename T>
  void Click(const std::string& key, const std::function<bool(T&)>& ready = nullptr) {
    std::string why;
    ASSERT_TRUE(WaitFor([&] {
      T* screen = Shown<T>();
      return screen && (!ready || ready(*screen)) && Clickable(screen->gameObject(), key, &why);
    })) << key << ": " << why;
    ASSERT_TRUE(test::ClickVisible(*host, Clickable(Shown<T>()->gameObject(), key, &why)));
  }

  // From the menu through the rules page into a battle that has begun, the
  // finger held on the grid through the countdown.
  BattleState* EnterBattle() {
    Click<MainMenuState>("BattleMode");
    if (HasFatalFailure()) return nullptr;
    // The rules page ignores its button while it slides in.
    Click<HowToPlay>("Next", [](HowToPlay& rules) { return !rules.isAnimating(); });
    if (HasFatalFailure()) return nullptr;
    BattleState* battle = nullptr;
    const int countdownsBefore = log().Count("Showing TouchNowAnimation");
    EXPECT_TRUE(WaitFor([&] { return log().Count("Showing TouchNowAnimation") > countdownsBefore; }))
        << "joined, the countdown shows";
    battle = Shown<BattleState>();
    if (!battle) {
      ADD_FAILURE() << "the battle screen is not shown";
      return nullptr;
    }
    EXPECT_FALSE(battle->GetSessionID().empty());
    grid = test::ScreenCentreOf(*battle->NodeSpawner->PositionParent->parent());
    finger = grid;
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, grid);
    eng::Ref<BattleState> ref(battle);
    EXPECT_TRUE(WaitFor([&] { return !ref || (!ref->isCountingDown() && ref->IsGameplayActive()); }))
        << "play begins with the finger down";
    return ref.get();
  }

  // Plays as a player would: the finger slides to the checkpoint that is up,
  // since one left untouched costs the battle's only life.
  void ChaseCheckpoints(const eng::Ref<BattleState>& battle) {
    everyFrame = [this, battle] {
      if (!battle || !battle->IsGameplayActive()) return;
      for (const auto& item : battle->ItemHandler->Spawner->ActiveItems()) {
        auto* check = dynamic_cast<CheckPoint_3x3*>(item.get());
        if (!check || check->WasCollected() || !check->CheckPtHitBox) continue;
        const eng::Vec2 at = test::ScreenCentreOf(*check->CheckPtHitBox);
        if (!(at == finger)) {
          finger = at;
          eng::Input::InjectTouch(0, eng::TouchPhase::Moved, finger);
        }
        return;
      }
    };
  }

  std::unique_ptr<test::BackendProcess> backend;
  std::unique_ptr<httplib::Client> client;
  eng::Vec2 grid{};
  eng::Vec2 finger{};
  std::function<void()> everyFrame;
};

TEST_F(BattleJourneyTest, FromTheMenuWinLoseAndTieEachBackToTheMenu) {
  SignIn();
  RegisterMenuScenes();
  RegisterBattleScene(GameSceneStoreLinks());
  eng::SceneRegistry::Register("E2EMain", [](eng::Scene& scene) {
    Main* main = BuildMainScene(scene);
    main->SetupInAppPurchases = [] {};
    main->ListenForDeepLinks = [] {};
  });
  ASSERT_TRUE(host->world().LoadFirstScene("E2EMain"));
  ASSERT_TRUE(WaitFor([&] { return Shown<MainMenuState>() != nullptr; }));
  ASSERT_TRUE(WaitFor([] { return P::BattleModeEnabled; })) << "the demo show has battles on";

  int cookies = ServerCookies();
  ASSERT_EQ(cookies, 0);
  struct Step {
    Ending ending;
    GameOverType page;
    int won;
  };
  const Step steps[] = {
      {Ending::Win, GameOverType::Winner, kWinCookies},
      {Ending::Lose, GameOverType::Loser, 0},
      {Ending::Tie, GameOverType::Tie, kTieCookies},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.ending));
    BattleState* entered = EnterBattle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(entered, nullptr);
    eng::Ref<BattleState> battle(entered);
    ChaseCheckpoints(battle);
    const std::string session = battle->GetSessionID();
    // The simulated opponent stays in unless this battle is to be won.
    Admin({{"battles", {{session, {{"opponent_out_after", 1e6}}}}}});

    // The opponent's finger moves with the server's samples.
    const eng::Vec2 from = battle->P2FingerInput->GetPlayerPosition();
    ASSERT_TRUE(WaitFor([&] {
      return !battle || (ServerPings(session) >= 2 && !(battle->P2FingerInput->GetPlayerPosition() == from));
    }));
    ASSERT_TRUE(battle);
    EXPECT_TRUE(battle->P2FingerInput->FingerSprite->enabled());
    EXPECT_EQ(battle->PlayerTwoUsername->text.rfind('@', 0), 0u) << battle->PlayerTwoUsername->text;

    switch (step.ending) {
      case Ending::Win:
        Admin({{"battles", {{session, {{"opponent_out_after", 0}}}}}});
        break;
      case Ending::Lose:
        everyFrame = nullptr;
        eng::Input::InjectTouch(0, eng::TouchPhase::Ended, finger);
        break;
      case Ending::Tie:
        // The server agrees 300 s have gone by; the client's own timer runs
        // them on the test clock.
        Admin({{"battles", {{session, {{"seconds_in", 400}}}}}});
        break;
    }
    ASSERT_TRUE(WaitFor([&] { return !battle || battle->GameOverManager->pageIndex() >= 0; }, 90));
    ASSERT_TRUE(battle);
    everyFrame = nullptr;
    EXPECT_EQ(battle->GameOverManager->gameOverType(), step.page);
    EXPECT_EQ(battle->isTie(), step.ending == Ending::Tie);
    // Sponsor pick-ups on the way (battles offer them after 110 s) add their
    // bonus, credited by the server one pick-up at a time.
    cookies += step.won + battle->bonusCookies();
    EXPECT_EQ(ServerCookies(), cookies) << "the server credited the battle";
    EXPECT_EQ(AdminState()["battles"][session].value("bonus_pickups", -1) * 5, battle->bonusCookies());
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, finger);
    host->Step();

    // The page's button leads back to the menu, which shows the new count.
    Click<BattleState>("ContinueBtn");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return Shown<MainMenuState>() != nullptr; }));
    const std::string expected = eng::FormatN0(cookies);
    ASSERT_TRUE(WaitFor([&] { return Shown<MainMenuState>() && Shown<MainMenuState>()->CookeLabel->text == expected; }))
        << Shown<MainMenuState>()->CookeLabel->text << " instead of " << expected;
  }
  std::ifstream in(folder / "backend.log");
  int results = 0;
  for (std::string line; std::getline(in, line);) results += line.find("[Request] POST battle/result ") != std::string::npos;
  EXPECT_EQ(results, 3) << "one result request per battle";
}

}  // namespace
