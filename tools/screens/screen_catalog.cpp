// The table of shots and the session that brings each one on screen.
#include "tools/screens/screen_catalog.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "core/text/localization_manager.h"
#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/base/date_time.h"
#include "engine/base/json.h"
#include "engine/base/saved_settings.h"
#include "engine/base/screen.h"
#include "engine/net/web.h"
#include "engine/platform/deep_links.h"
#include "engine/platform/purchase_service.h"
#include "engine/platform/purchase_sheet.h"
#include "engine/render/display.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/scene/scene.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "gameplay/game_over_handler.h"
#include "gameplay/game_state.h"
#include "gameplay/item_spawner.h"
#include "gameplay/lobby_type.h"
#include "gameplay/node_spawner.h"
#include "screens/lobby_state.h"
#include "screens/delete_account_state.h"
#include "screens/how_to_play_config.h"
#include "screens/login_deep_link_handler.h"
#include "screens/login_state.h"
#include "screens/main_menu_state.h"
#include "screens/screen_scenes.h"
#include "store/game_scene_store.h"
#include "store/iap_manager.h"
#include "store/store_state.h"
#include "support/backend_process.h"

namespace shots {
namespace {

using Clock = std::chrono::steady_clock;
// Real time, not game time, and allowed afresh to each wait that uses it: a shot that waits for
// start-up, then for its screen, then for its page can take about three minutes before it fails.
constexpr std::chrono::seconds kDeadline{60};
// Frames run once the page is reached, so fades and count-ups settle.
constexpr double kSettleSeconds = 3.0;
// The same name can serve each signed-in shot because Open gives every backend a state file in a
// new folder, so no earlier account is in the way.
constexpr const char* kPlayer = "reviewer";

// Tests `done` before the first step, so a condition that already holds costs no frame. `done`
// must be cheap and free of side effects, as it is asked between frames and once more at the
// deadline.
bool Until(eng::TestHost& host, const std::function<bool()>& done) {
  const auto end = Clock::now() + kDeadline;
  while (!done()) {
    if (Clock::now() >= end) return done();
    host.Step();
    // Replies come from a separate backend process in real time, however fast the test clock runs.
    // The pause gives them time to arrive and keeps the loop from spinning through frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Null when there is no manager, when a switch is under way, or when the current state is not a T.
// The pointer is only borrowed: callers that go on to run frames keep an eng::Ref instead.
template <typename T>
T* Current() {
  StateManager* manager = StateManager::Instance.get();
  if (manager == nullptr || manager->isSwitching()) return nullptr;
  return dynamic_cast<T*>(manager->currentState());
}

// Builds an arrange step that calls `act` once and then runs frames until `reached` holds. Both
// are captured by value because the step is stored in the static table and runs long after this
// call returns.
template <typename T>
std::function<bool(eng::TestHost&, std::string*)> Call(std::function<void(T&)> act, std::function<bool(T&)> reached) {
  return [act, reached](eng::TestHost& host, std::string* why) {
    T* screen = Current<T>();
    if (screen == nullptr) {
      *why = "the screen is not on show";
      return false;
    }
    // Frames run during the wait and may end the screen. The reference is tested before each use,
    // so a screen that has gone keeps the condition false and the step fails at the deadline.
    eng::Ref<T> held(screen);
    act(*screen);
    if (!Until(host, [&] { return held && reached(*held); })) {
      *why = "the page was not reached";
      return false;
    }
    return true;
  };
}

// Makes a new config object each time the returned function is called, so runs of one shot in
// other languages and sizes never share one.
template <typename T>
std::function<StateConfigPtr()> Boxed(T value) {
  return [value] { return std::make_shared<BoxedConfig<T>>(value); };
}

std::function<StateConfigPtr()> Rules(HowToPlayMode mode) {
  return [mode] {
    auto config = std::make_shared<HowToPlayConfig>();
    config->Mode = mode;
    return config;
  };
}

// Only the page index is waited for here. Any movement still going on is left to the settling run
// that Open makes after the arrange step.
auto LoginPage(LoginState::LoginPage page) {
  return Call<LoginState>([page](LoginState& s) { s.TogglePage(page); },
                          [page](LoginState& s) { return s.pageIndex() == page; });
}

// Runs the game screen until its pop-up video (the pre-game clip) has
// closed, in frames of a tenth of a second so the clip's length passes quickly.
bool AfterTheVideo(eng::TestHost& host, std::string* why) {
  // The deadline counts real time while each step advances a tenth of a second of game time, so a
  // 30-second clip takes 300 frames, however quickly those run.
  const auto end = Clock::now() + kDeadline;
  while (Clock::now() < end) {
    GameState* game = Current<GameState>();
    // The clip counts as closed when no object of this name is found from the game screen, which
    // is also the case if none was ever shown. A missing game screen keeps the loop waiting.
    if (game != nullptr && game->gameObject().Find("temp_PopUpAd") == nullptr) return true;
    host.Step(0.1);
  }
  *why = "the pre-game video did not end";
  return false;
}

// A battle under way: past the pre-game clip, joined, the player's finger
// put on the grid through the input layer and the countdown over, so the
// header, the running clock and both fingers show as in play.
bool BattlePlaying(eng::TestHost& host, std::string* why) {
  if (!AfterTheVideo(host, why)) return false;
  eng::Ref<GameState> battle(Current<GameState>());
  // A battle that has gone also ends this wait, at once rather than at the deadline. The tests
  // after it then tell that case, and missing grid objects, from a battle that was joined.
  if (!Until(host, [&] { return !battle || (!battle->GetSessionID().empty() && battle->isCountingDown()); }) ||
      !battle || !battle->NodeSpawner || !battle->NodeSpawner->PositionParent) {
    *why = "the battle was not joined";
    return false;
  }
  const eng::GameObject* grid = battle->NodeSpawner->PositionParent->parent();
  // Corners 0 and 2 lie diagonally opposite, so half their sum is the centre: (0, 0) and (400,
  // 600) give (200, 300). Taking the point from the laid-out grid lets the same step work at every
  // screen size.
  const auto corners = grid->rectTransform().GetWorldCorners();
  const eng::Canvas* canvas = grid->GetComponentInParent<eng::Canvas>();
  const eng::Camera* camera = nullptr;
  // The root canvas supplies the camera, since the grid may sit in a nested canvas. Without a
  // canvas the camera stays null and is passed on as null.
  if (canvas != nullptr) {
    if (eng::Canvas* top = const_cast<eng::Canvas*>(canvas)->rootCanvas()) camera = top->eventCamera();
  }
  const eng::Vec2 at = eng::RectTransformUtility::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
  // No item turns up in the shot: where one lands, and under which finger,
  // is chance, and the shot must look the same on every run. The items' own
  // look is drawn by the play-field test.
  ItemSpawner::SetRandomSpawnTime(1e6f, 1e6f);
  // No matching end of the touch is sent, so the finger is still down when the picture is taken.
  // Input::Reset in the session's teardown clears it.
  eng::Input::InjectTouch(0, eng::TouchPhase::Began, at);
  const auto end = Clock::now() + kDeadline;
  while (Clock::now() < end) {
    if (!battle) break;
    // Both conditions are needed: the shot wants play active and the countdown over. If the battle
    // disappears first, the loop breaks and reports the same failure as a timeout.
    if (battle->IsGameplayActive() && !battle->isCountingDown()) return true;
    host.Step(0.1);
  }
  *why = "play did not begin";
  return false;
}

// The game-over page of `type`, shown by the screen's own game-over handler
// as the game shows it when the player's run ends.
std::function<bool(eng::TestHost&, std::string*)> GameOver(GameOverType type, int points, int bonus) {
  // Works for the show and the battle alike, as both are reached through GameState. It needs the
  // game screen already open, which Open sees to before it calls any arrange step.
  return [type, points, bonus](eng::TestHost& host, std::string* why) {
    GameState* game = Current<GameState>();
    if (game == nullptr || !game->GameOverManager) {
      *why = "no game screen with a game-over panel is on show";
      return false;
    }
    // Waiting for the video runs frames that may destroy the screen, so the handler is held by
    // reference and tested again afterwards, and `game` is not touched past that point.
    eng::Ref<GameOverHandler> handler = game->GameOverManager;
    if (!AfterTheVideo(host, why)) return false;
    if (!handler) {
      *why = "the game-over panel is gone";
      return false;
    }
    handler->ShowGameOver(type, points, bonus);
    // A battle's ending may open with the game-over clip, which holds the
    // page back until it has closed: the shot waits for the page itself, in
    // tenths of a second so the clip's length passes quickly.
    const auto pageUp = [&] {
      // The handler is tested first because the other tests read through it, and this runs again
      // after every frame.
      if (!handler || handler->isPlayingAd() || !handler->GameOverUI || !handler->GameOverUI->activeInHierarchy()) {
        return false;
      }
      // The index is checked before it is used on the page list: with four pages 0 to 3 pass,
      // while -1 or 4 reads as not up yet.
      const int page = handler->pageIndex();
      return page >= 0 && page < static_cast<int>(handler->GameOverPages.size()) && handler->GameOverPages[page] &&
             handler->GameOverPages[page]->activeInHierarchy();
    };
    const auto end = Clock::now() + kDeadline;
    while (!pageUp() && Clock::now() < end) host.Step(0.1);
    // Asked again because the loop ends either on success or on the deadline. A page that came up
    // in the very last frame still counts.
    if (!pageUp()) {
      *why = handler && handler->isPlayingAd() ? "the game-over clip did not close" : "the game-over page did not come up";
      return false;
    }
    return true;
  };
}

}  // namespace

// Built once, on the first call, and kept for the life of the program, so the reference stays
// valid. The order of the entries is also their order on the contact sheet.
const std::vector<Shot>& AllShots() {
  static const std::vector<Shot> shots = [] {
    std::vector<Shot> all;
    // Names must be unique, since the picture and its scratch folder are named after them. They
    // are also what --only matches from the first letter: "Store" picks Store-cookies and
    // Store-money but not Lobby-store.
    auto add = [&](std::string name, StateID screen, std::string phase, bool signedIn,
                   std::function<StateConfigPtr()> config = {},
                   std::function<bool(eng::TestHost&, std::string*)> arrange = {}) {
      all.push_back(Shot{std::move(name), screen, std::move(phase), signedIn, std::move(config), std::move(arrange)});
    };
    add("LoginScreen-home", StateID::LoginScreen, "pregame", false);
    // The shot called "create" is the page whose enumerator is Login; the two names differ.
    add("LoginScreen-create", StateID::LoginScreen, "pregame", false, {}, LoginPage(LoginState::LoginPage::Login));
    add("LoginScreen-verification", StateID::LoginScreen, "pregame", false, {},
        LoginPage(LoginState::LoginPage::Verification));
    add("MainMenu-home", StateID::MainMenu, "pregame", true);
    add("MainMenu-promo", StateID::MainMenu, "pregame", true, {},
        Call<MainMenuState>([](MainMenuState& s) { s.TryAndFadeInPage(MenuPage::PromoAndShare); },
                            [](MainMenuState& s) {
                              // Waiting for the change to end as well keeps a half-faded page from
                              // counting as reached.
                              return s.currentPage() == MenuPage::PromoAndShare && !s.isChangingPage();
                            }));
    add("HowToPlay-default", StateID::HowToPlay, "pregame", true, Rules(HowToPlayMode::Default));
    add("HowToPlay-battle", StateID::HowToPlay, "pregame", true, Rules(HowToPlayMode::Battle));
    add("HowToPlay-tutorial", StateID::HowToPlay, "pregame", true, Rules(HowToPlayMode::Tutorial));
    add("Lobby-main-event", StateID::Lobby, "lobby", true, Boxed(LobbyType::MainEvent));
    add("Lobby-battle", StateID::Lobby, "lobby", true, Boxed(LobbyType::Battle));
    add("Lobby-store", StateID::Lobby, "lobby", true, Boxed(LobbyType::MainEvent),
        Call<LobbyState>([](LobbyState& s) { s.OpenStore(); },
                         [](LobbyState& s) { return s.StoreUI && s.StoreUI->activeInHierarchy(); }));
    // With no arrange step, Open returns after its two settling runs, six seconds of game time
    // after the screen came up.
    add("GamePlay-video", StateID::GamePlay, "live", true);
    add("GamePlay-countdown", StateID::GamePlay, "live", true, {}, AfterTheVideo);
    add("GamePlay-buy-in", StateID::GamePlay, "live", true, {}, GameOver(GameOverType::BuyIn, 1200, 0));
    add("GamePlay-contest-winner", StateID::GamePlay, "live", true, {},
        GameOver(GameOverType::ContestWinner, 25000, 500));
    add("BattleMode-playing", StateID::BattleMode, "pregame", true, {}, BattlePlaying);
    add("BattleMode-winner", StateID::BattleMode, "pregame", true, {}, GameOver(GameOverType::Winner, 340, 10));
    add("BattleMode-loser", StateID::BattleMode, "pregame", true, {}, GameOver(GameOverType::Loser, 120, 0));
    add("BattleMode-tie", StateID::BattleMode, "pregame", true, {}, GameOver(GameOverType::Tie, 200, 5));
    add("Store-cookies", StateID::Store, "pregame", true, Boxed(StateID::MainMenu));
    add("Store-money", StateID::Store, "pregame", true, Boxed(StateID::MainMenu),
        Call<StoreState>([](StoreState& s) { s.ContinueToNextPage(); },
                         [](StoreState& s) { return s.currentPage() == 2 && !s.isAnimating(); }));
    add("Settings", StateID::Settings, "pregame", true);
    add("DeleteAccount-warning", StateID::DeleteAccount, "pregame", true);
    add("DeleteAccount-confirmation", StateID::DeleteAccount, "pregame", true, {},
        Call<DeleteAccountState>([](DeleteAccountState& s) { s.ContinueToNextPage(); },
                                 [](DeleteAccountState& s) { return s.currentIndex() == 2 && !s.isAnimating(); }));
    // This pair differs only in the signed-in flag. For the second one Open skips SignIn, so
    // start-up finds no stored player.
    add("Stats-signed-in", StateID::Stats, "lobby", true);
    add("Stats-signed-out", StateID::Stats, "lobby", false);
    return all;
  }();
  return shots;
}

// The index is what LocalizationManager is given; the code only goes into the picture's name.
const std::vector<Language>& Languages() {
  static const std::vector<Language> languages{{0, "en"}, {1, "es"}};
  return languages;
}

struct ShotSession::Impl {
  std::string backendBin;
  std::string folder;
  std::unique_ptr<test::BackendProcess> backend;
  // Counts the calls to Open, so each one gets its own folder (run-0, run-1, ...) and finds no
  // saved files from the one before.
  int run = 0;
};

// Only stores the paths. There is no host until Open has made one, so host() must not be called
// before an Open that returned true.
ShotSession::ShotSession(std::string backendBin, std::string folder) : mImpl(std::make_unique<Impl>()) {
  mImpl->backendBin = std::move(backendBin);
  mImpl->folder = std::move(folder);
}

ShotSession::~ShotSession() {
  // The spawn times are static and outlive the session. BattlePlaying sets them to a million,
  // which would leave later games without items if they were not put back.
  ItemSpawner::SetRandomSpawnTime(ItemSpawner::kDefaultMinSpawnDuration, ItemSpawner::kDefaultMaxSpawnDuration);
  // Null when Open was never called or failed before making the world. Otherwise the parts are
  // uninstalled while their world still exists, the world goes next, and the backend it talked to
  // goes last, with mImpl.
  if (mHost) {
    eng::PurchaseSheet::Uninstall();
    eng::Input::Reset();
    eng::Web::Uninstall();
    eng::UiRenderer::Uninstall();
    eng::Display::Uninstall();
    mHost.reset();
  }
  // The clock function set in Open captures this session, so it must not stay installed once the
  // session is gone.
  eng::DateTime::SetWallClock(nullptr);
  PlayerDataManager::ResetForTests();
}

namespace {

// Returns nothing when no reply comes, when the reply is not an object with an empty "error", or
// when the result does not parse. The result is JSON text inside the JSON envelope, hence the
// second parse: {"error":"","result":"{\"token\":\"t\"}"} yields {"token":"t"}.
std::optional<eng::Json> Post(int port, const std::string& path, const eng::Json& payload) {
  httplib::Client client("127.0.0.1", port);
  auto res = client.Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
  if (!res) return std::nullopt;
  auto envelope = eng::json::TryParseObject(res->body);
  if (!envelope || (*envelope)["error"] != "") return std::nullopt;
  return eng::json::TryParseObject((*envelope)["result"].get<std::string>());
}

// An account made and verified through the backend's own routes, kept on the
// device the way the login screen keeps it.
bool SignIn(int port, std::string* why) {
  auto created = Post(port, "player/create", {{"username", kPlayer}, {"phone_number", "555"}, {"email", "r@x.io"}});
  if (!created || !created->contains("token")) {
    *why = "the backend made no account";
    return false;
  }
  const std::string token = (*created)["token"];
  // This reply is not looked at, because the code itself is fetched from the admin route just
  // below.
  Post(port, "player/code", {{"token", token}, {"username", kPlayer}});
  httplib::Client client("127.0.0.1", port);
  auto code = client.Get(std::string("/admin/last-code?user=") + kPlayer);
  if (!code || code->status != 200) {
    *why = "the backend sent no code";
    return false;
  }
  std::string digits = code->body;
  // The code may come as bare text or as an object: {"code":"1234"} gives 1234, and a body that is
  // not an object is used as it stands.
  if (auto parsed = eng::json::TryParseObject(digits)) digits = parsed->value("code", digits);
  auto verified = Post(port, "player/verify", {{"token", token}, {"verification_code", digits}});
  if (!verified || verified->value("auth_token", "").empty()) {
    *why = "the backend did not verify the account";
    return false;
  }
  // Stored only after verification succeeded, and after Open's resets, so that start-up finds a
  // complete sign-in.
  PlayerDataManager::SavePlayerToken(token);
  PlayerDataManager::SetAuthToken((*verified)["auth_token"]);
  return true;
}

}  // namespace

// May be called again on the same session: each call first takes down the previous run. After a
// failure, whatever was already set up stays until the next call or the destructor.
bool ShotSession::Open(const Shot& shot, const Language& language, int width, int height, std::string* why,
                       bool draw) {
  // Lets callers pass null for `why`; everything below writes through it without asking.
  std::string ignored;
  if (why == nullptr) why = &ignored;
  ItemSpawner::SetRandomSpawnTime(ItemSpawner::kDefaultMinSpawnDuration, ItemSpawner::kDefaultMaxSpawnDuration);
  if (mHost) {
    eng::PurchaseSheet::Uninstall();
    eng::Input::Reset();
    eng::Web::Uninstall();
    eng::UiRenderer::Uninstall();
    eng::Display::Uninstall();
    mHost.reset();
  }
  // Stopped only after the world that talks to it has been destroyed.
  mImpl->backend.reset();
  const std::string folder = mImpl->folder + "/run-" + std::to_string(mImpl->run++);
  std::filesystem::create_directories(folder);

  // The process-wide state is pointed at the new folder and reset here, after the old world is
  // gone and before sign-in and the new world put anything into it.
  eng::DataFolder::SetPath(folder);
  eng::SavedSettings::ResetForTests(folder);
  eng::ClientConfig::ResetForTests();
  PlayerDataManager::ResetForTests();
  eng::MainThreadQueue::ResetForTests();
  eng::PurchaseService::ResetForTests(folder);
  IAPManager::ResetForTests();
  LoginDeepLinkHandler::ResetForTests();
  eng::DeepLinks::ResetForTests();
  LocalizationManager::ResetForTests();
  // Texts are loaded before the language is chosen, and both before the first scene is built, so
  // labels start out in the shot's language.
  if (!LocalizationManager::LoadDefaultTerms()) {
    *why = "the packaged texts did not load";
    return false;
  }
  LocalizationManager::SetCurrentLanguage(language.index);

  // Port 0 lets the system pick a free port, so sessions do not collide. The real number is read
  // back through port(), and zero or less means the start failed.
  mImpl->backend = std::make_unique<test::BackendProcess>(std::vector<std::string>{
      "--port", "0", "--state", folder + "/backend.json", "--log", folder + "/backend.log", "--show-in", "3600",
      "--phase", shot.phase});
  if (mImpl->backend->port() <= 0) {
    *why = "the stand-in backend did not start";
    return false;
  }
  const std::string base = mImpl->backend->baseUrl();
  if (!eng::ClientConfig::SetBackend(base)) {
    *why = "the backend address was refused";
    return false;
  }
  // Done with plain blocking calls before the world exists, so no frames are needed and start-up
  // already meets a signed-in player.
  if (shot.signedIn && !SignIn(mImpl->backend->port(), why)) return false;

  mHost = std::make_unique<eng::TestHost>();
  // Starts at the real time and then moves with the frames. DateTime is tied to the same clock, so
  // dates in the game advance with its simulated seconds.
  mHost->clock().SetWallClock(std::chrono::system_clock::now());
  eng::DateTime::SetWallClock([this] { return mHost->clock().WallClock(); });
  // Set before the UI and the display are installed, so that they start at the shot's size.
  eng::Screen::SetSize(width, height);
  eng::Web::Install(mHost->world());
  eng::UiSystem::Install(mHost->world());
  if (draw) eng::Display::Install(mHost->world());
  eng::UiRenderer::Install(mHost->world());
  eng::PurchaseSheet::Install(eng::PurchaseSheet::Mode::Ask, true);

  RegisterAppScenes();
  eng::SceneRegistry::Register("ShotsMain", [](eng::Scene& scene) {
    Main* main = BuildMainScene(scene);
    AddInAppPurchases(*main);
    // An empty function takes the place of the listener, so this start-up listens for no links.
    main->ListenForDeepLinks = [] {};
  });
  if (!mHost->world().LoadFirstScene("ShotsMain")) {
    *why = "the first scene did not load";
    return false;
  }
  eng::TestHost& host = *mHost;
  // The count is needed besides the flag: before its first switch has begun, a manager is not
  // switching either, yet has nothing to show.
  if (!Until(host, [] { return StateManager::Instance && StateManager::Instance->completedSwitches() >= 1 &&
                               !StateManager::Instance->isSwitching(); })) {
    *why = "start-up showed no first screen";
    return false;
  }
  const auto onShow = [&] {
    State* s = StateManager::Instance ? StateManager::Instance->currentState() : nullptr;
    return s && !StateManager::Instance->isSwitching() && s->StateName == StateIDName(shot.screen);
  };
  // A screen the start-up routing opened by itself (the lobby in its phase)
  // is opened again when the shot asks for a configuration of its own.
  if (!onShow() || shot.config) {
    // The config is made here, on each call. A shot without one passes null.
    StateManager::LoadState(shot.screen, shot.config ? shot.config() : nullptr);
    if (!Until(host, onShow)) {
      State* s = StateManager::Instance ? StateManager::Instance->currentState() : nullptr;
      *why = "the screen did not come up (showing " + (s ? s->StateName : std::string("nothing")) + ")";
      return false;
    }
  }
  // Lets the opened screen finish its own fades before the arrange step acts on it. The second
  // run, after that step, does the same for the page it reached.
  host.RunFor(kSettleSeconds);
  if (shot.arrange && !shot.arrange(host, why)) return false;
  host.RunFor(kSettleSeconds);
  return true;
}

}  // namespace shots
