// Start-up end to end: the first scene comes up, the fixed steps run in
// order, the show status is asked for and the first screen is chosen.
#include <httplib.h>

#include <chrono>

#include "core/app/main.h"
#include "core/app/main_scene.h"
#include "core/data/pref_keys.h"
#include "core_fixture.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/net/fake_http_transport.h"
#include "probe_screen.h"
#include "support/loopback_client.h"
#include "support/backend_process.h"

namespace {

using coretest::CoreTest;
using P = PlayerDataManager;

// Runs the real first scene against a backend process. A test first picks the backend, then stores
// any saved sign-in, then calls Launch: the requests go out during start-up, so whatever is set
// later comes too late to steer the first screen.
class StartUpTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Registering just stores the builder, which runs when the scene is loaded. The two hooks are
    // replaced by log lines, so that purchases and deep links touch no outside service and their
    // place in the order can be read from the log.
    eng::SceneRegistry::Register("TestMain", [](eng::Scene& scene) {
      Main* main = BuildMainScene(scene);
      main->SetupInAppPurchases = [] { eng::Log::Info("test: purchases set up"); };
      main->ListenForDeepLinks = [] { eng::Log::Info("test: deep links listened for"); };
    });
  }

  // Port 0 asks the system for a free port, and the real one is read back before the game is
  // pointed at it. The state file carries the phase in its name, so runs of different phases in
  // one folder don't share saved state.
  void StartBackend(const std::string& phase) {
    backend = std::make_unique<test::BackendProcess>(
        std::vector<std::string>{"--port", "0", "--state", folder / ("state-" + phase + ".json"), "--phase", phase,
                                 "--log", folder / "backend.log"});
    ASSERT_GT(backend->port(), 0);
    UseBackend(backend->baseUrl());
  }

  // Runs the start-up; returns the first screen asked for, or "" when none.
  std::string Launch() {
    if (!host->world().LoadFirstScene("TestMain")) return "";
    if (!PumpUntil([&] { return log().Contains("Load the state: "); })) return "";
    // Takes the earliest match, so a later change of screen doesn't alter the result. "Load the
    // state: MainMenu" gives "MainMenu".
    const std::string& line = log().lines()[static_cast<size_t>(log().IndexOf("Load the state: "))].text;
    return line.substr(std::string("Load the state: ").size());
  }

  // A backend account through the backend's own routes; verified when asked.
  struct Account {
    std::string token, auth, code;
  };
  // Creating an account yields a token. Verifying takes three more steps that build on each other:
  // ask for a code, read it back through the admin route, and trade token and code for the
  // sign-in. Without `verify`, auth and code stay empty.
  Account MakeAccount(const std::string& name, bool verify) {
    httplib::Client client("127.0.0.1", backend->port());
    test::GenerousTimeouts(client);
    auto post = [&](const std::string& path, const eng::Json& payload) {
      auto res = client.Post("/v1/" + path, httplib::Params{{"requestname", path}, {"json", payload.dump()}});
      EXPECT_TRUE(res);
      // The reply is JSON twice over: the envelope's "result" is itself a JSON text, so it is
      // parsed again to reach the fields.
      auto envelope = eng::json::TryParseObject(res ? res->body : "");
      return eng::json::TryParseObject(envelope ? (*envelope)["result"].get<std::string>() : "").value_or(eng::Json());
    };
    Account a;
    a.token = post("player/create", {{"username", name}, {"phone_number", "555"}, {"email", name + "@x.io"}})["token"];
    if (!verify) return a;
    post("player/code", {{"token", a.token}, {"username", name}});
    auto code = client.Get("/admin/last-code?user=" + name);
    a.code = eng::json::TryParseObject(code ? code->body : "").value_or(eng::Json::object()).value("code", "");
    a.auth = post("player/verify", {{"token", a.token}, {"verification_code", a.code}})["auth_token"];
    return a;
  }

  // Owned by the fixture, so the process object lives as long as the test. It stays null in tests
  // that call UseBackend directly.
  std::unique_ptr<test::BackendProcess> backend;
};

TEST_F(StartUpTest, StepsRunInTheirFixedOrder) {
  StartBackend("pregame");
  EXPECT_EQ(Launch(), "LoginScreen");
  ASSERT_FALSE(log().lines().empty());
  EXPECT_EQ(log().lines()[0].text, "Launching Tovalin - v" + eng::DeviceInfo::AppVersion());
  EXPECT_EQ(log().lines()[1].text, " Tovalin ");
  const char* order[] = {" Tovalin ",
                         "Load default localized Terms",
                         "test: purchases set up",
                         "test: deep links listened for",
                         "[KeskAPI-WebRequest] Get request GetShowInfo from Api",
                         "[KeskAPI-WebRequest] Returned api web get request: ",
                         "Updated player data with payload: ",
                         "[OSNotificationManager]",
                         "Load the state: LoginScreen"};
  // `at` is the line of the last step found, and each search starts there, so a step logged too
  // early isn't found. The max keeps `at` from moving back when a step is missing, so that one gap
  // doesn't upset the checks after it.
  int at = 0;
  for (const char* step : order) {
    const int next = log().IndexOf(step, at);
    EXPECT_GE(next, at) << step;
    at = std::max(at, next);
  }
  EXPECT_EQ(eng::Application::sleepTimeout(), eng::SleepTimeout::NeverSleep);
  EXPECT_TRUE(Main::Instance);
  EXPECT_TRUE(StateManager::Instance);
  EXPECT_TRUE(CameraBackgroundSetter::Instance);
  EXPECT_TRUE(P::sInstance);
  EXPECT_FALSE(log().Contains("Post request GetPlayerInfo")) << "no saved sign-in, no player request";

  // A low-memory warning: two warnings around one clean-up.
  host->log().Clear();
  eng::Application::RaiseLowMemory();
  host->Step();
  // Counted in a log emptied just before the warning, so clean-ups from start-up don't add to it.
  ASSERT_EQ(log().Count("[Main-ClearUnusedAssets] Triggered Clear unused assets"), 1);
  const int before = log().IndexOf("[Main-OnLowMemory] Recieved low memory warning, clearing up unused assets");
  const int clean = log().IndexOf("[Main-ClearUnusedAssets]");
  const int after = log().IndexOf("[Main-OnLowMemory] Completed removing unused assets");
  // The test for `before >= 0` is needed because a missing line gives a negative index, which
  // would still pass as smaller than `clean`.
  EXPECT_TRUE(before >= 0 && before < clean && clean < after);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "[Main-OnLowMemory] Completed removing unused assets"));
}

TEST_F(StartUpTest, LaterClaimantsRemoveThemselvesAndStartNothing) {
  StartBackend("pregame");
  ASSERT_EQ(Launch(), "LoginScreen");
  // Kept as plain pointers to compare identity: the same objects must still hold the claims after
  // the second set has come and gone.
  Main* first = Main::Instance.get();
  PlayerDataManager* store = P::sInstance.get();
  // A second copy of the whole first scene's set.
  eng::SceneRegistry::Register("Copy", [](eng::Scene& scene) { BuildMainScene(scene); });
  host->world().LoadSceneAsync("Copy");
  host->Steps(5);
  EXPECT_EQ(Main::Instance.get(), first);
  EXPECT_EQ(P::sInstance.get(), store);
  int titles = 0;
  // The whole text is compared because the launch line at the top of the log contains the padded
  // title too; a search for the part would count it as a second title.
  for (const auto& line : log().lines()) titles += line.text == " Tovalin " ? 1 : 0;
  EXPECT_EQ(titles, 1);
  // A single status request shows that the second Main gave way before it began its own start-up.
  EXPECT_EQ(log().Count("Get request GetShowInfo"), 1);
  eng::Scene* copy = host->world().GetSceneByName("Copy");
  ASSERT_NE(copy, nullptr);
  // Just the root named "Main" has to be gone. The copy's scene itself stays loaded, and its other
  // roots may stay in it.
  for (eng::GameObject* root : copy->GetRootGameObjects()) {
    EXPECT_NE(root->name(), "Main") << "the duplicate Main removed its object";
  }
}

// Checks the choice of screen by itself, without scenes or requests. Live and Gameover give Stats
// whether or not the player is signed in, and an unknown phase, here 5, gets the same screens as
// Pregame.
TEST_F(StartUpTest, FirstScreenTable) {
  struct Case {
    ShowState phase;
    StateID signedIn;
    StateID signedOut;
  };
  const Case cases[] = {
      {ShowState::Pregame, StateID::MainMenu, StateID::LoginScreen},
      {ShowState::Lobby, StateID::Lobby, StateID::LoginScreen},
      {ShowState::Live, StateID::Stats, StateID::Stats},
      {ShowState::Gameover, StateID::Stats, StateID::Stats},
      {static_cast<ShowState>(5), StateID::MainMenu, StateID::LoginScreen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(P::FirstScreen(c.phase, true), c.signedIn) << static_cast<int>(c.phase);
    EXPECT_EQ(P::FirstScreen(c.phase, false), c.signedOut) << static_cast<int>(c.phase);
    // Every entry passes the guard in its own phase.
    P::sShowState = c.phase;
    // CanLoadState takes no phase argument and goes by the static sShowState, which therefore has
    // to be set to the row's phase first.
    EXPECT_TRUE(StateManager::CanLoadState(c.signedIn));
    EXPECT_TRUE(StateManager::CanLoadState(c.signedOut));
  }
}

// `phase` is the word handed to the backend process, and `screen` is the state's name as it
// appears in the log, which is what Launch returns.
struct RouteCase {
  const char* phase;
  bool savedSignIn;
  const char* screen;
};

class RoutingTest : public StartUpTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTest, FirstScreenByPhaseAndSavedSignIn) {
  const RouteCase& c = GetParam();
  StartBackend(c.phase);
  if (c.savedSignIn) {
    const Account a = MakeAccount("rita", true);
    // Both values must be stored before Launch, since start-up decides from them whether to send
    // the player request.
    P::SavePlayerToken(a.token);
    P::SetAuthToken(a.auth);
  }
  EXPECT_EQ(Launch(), c.screen);
  // The player request depends on the saved sign-in alone. In the live phase both rows end in
  // Stats, and this line is what tells them apart.
  EXPECT_EQ(log().Contains("Post request GetPlayerInfo"), c.savedSignIn);
}

// Covers the four phases with and without a saved sign-in. The screens must agree with
// FirstScreenTable: lobby with a sign-in gives Lobby there and here.
INSTANTIATE_TEST_SUITE_P(Phases, RoutingTest,
                         ::testing::Values(RouteCase{"pregame", false, "LoginScreen"},
                                           RouteCase{"pregame", true, "MainMenu"},
                                           RouteCase{"lobby", false, "LoginScreen"},
                                           RouteCase{"lobby", true, "Lobby"},
                                           RouteCase{"live", false, "Stats"},
                                           RouteCase{"live", true, "Stats"},
                                           RouteCase{"gameover", false, "Stats"},
                                           RouteCase{"gameover", true, "Stats"}));

TEST_F(StartUpTest, OfflineStillAsksForAFirstScreen) {
  // Nothing is expected to listen on port 1, so requests fail at once instead of waiting for an
  // answer. With no status received, start-up falls back on the screens of the pregame row.
  UseBackend("http://127.0.0.1:1/v1/");
  EXPECT_EQ(Launch(), "LoginScreen");
  EXPECT_TRUE(log().Contains("error has not been implemented"));

  // With a saved sign-in both requests fail and the menu opens.
  host.reset();
  // The player data is static and outlives a host, so it is reset by hand between the two runs.
  // The old host goes first, and the new one needs its own web layer installed before it can send
  // requests.
  PlayerDataManager::ResetForTests();
  host = std::make_unique<eng::TestHost>();
  eng::Web::Install(host->world());
  P::SetAuthToken("offline-auth-token");
  EXPECT_EQ(Launch(), "MainMenu");
  // One failure for the status and one for the player. The new host starts with a fresh log, so
  // the first run's failure isn't counted.
  EXPECT_EQ(log().Count("request failed with result: "), 2);
  // A request that fails is no verdict on the account, so the saved sign-in must survive it. The
  // next test has the opposite case, where the backend does answer.
  EXPECT_TRUE(P::HasCachedPlayer());
}

TEST_F(StartUpTest, AnUnverifiedAccountIsSignedOutBeforeTheShow) {
  StartBackend("pregame");
  const Account a = MakeAccount("una", false);
  P::SavePlayerToken(a.token);
  // The account was never verified and so has no sign-in of its own. A made-up one is stored so
  // that start-up counts the player as signed in and sends the request whose answer must sign them
  // out.
  P::SetAuthToken("stale-auth-token");
  EXPECT_EQ(Launch(), "LoginScreen");
  EXPECT_FALSE(P::HasCachedPlayer());
}

TEST_F(StartUpTest, AFullStartUpLogsNoCredential) {
  StartBackend("live");
  const Account a = MakeAccount("vic", true);
  // An empty secret would spoil the search at the end, because find on an empty string matches at
  // position 0 of every line. The sign-in is obtained with the token and the code, so checking it
  // vouches for the other two as well.
  ASSERT_FALSE(a.auth.empty());
  P::SavePlayerToken(a.token);
  P::SetAuthToken(a.auth);
  P::SaveVerificationCode(a.code);
  // The flush the server sends with the player reply logs the player out.
  httplib::Client admin("127.0.0.1", backend->port());
  test::GenerousTimeouts(admin);
  auto res = admin.Post("/admin/state", R"({"flush": {"vic": {"log_out_user": true, "lives": 2}}})", "application/json");
  ASSERT_TRUE(res && res->status == 200);
  // The player reply's "result" issues the token and sign-in again, and the
  // settings are logged raw: none of it may show a credential.
  EXPECT_EQ(Launch(), "Stats");
  // Stats is asked for twice: by start-up, and again after the log-out, since a signed-out player
  // gets Stats in the live phase too. Waiting for the second request makes sure the flush has been
  // handled before the checks below.
  EXPECT_TRUE(PumpUntil([&] { return log().Count("Load the state: Stats") >= 2; }));
  EXPECT_TRUE(log().Contains("Recieved flush player data with log out tag"));
  EXPECT_TRUE(log().Contains("[Kesk.SetPlayerStats] Parsing Key[token] with value: ***"));
  EXPECT_TRUE(log().Contains("[KeskAPI-WebRequest] Returned api web post request: "));
  EXPECT_FALSE(P::HasCachedPlayer()) << "the flush logged the player out";
  for (const auto& line : log().lines()) {
    for (const std::string& secret : {a.token, a.auth, a.code}) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }
}

// How many frames start-up costs. Each request's answer is taken in by the
// frame that finds it finished, and the step after it runs on in that same
// frame; the first screen starts in the frame that builds its scene.
class StartUpFramesTest : public StartUpTest {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    // The list is static and shared by the tests that use probes. It is emptied here and again in
    // TearDown, so no test sees another's starts and no configuration is held on to.
    coretest::ProbeScreen::starts.clear();
    for (const char* name : {"LoginScreen", "MainMenu"}) coretest::RegisterProbeScene(name);
  }
  void TearDown() override {
    coretest::ProbeScreen::starts.clear();
    StartUpTest::TearDown();
  }
  static bool ScreenStarted() { return !coretest::ProbeScreen::starts.empty(); }
};

TEST_F(StartUpFramesTest, OneFramePerAnswerAndOneForTheScene) {
  // Answers that are there at the first look after each request went out.
  auto transport = std::make_unique<eng::FakeHttpTransport>();
  // The status address is told apart by its ending, and any other request gets the player reply,
  // whose "result" is again JSON inside a string. State 0 with a saved sign-in leads to MainMenu.
  transport->SetResponder([](const eng::HttpRequest& request) -> std::optional<eng::HttpResponse> {
    if (request.url.ends_with("status-v3")) return eng::HttpResponse::FromStatus(200, R"({"state": 0})");
    return eng::HttpResponse::FromStatus(200, R"({"result": "{\"lives\": 1}"})");
  });
  // The fake replaces the web layer before the scene loads, because the status request goes out as
  // the scene starts.
  eng::Web::Install(host->world(), std::move(transport));
  P::SetAuthToken("saved-auth-token");
  ASSERT_TRUE(host->world().LoadFirstScene("TestMain"));
  struct Step {
    int frame;
    const char* logged;
  };
  // Frame 1 takes in the status and sends the player request; frame 2 takes
  // in the player and asks for the menu; frame 3 builds it and starts it.
  const Step steps[] = {{1, "Returned api web get request: "},
                        {1, "Post request GetPlayerInfo"},
                        {2, "Load the state: MainMenu"},
                        {3, "Succesfully loaded state: MainMenu"}};
  for (int frame = 1; frame <= 3; ++frame) {
    host->Step();
    for (const Step& step : steps) {
      // Compares for equality, so a line that comes too early fails just like one that comes too
      // late. "Load the state: MainMenu", listed for frame 2, must be absent after frame 1 and
      // present after frames 2 and 3.
      EXPECT_EQ(log().Contains(step.logged), step.frame <= frame) << step.logged << " after frame " << frame;
    }
  }
  ASSERT_EQ(coretest::ProbeScreen::starts.size(), 1u);
  EXPECT_EQ(coretest::ProbeScreen::starts[0].name, "MainMenu");
}

TEST_F(StartUpFramesTest, AgainstTheBackendTheScreenFollowsTheLastAnswerInOneFrame) {
  StartBackend("pregame");
  const Account a = MakeAccount("fran", true);
  ASSERT_FALSE(a.auth.empty());
  P::SavePlayerToken(a.token);
  P::SetAuthToken(a.auth);
  ASSERT_TRUE(host->world().LoadFirstScene("TestMain"));
  // How long the answers take is the network's affair (a wall-clock wait);
  // what is counted is what the game adds once the last one is in.
  int frames = 0;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil([&] {
    // Counts looks at the log rather than frames. The first look comes before any frame is pumped,
    // hence the 1 taken off when the number is recorded.
    ++frames;
    return log().Contains("Returned api web post request: ");
  }));
  const double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  // Checked before anything else is pumped, so the request for the screen must already be in the
  // log when the answer is first seen.
  EXPECT_TRUE(log().Contains("Load the state: MainMenu")) << "the screen is asked for in the answer's frame";
  int after = 0;
  // The comma expression counts a look that finds no screen and then yields false, so the pumping
  // goes on. A count of 1 means that one look failed, one frame ran and the screen was there.
  ASSERT_TRUE(PumpUntil([&] { return ScreenStarted() || (++after, false); }));
  EXPECT_EQ(after, 1) << "the scene is built and started in the next frame";
  EXPECT_EQ(coretest::ProbeScreen::starts[0].name, "MainMenu");
  RecordProperty("frames_until_last_answer", frames - 1);
  // Recorded and not asserted, because the time depends on the machine and the network.
  RecordProperty("ms_until_last_answer", static_cast<int>(waited));
}

}  // namespace
