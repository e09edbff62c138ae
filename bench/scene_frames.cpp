// The real screens at the phone's 1080 x 1920, built as the app builds them
// (the first scene, start-up against a live stand-in backend, the screen
// asked for through the state manager): one frame of each, update plus
// draw, in CPU milliseconds against the memset + memcpy floor of the same
// run. "Frame" is what the loop does (drawing only what changed); "Draw" is
// a full redraw of the screen, whatever changed.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/floor.h"
#include "core/app/loading_screen.h"
#include "core/app/main_scene.h"
#include "core/app/state.h"
#include "core/app/state_id.h"
#include "core/app/state_manager.h"
#include "core/data/player_data_manager.h"
#include "engine/base/client_config.h"
#include "engine/base/data_folder.h"
#include "engine/base/log.h"
#include "engine/base/saved_settings.h"
#include "engine/base/screen.h"
#include "engine/net/web.h"
#include "engine/platform/purchase_service.h"
#include "engine/render/display.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/scene.h"
#include "engine/scene/test_host.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "gameplay/game_scene.h"
#include "gameplay/game_state.h"
#include "gameplay/gameplay_links.h"
#include "screens/menu_scenes.h"
#include "screens/screen_scenes.h"
#include "store/game_scene_store.h"
#include "store/iap_manager.h"
#include "tests/support/backend_process.h"
#include "tests/support/temp_folder.h"

namespace {

using bench::ThreadCpuSeconds;

// The whole app in a test host, signed in, against its own backend.
class RealApp {
 public:
  explicit RealApp(const std::string& phase) {
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    eng::DataFolder::SetPath(folder.path());
    eng::SavedSettings::ResetForTests(folder.path());
    eng::ClientConfig::ResetForTests();
    PlayerDataManager::ResetForTests();
    host = std::make_unique<eng::TestHost>();
    eng::Web::Install(host->world());
    eng::MainThreadQueue::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    eng::PurchaseService::SetPurchasePolicy([](const std::string&) { return std::nullopt; });
    IAPManager::ResetForTests();
    GameplayLinks::Reset();
    eng::Screen::SetSize(bench::kFrameWidth, bench::kFrameHeight);
    eng::UiSystem::Install(host->world());
    eng::Display::Install(host->world());
    eng::UiRenderer::Install(host->world());
    LoadingScreen::RegisterTemplate();
    backend = std::make_unique<test::BackendProcess>(std::vector<std::string>{
        "--port", "0", "--state", folder / "backend.json", "--phase", phase, "--log", folder / "backend.log"});
    const std::string url = backend->baseUrl();
    eng::ClientConfig::SetBackend(url);
    SignIn();
    RegisterGameScene(GameSceneStoreLinks());
    RegisterMenuScenes();
    RegisterLoginScenes();
    eng::SceneRegistry::Register("BenchMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      AddInAppPurchases(*main);
      main->ListenForDeepLinks = [] {};
    });
    ok = host->world().LoadFirstScene("BenchMain") &&
         PumpUntil([] { return StateManager::Instance && StateManager::Instance->completedSwitches() >= 1; });
  }
  ~RealApp() {
    eng::Input::Reset();
    host->Steps(2);
    IAPManager::ResetForTests();
    eng::PurchaseService::ResetForTests(folder.path());
    eng::MainThreadQueue::ResetForTests();
    GameplayLinks::Reset();
    eng::UiRenderer::Uninstall();
    eng::Display::Uninstall();
    eng::Web::Uninstall();
    host.reset();
    PlayerDataManager::ResetForTests();
    eng::Log::SetSink({});
  }

  // Frames on the test clock; transfers are real, so each frame gives the
  // network a moment (bounded by a wall-clock deadline).
  bool PumpUntil(const std::function<bool()>& done, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      host->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // Asks for `id` the ordinary way and waits until it shows, then lets its
  // opening animations end.
  bool Open(StateID id) {
    StateManager* m = StateManager::Instance.get();
    const std::string name = StateIDName(id);
    auto shown = [m, name] { return m->currentState() && !m->isSwitching() && m->currentState()->StateName == name; };
    if (!shown()) StateManager::LoadState(id, nullptr);
    if (!PumpUntil(shown)) return false;
    host->RunFor(3);
    return true;
  }

  test::TempFolder folder;
  std::unique_ptr<test::BackendProcess> backend;
  std::unique_ptr<eng::TestHost> host;
  bool ok = false;

 private:
  void SignIn() {
    httplib::Client client("127.0.0.1", backend->port());
    auto post = [&client](const std::string& path, const eng::Json& payload) {
      auto res = client.Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
      auto envelope = eng::json::TryParseObject(res ? res->body : "").value_or(eng::Json::object());
      return eng::json::TryParseObject(envelope.value("result", "")).value_or(eng::Json::object());
    };
    const std::string token =
        post("player/create", {{"username", "bencher"}, {"phone_number", "555"}, {"email", "b@x.io"}}).value("token", "");
    post("player/code", {{"token", token}, {"username", "bencher"}});
    auto code = client.Get("/admin/last-code?user=bencher");
    const std::string digits =
        eng::json::TryParseObject(code ? code->body : "").value_or(eng::Json::object()).value("code", "");
    const eng::Json verified = post("player/verify", {{"token", token}, {"verification_code", digits}});
    PlayerDataManager::SavePlayerToken(token);
    PlayerDataManager::SetAuthToken(verified.value("auth_token", ""));
  }
};

// Runs `frame` for every iteration and reports its CPU time against the floor.
void Measure(benchmark::State& state, const std::function<void()>& frame) {
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpuSeconds();
    frame();
    cpu += ThreadCpuSeconds() - t0;
  }
  bench::ReportAgainstFloor(state, state.iterations() > 0 ? cpu * 1000 / state.iterations() : 0);
}

void ScreenBench(benchmark::State& state, const std::string& phase, StateID id, bool fullRedraw) {
  RealApp app(phase);
  if (!app.ok || !app.Open(id)) {
    state.SkipWithError(("could not open " + StateIDName(id)).c_str());
    return;
  }
  if (fullRedraw) {
    Measure(state, [&] {
      app.host->Step();
      eng::UiRenderer::DrawScreen(*eng::Display::frame());
    });
  } else {
    Measure(state, [&] { app.host->Step(); });
  }
}

void BM_MainMenuFrame(benchmark::State& state) { ScreenBench(state, "pregame", StateID::MainMenu, false); }
void BM_MainMenuDraw(benchmark::State& state) { ScreenBench(state, "pregame", StateID::MainMenu, true); }
void BM_LobbyFrame(benchmark::State& state) { ScreenBench(state, "lobby", StateID::Lobby, false); }
void BM_LobbyDraw(benchmark::State& state) { ScreenBench(state, "lobby", StateID::Lobby, true); }

// The game screen in play: the finger held on the grid, items spawning and
// going off, the timer running; a new item set every few frames as in play.
void GamePlayBench(benchmark::State& state, bool fullRedraw) {
  RealApp app("live");
  const eng::Vec2 grid{540, 920};
  eng::Input::InjectTouch(0, eng::TouchPhase::Began, grid);
  StateManager* m = StateManager::Instance.get();
  auto game = [m] { return m ? dynamic_cast<GameState*>(m->currentState()) : nullptr; };
  if (!app.ok || !app.Open(StateID::GamePlay) || !app.PumpUntil([&] { return game() && game()->IsGameplayActive(); })) {
    state.SkipWithError("the game screen did not start play");
    return;
  }
  app.host->RunFor(2);
  Measure(state, [&] {
    app.host->Step();
    if (fullRedraw) eng::UiRenderer::DrawScreen(*eng::Display::frame());
  });
  state.counters["playing"] = game() && game()->IsGameplayActive() ? 1 : 0;
}
void BM_GamePlayFrame(benchmark::State& state) { GamePlayBench(state, false); }
void BM_GamePlayDraw(benchmark::State& state) { GamePlayBench(state, true); }

// The floor alone, and SDL's own fill and unblended copy of the same frame.
void BM_FloorMemsetMemcpy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::FloorMs());
  bench::ReportAgainstFloor(state, bench::FloorMs());
}
void BM_SdlFillAndCopy(benchmark::State& state) {
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, bench::kFrameWidth, bench::kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, bench::kFrameWidth, bench::kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_FillRect(src, nullptr, 0xFF405060u);
  double cpu = 0;
  Uint32 colour = 0xFF102030u;
  for (auto _ : state) {
    const double t0 = ThreadCpuSeconds();
    SDL_FillRect(dst, nullptr, colour++);
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    benchmark::DoNotOptimize(dst->pixels);
    cpu += ThreadCpuSeconds() - t0;
  }
  SDL_FreeSurface(dst);
  SDL_FreeSurface(src);
  bench::ReportAgainstFloor(state, cpu * 1000 / std::max<benchmark::IterationCount>(1, state.iterations()));
}

BENCHMARK(BM_FloorMemsetMemcpy)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlFillAndCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayDraw)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuDraw)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyDraw)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
