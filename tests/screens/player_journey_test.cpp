// The player's road through the real app, pressed the way a player presses:
// the scenes registered as the game registers them, every tap at a control
// the player can see, through the input layer, against the stand-in backend.
// One whole journey from sign-up to the stats, and a table of every screen,
// mode and ending with the screen a player must be able to reach from there.
#include <httplib.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/loading_screen.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "engine/ui/input.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/platform/purchase_service.h"
#include "engine/base/screen.h"
#include "engine/ui/ui_system.h"
#include "gameplay/game_state.h"
#include "gameplay/gameplay_links.h"
#include "login_fixture.h"
#include "screens/how_to_play.h"
#include "screens/screen_scenes.h"
#include "screens/stats_state.h"
#include "store/game_scene_store.h"
#include "store/iap_manager.h"
#include "support/loopback_client.h"
#include "support/ui_driver.h"

namespace {

using P = PlayerDataManager;

// The grid's centre on the 1080 x 1920 screen, where the player holds a finger.
constexpr eng::Vec2 kGridCentre{540, 920};
constexpr int kGameFinger = 0;

class PlayerJourneyTest : public screentest::LoginScreensTest {
 protected:
  void SetUp() override {
    LoginScreensTest::SetUp();
    // The backend schedules by the real clock; the client's clock starts there
    // too and then runs as fast as the frames go.
    host->clock().SetWallClock(std::chrono::system_clock::now());
    eng::MainThreadQueue::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    // The store's dialog answers yes at once.
    eng::PurchaseService::SetPurchasePolicy([](const std::string&) { return std::nullopt; });
    IAPManager::ResetForTests();
    GameplayLinks::Reset();
    eng::Screen::SetSize(1080, 1920);
    eng::UiSystem::Install(host->world());
    driver = std::make_unique<test::UiDriver>(*host);
    // The scenes as the game registers them.
    RegisterAppScenes();
    eng::SceneRegistry::Register("JourneyMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      AddInAppPurchases(*main);
      main->ListenForDeepLinks = [] { LoginDeepLinkHandler::ListenForDeepLinks(); };
    });
  }
  void TearDown() override {
    eng::Input::Reset();
    IAPManager::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    eng::MainThreadQueue::ResetForTests();
    GameplayLinks::Reset();
    LoginScreensTest::TearDown();
  }

  // The app's first scene; the start routing then opens the first screen.
  ::testing::AssertionResult StartApp() {
    if (!host->world().LoadFirstScene("JourneyMain")) return ::testing::AssertionFailure() << "no first scene";
    return ui().WaitUntil([] { return StateManager::Instance && StateManager::Instance->completedSwitches() >= 1; },
                        "the start routing's first screen");
  }

  std::unique_ptr<httplib::Client> Client() {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", backend->port());
    test::GenerousTimeouts(*client);
    return client;
  }

  std::string LastCode(const std::string& user) {
    auto res = Client()->Get("/admin/last-code?user=" + user);
    if (!res || res->status != 200) return "";
    return eng::json::TryParseObject(res->body).value_or(eng::Json::object()).value("code", "");
  }

  eng::Json ServerPlayer(const std::string& user) {
    auto res = Client()->Get("/admin/state");
    auto state = eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
    for (const auto& [key, player] : state["players"].items()) {
      if (player.value("username", "") == user) return player;
    }
    return eng::Json::object();
  }

  // Makes and verifies an account through the backend's own routes and keeps
  // the sign-in on the device, as a player signed in before would have it.
  void SignInBeforehand(const std::string& user) {
    auto post = [&](const std::string& path, const eng::Json& payload) {
      auto res = Client()->Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
      auto envelope = eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
      return eng::json::TryParseObject(envelope.value("result", "")).value_or(eng::Json::object());
    };
    const std::string token =
        post("player/create", {{"username", user}, {"phone_number", "555"}, {"email", user + "@x.io"}})
            .value("token", "");
    ASSERT_FALSE(token.empty());
    post("player/code", {{"token", token}, {"username", user}});
    const std::string auth =
        post("player/verify", {{"token", token}, {"verification_code", LastCode(user)}}).value("auth_token", "");
    ASSERT_FALSE(auth.empty());
    P::SavePlayerToken(token);
    P::SetAuthToken(auth);
  }

  int BackendRequests(const std::string& path) {
    std::ifstream in(folder / "backend.log");
    int count = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.find("[Request] POST " + path + " ") != std::string::npos) ++count;
    }
    return count;
  }

  template <typename T>
  static eng::Ref<T> Shown() {
    if (!StateManager::Instance) return {};
    return eng::Ref<T>(dynamic_cast<T*>(StateManager::Instance->currentState()));
  }

  // The game screen's and the backend client's log lines, for a failure.
  std::string GameLog() {
    std::string out;
    for (const auto& line : log().lines()) {
      if (line.text.find("[GameState]") != std::string::npos || line.text.find("[KeskAPI") != std::string::npos ||
          line.text.find("Load the state: ") != std::string::npos) {
        out += line.text.substr(0, 300) + "\n";
      }
    }
    return out;
  }

  static void FingerDown() { eng::Input::InjectTouch(kGameFinger, eng::TouchPhase::Began, kGridCentre); }
  static void FingerUp() { eng::Input::InjectTouch(kGameFinger, eng::TouchPhase::Ended, kGridCentre); }

  // Holds a finger on the grid through the place-your-finger countdown until
  // play runs.
  ::testing::AssertionResult HoldUntilPlay(const eng::Ref<GameState>& game) {
    FingerDown();
    return ui().WaitUntil(
        [&] { return !game || (!game->isCountingDown() && game->IsGameplayActive()); }, "play under a held finger");
  }

  // The game-over page for `type` is up (the game screen held by a weak handle).
  ::testing::AssertionResult WaitForGameOverPage(const eng::Ref<GameState>& game, GameOverType type) {
    auto up = ui().WaitUntil(
        [&] {
          return !game || (game->GameOverManager && game->GameOverManager->pageIndex() >= 0 &&
                           game->GameOverManager->gameOverType() == type);
        },
        "the game-over page");
    if (!up) return up << "\n" << GameLog();
    if (!game) {
      return ::testing::AssertionFailure() << "the game screen went away before its game-over page\n" << GameLog();
    }
    return ::testing::AssertionSuccess();
  }

  test::UiDriver& ui() { return *driver; }
  std::unique_ptr<test::UiDriver> driver;
};

// --- The whole journey ---------------------------------------------------

TEST_F(PlayerJourneyTest, JourneyFromSignUpThroughTheShowToTheStats) {
  StartBackend("pregame");
  ASSERT_TRUE(StartApp());

  // Sign up on the login screen, with the code the backend sent.
  ASSERT_TRUE(ui().WaitForScreen("LoginScreen"));
  ASSERT_TRUE(ui().Type("UserName", "dana"));
  ASSERT_TRUE(ui().Type("PhoneNumber", "5550199"));
  ASSERT_TRUE(ui().Type("Email", "dana@mail.example"));
  ASSERT_TRUE(ui().Click("CreateBtn"));
  ASSERT_TRUE(ui().WaitUntil([&] { return !LastCode("dana").empty(); }, "the verification code"));
  ASSERT_TRUE(ui().Type("Code", LastCode("dana")));
  ASSERT_TRUE(ui().Click("SubmitBtn"));

  // A new player reads the rules in tutorial mode: no exit button, page by
  // page, and past the last page a way on to the menu.
  ASSERT_TRUE(ui().WaitForScreen("HowToPlay"));
  eng::Ref<HowToPlay> rules = Shown<HowToPlay>();
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->mode(), HowToPlayMode::Tutorial);
  EXPECT_EQ(ui().FindControl("Close"), nullptr) << "the exit button is hidden in the tutorial";
  for (size_t page = 0; page < 4; ++page) {
    EXPECT_EQ(ui().FindControl("AfterLastPage"), nullptr) << "shown only after the last page";
    ASSERT_TRUE(ui().Click("Next")) << "page " << page;
  }
  ASSERT_TRUE(ui().WaitUntil([&] { return rules && !rules->isAnimating(); }, "the last page leaving"));
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->currentIndex(), 4) << "no page shown";
  EXPECT_EQ(ui().FindControl("Next"), nullptr);
  ASSERT_TRUE(ui().Click("AfterLastPage"));
  ASSERT_TRUE(ui().WaitForScreen("MainMenu"));

  // Show day: the player has no lives left from earlier shows, and the
  // backend opens its lobby with the start a minute away.
  Admin({{"players", {{"dana", {{"lives", 0}}}}}});
  Admin({{"phase", "lobby"}, {"show_in", 60}});
  ASSERT_TRUE(ui().Click("ContinueToEvent"));
  ASSERT_TRUE(ui().WaitForScreen("Lobby"));

  // One life for money from the lobby's store, under the loading overlay.
  ASSERT_TRUE(ui().Click("StoreBtn"));
  ASSERT_TRUE(ui().WaitUntil([&] { return ui().FindControl("IAPBtn0") != nullptr; }, "the one-life button"));
  ASSERT_TRUE(ui().Click("IAPBtn0"));
  EXPECT_TRUE(LoadingScreen::sActiveLoadingScreen) << "the overlay covers the wait";
  EXPECT_EQ(ui().FindControl("CloseBtn"), nullptr) << "nothing under the overlay takes a tap; "
                                                 << ui().DescribePressable();
  ASSERT_TRUE(ui().WaitUntil([&] { return P::GetNumOfLives() == 1 && !LoadingScreen::sActiveLoadingScreen; },
                           "the bought life and the overlay gone"));
  EXPECT_EQ(ServerPlayer("dana").value("lives", -99), 1);
  ASSERT_TRUE(ui().Click("CloseBtn"));

  // The lobby opens the game at the start; the player's finger is on the grid.
  ASSERT_TRUE(ui().WaitForScreen("GamePlay", 120));
  Admin({{"phase", "live"}});
  eng::Ref<GameState> game = Shown<GameState>();
  ASSERT_TRUE(game);
  ASSERT_TRUE(HoldUntilPlay(game));
  ASSERT_TRUE(game) << "the game screen went away";

  // A lift costs the heart; the next lift, after the grace time, the last one.
  FingerUp();
  ASSERT_TRUE(ui().WaitUntil([&] { return ServerPlayer("dana").value("lives", -99) == 0; }, "a life lost"));
  ui().RunFor(LifeHandler::InvincibilityCoolDownDuration + 0.5);
  FingerDown();
  ui().RunFor(0.1);
  FingerUp();
  ASSERT_TRUE(WaitForGameOverPage(game, GameOverType::BuyIn));

  // Buy back in through the panel's button, and play on with the finger down.
  ASSERT_TRUE(ui().Click("BuyBackBtn"));
  ASSERT_TRUE(ui().WaitUntil([&] { return !game || game->isCountingDown(); }, "the countdown after the buy-back"));
  ASSERT_TRUE(game) << "the game screen went away";
  EXPECT_EQ(ServerPlayer("dana").value("buyins_used", 0), 1);
  ASSERT_TRUE(HoldUntilPlay(game));
  ui().RunFor(1);

  // The last heart goes: out, no second buy-back this show, the stats.
  FingerUp();
  ASSERT_TRUE(ui().WaitForScreen("Stats"));
  EXPECT_TRUE(ServerPlayer("dana").value("eliminated", false));
  EXPECT_EQ(BackendRequests("event/eliminated"), 1);

  // The stats screen's way on: while the show runs it says so and stays...
  eng::Ref<StatsState> stats = Shown<StatsState>();
  ASSERT_TRUE(stats);
  ASSERT_TRUE(ui().Click("CheckShow"));
  ASSERT_TRUE(ui().WaitUntil([&] { return !stats || !stats->isCheckingShowStatus(); }, "the show status"));
  ASSERT_TRUE(stats) << "left the stats screen while the show runs";
  EXPECT_EQ(stats->ShowStatusNotice->text, LocalizationManager::getLocalization("scene_stats_show_live"));
  EXPECT_EQ(ui().ShownScreen(), "Stats");
  // ...and once the next show is announced it leads back to the menu.
  Admin({{"phase", "pregame"}, {"show_in", 3600}});
  ASSERT_TRUE(ui().Click("CheckShow"));
  ASSERT_TRUE(ui().WaitForScreen("MainMenu"));
}

// --- The way-on table ----------------------------------------------------

enum class Ending { None, OutOfLives, ContestWinner };

struct WayOn {
  const char* name;
  const char* phase;  // the backend's phase when the app starts
  int showIn;         // seconds to the show's start
  bool signedIn;
  int lives;  // the account's lives; -99 keeps a new account's
  StateID screen;
  std::function<StateConfigPtr()> config;
  Ending ending;
  const char* phaseThen;  // the backend's phase once the screen (and ending) is up, or nullptr
  std::vector<const char*> presses;
  const char* reaches;
};

void PrintTo(const WayOn& row, std::ostream* out) { *out << row.name; }

StateConfigPtr Rules(HowToPlayMode mode, StateID back) {
  auto config = std::make_shared<HowToPlayConfig>();
  config->Mode = mode;
  config->ReturnState = back;
  config->LobbyType = LobbyType::MainEvent;
  return config;
}

const std::vector<const char*> kAllPagesThenOn = {"Next", "Next", "Next", "Next", "AfterLastPage"};

const WayOn kWayOn[] = {
    {"RulesTutorialToTheMenu", "pregame", 3600, true, -99, StateID::HowToPlay,
     [] { return Rules(HowToPlayMode::Tutorial, StateID::MainMenu); }, Ending::None, nullptr, kAllPagesThenOn,
     "MainMenu"},
    {"RulesTutorialToTheLobby", "lobby", 3600, true, -99, StateID::HowToPlay,
     [] { return Rules(HowToPlayMode::Tutorial, StateID::Lobby); }, Ending::None, nullptr, kAllPagesThenOn, "Lobby"},
    {"RulesInFullClosed", "pregame", 3600, true, -99, StateID::HowToPlay, [] { return StateConfigPtr(); },
     Ending::None, nullptr, {"Close"}, "MainMenu"},
    {"RulesInFullReadToTheEnd", "pregame", 3600, true, -99, StateID::HowToPlay, [] { return StateConfigPtr(); },
     Ending::None, nullptr, kAllPagesThenOn, "MainMenu"},
    {"MenuBeforeTheShowToTheRules", "pregame", 3600, true, -99, StateID::MainMenu, [] { return StateConfigPtr(); },
     Ending::None, nullptr, {"HowToPlay"}, "HowToPlay"},
    {"MenuInTheLobbyPhaseToTheLobby", "lobby", 3600, true, -99, StateID::MainMenu, [] { return StateConfigPtr(); },
     Ending::None, nullptr, {"ContinueToEvent"}, "Lobby"},
    {"LobbyToTheGameAtTheStart", "lobby", 20, true, -99, StateID::Lobby, [] { return StateConfigPtr(); },
     Ending::None, nullptr, {"StoreBtn", "CloseBtn"}, "GamePlay"},
    {"GameOutOfLivesToTheStats", "live", 3600, true, 0, StateID::GamePlay, [] { return StateConfigPtr(); },
     Ending::OutOfLives, nullptr, {"AdmitDefeatBtn"}, "Stats"},
    {"GameWonToTheStats", "live", -30, true, -99, StateID::GamePlay, [] { return StateConfigPtr(); },
     Ending::ContestWinner, "gameover", {"ResultsBtn"}, "Stats"},
    {"StatsWhileLiveToTheNextLobby", "live", -30, true, -99, StateID::Stats, [] { return StateConfigPtr(); },
     Ending::None, "lobby", {"CheckShow"}, "Lobby"},
    {"StatsAfterTheShowToTheMenu", "gameover", -900, true, -99, StateID::Stats, [] { return StateConfigPtr(); },
     Ending::None, "pregame", {"CheckShow"}, "MainMenu"},
    {"StatsSignedOutToTheLogin", "live", -30, false, -99, StateID::Stats, [] { return StateConfigPtr(); },
     Ending::None, "pregame", {"CheckShow"}, "LoginScreen"},
};

class WayOnJourneyTest : public PlayerJourneyTest, public ::testing::WithParamInterface<WayOn> {
 protected:
  // Drives the game screen to the row's ending with a held finger.
  void Reach(Ending ending) {
    if (ending == Ending::None) return;
    eng::Ref<GameState> game = Shown<GameState>();
    ASSERT_TRUE(game);
    ASSERT_TRUE(HoldUntilPlay(game));
    if (ending == Ending::OutOfLives) {
      FingerUp();
      ASSERT_TRUE(WaitForGameOverPage(game, GameOverType::BuyIn));
    } else {
      // Once the show has taken the player in, it ends with them still in.
      ASSERT_TRUE(ui().WaitUntil([&] { return BackendRequests("event/ping") > 0; }, "the first show ping"));
      Admin({{"phase", "gameover"}});
      ASSERT_TRUE(WaitForGameOverPage(game, GameOverType::ContestWinner));
    }
  }
};

TEST_P(WayOnJourneyTest, EveryScreenLeavesAVisibleWayOn) {
  const WayOn& row = GetParam();
  StartBackend(row.phase, row.showIn);
  // Pings soon and often, so a won show tells the player within seconds.
  Admin({{"show", {{"init_delay", 1}, {"event_ping_rate", 1}}}});
  if (row.signedIn) {
    SignInBeforehand("wayfarer");
    if (row.lives != -99) Admin({{"players", {{"wayfarer", {{"lives", row.lives}}}}}});
  }
  ASSERT_TRUE(StartApp());
  const std::string screen = StateIDName(row.screen);
  if (ui().ShownScreen() != screen || row.config()) StateManager::LoadState(row.screen, row.config());
  ASSERT_TRUE(ui().WaitForScreen(screen));
  Reach(row.ending);
  if (HasFatalFailure()) return;
  if (row.phaseThen != nullptr) Admin({{"phase", row.phaseThen}});

  for (const char* press : row.presses) {
    ASSERT_NE(ui().ShownScreen(), row.reaches) << "reached before the press " << press;
    // The rules screen ignores every button while a page moves, so a player
    // waits for it to come to rest.
    ASSERT_TRUE(ui().WaitUntil(
        [] {
          eng::Ref<HowToPlay> rules = Shown<HowToPlay>();
          return !rules || !rules->isAnimating();
        },
        "the rules page at rest"));
    ASSERT_TRUE(ui().Click(press));
  }
  EXPECT_TRUE(ui().WaitForScreen(row.reaches)) << "from " << screen << " by " << row.presses.size() << " presses";
}

INSTANTIATE_TEST_SUITE_P(Screens, WayOnJourneyTest, ::testing::ValuesIn(kWayOn),
                         [](const ::testing::TestParamInfo<WayOn>& info) { return std::string(info.param.name); });

}  // namespace
