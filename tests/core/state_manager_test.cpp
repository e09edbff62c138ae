// The screen-state machine: the guard, the switch with its fades, requests
// during a switch, scenes that fail, and the singleton claims.
#include "core/app/state_manager.h"

#include "core/app/camera_background_setter.h"
#include "core/app/main.h"
#include "core_fixture.h"
#include "engine/scene/camera.h"
#include "probe_screen.h"

namespace {

using coretest::CoreTest;
using coretest::ProbeScreen;
using P = PlayerDataManager;

// Builds the manager, camera and colour setter by hand instead of loading the first scene.
// References between them are filled in before each claims its singleton, so whoever reaches them
// through Instance finds them ready.
class StateMachineTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ProbeScreen::starts.clear();
    // -1 means that no end animation has completed yet. The value must differ from 0, which is
    // what a finished fade-out records.
    ProbeScreen::alphaAtEnd = -1;
    for (const char* name : {"MainMenu", "HowToPlay", "LoginScreen", "Settings"}) coretest::RegisterProbeScene(name);
    // With two screens the second is named "DeleteAccount#2". Store gets a scene without any
    // screen, and Lobby is left unregistered, so the two ways of failing can be told apart.
    coretest::RegisterProbeScene("DeleteAccount", 2);
    coretest::RegisterProbeScene("Store", 0);
    camera = host->CreateObject("camera")->AddComponent<eng::Camera>();
    colours = host->CreateObject("colours")->AddComponent<CameraBackgroundSetter>();
    colours->TargetCamera = camera;
    colours->SetAsInatnace();
    manager = host->CreateObject("manager")->AddComponent<StateManager>();
    manager->MainCamera = camera;
    manager->SetAsInatnace();
  }

  bool Shows(const std::string& name) {
    // The name alone isn't enough: the wait also lasts until the switch is over, so that a test's
    // next request starts a new switch instead of being queued behind this one.
    return PumpUntil([&] { return manager->currentState() && manager->currentState()->StateName == name &&
                                  !manager->isSwitching(); });
  }
  int ActiveScreensUnderManager() {
    int n = 0;
    for (int i = 0; i < manager->gameObject().childCount(); ++i) {
      // Inactive children are skipped because a scene with two screens leaves one of them switched
      // off under the manager. Children being destroyed are skipped because they can still be
      // listed until their removal is done.
      eng::GameObject* child = manager->gameObject().child(i);
      if (child->activeSelf() && !child->isDestroying() && child->GetComponent<State>()) ++n;
    }
    return n;
  }

  // Borrowed pointers: the objects belong to the host's world. A test that destroys one must clear
  // its pointer, as the camera test does.
  eng::Camera* camera = nullptr;
  CameraBackgroundSetter* colours = nullptr;
  StateManager* manager = nullptr;
};

// `syncs` marks refusals that also log the cheat question. It is kept apart from `allowed` because
// most refusals are silent.
struct GuardCase {
  const char* name;
  ShowState phase;
  bool battleSwitch;
  bool storeSwitch;
  StateID target;
  bool allowed;
  bool syncs;
};

// Before the show, GamePlay, Stats and Lobby are refused with a sync even when both switches are
// on, while a screen that is merely switched off is refused silently. After the show the login and
// Stats still open, but Store stays shut although its switch is on.
TEST_F(StateMachineTest, GuardFollowsPhaseTargetAndSwitches) {
  const GuardCase cases[] = {
      {"login before the show", ShowState::Pregame, false, false, StateID::LoginScreen, true, false},
      {"menu before the show", ShowState::Pregame, false, false, StateID::MainMenu, true, false},
      {"battle before the show", ShowState::Pregame, true, false, StateID::BattleMode, true, false},
      {"battle switched off", ShowState::Pregame, false, false, StateID::BattleMode, false, false},
      {"store switched on", ShowState::Pregame, false, true, StateID::Store, true, false},
      {"store switched off", ShowState::Pregame, false, false, StateID::Store, false, false},
      {"game before the show", ShowState::Pregame, true, true, StateID::GamePlay, false, true},
      {"stats before the show", ShowState::Pregame, true, true, StateID::Stats, false, true},
      {"lobby before the show", ShowState::Pregame, true, true, StateID::Lobby, false, true},
      {"battle in the lobby", ShowState::Lobby, true, true, StateID::BattleMode, false, false},
      {"game in the lobby", ShowState::Lobby, false, false, StateID::GamePlay, true, false},
      {"stats live", ShowState::Live, false, false, StateID::Stats, true, false},
      {"store live", ShowState::Live, false, true, StateID::Store, true, false},
      {"store after the show", ShowState::Gameover, true, true, StateID::Store, false, false},
      {"menu after the show", ShowState::Gameover, true, true, StateID::MainMenu, false, false},
      {"login after the show", ShowState::Gameover, false, false, StateID::LoginScreen, true, false},
      {"stats after the show", ShowState::Gameover, false, false, StateID::Stats, true, false},
      {"settings before the show", ShowState::Pregame, false, false, StateID::Settings, true, false},
      {"settings in the lobby", ShowState::Lobby, false, false, StateID::Settings, true, false},
      {"settings live", ShowState::Live, false, false, StateID::Settings, true, false},
      {"settings after the show", ShowState::Gameover, true, true, StateID::Settings, false, false},
      {"deletion before the show", ShowState::Pregame, false, false, StateID::DeleteAccount, true, false},
      {"unknown phase is like the lobby", static_cast<ShowState>(7), true, false, StateID::Lobby, true, false},
      {"unknown phase refuses battles", static_cast<ShowState>(7), true, false, StateID::BattleMode, false, false},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The phase and both switches are static, so each row sets all three; otherwise a row would
    // inherit values from the one before.
    P::sShowState = c.phase;
    P::BattleModeEnabled = c.battleSwitch;
    P::StoreModeEnabled = c.storeSwitch;
    host->log().Clear();
    // Called once per row on purpose: the guard itself writes the log line counted below, so a
    // second call would double the count.
    EXPECT_EQ(StateManager::CanLoadState(c.target), c.allowed);
    EXPECT_EQ(log().Count("Are you trying to cheat?"), c.syncs ? 1 : 0);
  }
}

TEST_F(StateMachineTest, RefusedShowScreenBeforeTheShowSendsOneSyncWithOffsetMinusOne) {
  // A Main only to host the request routine.
  auto* main = host->CreateObject("main")->AddComponent<Main>();
  // Adding the component is enough for Main to claim its singleton; no step has run yet.
  ASSERT_EQ(Main::Instance.get(), main);
  UseBackend("http://127.0.0.1:1/v1/");
  StateManager::LoadState(StateID::Stats, nullptr);
  host->Steps(3);
  EXPECT_FALSE(log().Contains("Load the state: Stats"));
  EXPECT_EQ(log().Count("[KeskAPI-WebRequest] Post request SSyncPlayer from Api with json: "), 1);
  const int at = log().IndexOf("Post request SSyncPlayer");
  ASSERT_GE(at, 0);
  // The offset is looked for in the logged request text, so its written form counts too: -1.0 with
  // the decimal, not -1.
  EXPECT_NE(log().lines()[static_cast<size_t>(at)].text.find("\"offset\":-1.0"), std::string::npos)
      << log().lines()[static_cast<size_t>(at)].text;
}

TEST_F(StateMachineTest, SwitchFadesTheOldScreenOutAndStartsTheNewOneOnce) {
  auto first = std::make_shared<BoxedConfig<int>>(1);
  StateManager::LoadState(StateID::MainMenu, first);
  ASSERT_TRUE(Shows("MainMenu"));
  ASSERT_EQ(ProbeScreen::starts.size(), 1u);
  // Compares pointers, so the screen must receive the very object passed to LoadState and not an
  // equal copy.
  EXPECT_EQ(ProbeScreen::starts[0].config, first);
  // A Ref turns false once its object is destroyed, so `menu` can still be asked about after the
  // switch, when a plain pointer would dangle.
  eng::Ref<State> menu = manager->currentState();
  EXPECT_EQ(menu->gameObject().parent(), &manager->gameObject());
  EXPECT_EQ(manager->gameObject().childCount(), 1) << "the root without a screen was destroyed";
  host->RunFor(0.5);
  // The probe's group begins at 0.5, so reaching exactly 1 shows that the fade-in ran to its end.
  EXPECT_EQ(menu->UICanvasGroup->alpha, 1.0f);
  EXPECT_TRUE(log().Contains("Finished start state animation for state: MainMenu"));
  // Probe colours depend on the length of the name: MainMenu has 8 letters and so a red of 0.8,
  // HowToPlay has 9 and so 0.9. The two screens can't be mistaken for each other here.
  EXPECT_TRUE(camera->backgroundColor == menu->CameraColor);

  auto second = std::make_shared<BoxedConfig<int>>(2);
  StateManager::LoadState(StateID::HowToPlay, second);
  // Three frames fall inside the fade-out. The alpha must lie strictly between 0 and 1, which
  // rules out both a fade that hasn't begun and one that jumps to its end.
  host->Steps(3);
  ASSERT_TRUE(menu);
  EXPECT_LT(menu->UICanvasGroup->alpha, 1.0f);
  EXPECT_GT(menu->UICanvasGroup->alpha, 0.0f);
  ASSERT_TRUE(Shows("HowToPlay"));
  EXPECT_FALSE(menu) << "the old screen destroyed itself";
  // Noted by the probe as its end animation completes, since the group can't be read any more once
  // the screen is gone.
  EXPECT_EQ(ProbeScreen::alphaAtEnd, 0.0f);
  ASSERT_EQ(ProbeScreen::starts.size(), 2u);
  EXPECT_EQ(ProbeScreen::starts[1].name, "HowToPlay");
  EXPECT_EQ(ProbeScreen::starts[1].config, second);
  EXPECT_EQ(ActiveScreensUnderManager(), 1);
  const int end = log().IndexOf("End state: MainMenu");
  // Each search starts from the line found before it, which proves the order: the old screen ends,
  // unused assets are cleared, and then the new scene is attempted. Clearing sooner would run
  // while the old screen still used its assets.
  const int clear = log().IndexOf("[Main-ClearUnusedAssets] Triggered Clear unused assets", end);
  const int attempt = log().IndexOf("Attempting to load state: HowToPlay", clear);
  EXPECT_GE(end, 0);
  EXPECT_GT(clear, end);
  EXPECT_GT(attempt, clear);
  EXPECT_GE(log().IndexOf("Succesfully loaded state: HowToPlay", attempt), 0);
}

TEST_F(StateMachineTest, RequestsDuringASwitchWaitAndOnlyTheNewestRuns) {
  StateManager::LoadState(StateID::MainMenu, nullptr);
  ASSERT_TRUE(Shows("MainMenu"));
  auto howTo = std::make_shared<BoxedConfig<int>>(3);
  auto login = std::make_shared<BoxedConfig<int>>(4);
  auto settings = std::make_shared<BoxedConfig<int>>(5);
  StateManager::LoadState(StateID::HowToPlay, howTo);
  // One frame lets the switch to HowToPlay get under way. LoginScreen then takes the single
  // waiting place and Settings pushes it out, while the running switch isn't broken off.
  host->Step();
  StateManager::LoadState(StateID::LoginScreen, login);
  StateManager::LoadState(StateID::Settings, settings);
  EXPECT_TRUE(log().Contains("[StateManager] Dropped the waiting request for state: LoginScreen"));
  ASSERT_TRUE(Shows("Settings"));
  // An extra second in which a dropped request would show itself. Exactly three starts must
  // remain: MainMenu, HowToPlay and Settings.
  host->RunFor(1.0);
  ASSERT_EQ(ProbeScreen::starts.size(), 3u);
  EXPECT_EQ(ProbeScreen::starts[1].name, "HowToPlay");
  EXPECT_EQ(ProbeScreen::starts[1].config, howTo);
  EXPECT_EQ(ProbeScreen::starts[2].name, "Settings");
  EXPECT_EQ(ProbeScreen::starts[2].config, settings);
  EXPECT_EQ(ActiveScreensUnderManager(), 1);
  EXPECT_EQ(manager->currentState()->UICanvasGroup->alpha, 1.0f);
}

TEST_F(StateMachineTest, ScenesThatFailLeaveNoScreenAndTheAppRunning) {
  // Without the switch the guard would refuse Store, and the failure in the scene itself would
  // never be reached.
  P::StoreModeEnabled = true;
  StateManager::LoadState(StateID::Store, nullptr);  // a scene without a screen
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("Failed to load state: Store"); }));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "SceneLoader: found no target component in scene: Store"));
  EXPECT_EQ(manager->currentState(), nullptr);

  // The phase moves to Live because the guard refuses Lobby before the show, which would hide the
  // missing scene.
  P::sShowState = ShowState::Live;
  StateManager::LoadState(StateID::Lobby, nullptr);  // no scene registered (the tests never register one)
  ASSERT_TRUE(PumpUntil([&] { return log().Contains("Failed to load state: Lobby"); }));
  EXPECT_EQ(manager->currentState(), nullptr);

  // Two roots with a screen: both adopted and inactive, the second started.
  StateManager::LoadState(StateID::DeleteAccount, nullptr);
  // Also shows that the manager still takes requests after two failures in a row.
  ASSERT_TRUE(Shows("DeleteAccount#2"));
  EXPECT_EQ(manager->gameObject().childCount(), 2);
  EXPECT_EQ(ActiveScreensUnderManager(), 1);
}

// Here the whole object goes, unlike AppServicesHandler, where a later claimant loses its
// component alone. Anything else placed on such an object is lost with it.
TEST_F(StateMachineTest, SecondClaimantsDestroyTheirWholeObject) {
  eng::GameObject* other = host->CreateObject("other");
  auto* second = other->AddComponent<StateManager>();
  second->SetAsInatnace();
  auto* secondColours = host->CreateObject("other colours")->AddComponent<CameraBackgroundSetter>();
  secondColours->SetAsInatnace();
  host->Step();
  EXPECT_EQ(StateManager::Instance.get(), manager);
  EXPECT_EQ(CameraBackgroundSetter::Instance.get(), colours);
  EXPECT_EQ(host->world().FindObject("other"), nullptr);
  EXPECT_EQ(host->world().FindObject("other colours"), nullptr);
}

TEST_F(StateMachineTest, CameraColourBlendsAndIgnoresAnUnchangedColour) {
  const eng::Color target(0.2f, 0.4f, 0.6f, 1);
  camera->backgroundColor = eng::Color(0, 0, 0, 1);
  CameraBackgroundSetter::SetCameraColour(target);
  host->Steps(10);
  EXPECT_FALSE(camera->backgroundColor == target);
  host->RunFor(0.5);
  // Tests for the exact colour, so the blend has to finish on the target itself and not merely
  // close to it.
  EXPECT_TRUE(camera->backgroundColor == target);
  // The number of running routines stands in for "a blend was started". Asking for the colour the
  // camera already has must leave it unchanged.
  const int routines = host->world().routines().runningCount();
  CameraBackgroundSetter::SetCameraColour(target);
  EXPECT_EQ(host->world().routines().runningCount(), routines);
  // A camera destroyed mid-blend ends the blend quietly: the routine ends,
  // nothing is logged above info, and the setter stays for the next screen.
  CameraBackgroundSetter::SetCameraColour(eng::Color(1, 1, 1, 1));
  host->Steps(2);
  ASSERT_EQ(host->world().routines().runningCount(), routines + 1) << "the blend runs";
  const size_t linesBefore = log().lines().size();
  eng::Destroy(&camera->gameObject());
  // Cleared because the pointer dangles once the object is destroyed.
  camera = nullptr;
  host->RunFor(0.6);
  EXPECT_EQ(host->world().routines().runningCount(), routines) << "the blend ended with its camera";
  for (size_t i = linesBefore; i < log().lines().size(); ++i) {
    EXPECT_EQ(log().lines()[i].level, eng::LogLevel::Info) << log().lines()[i].text;
  }
  ASSERT_TRUE(CameraBackgroundSetter::Instance) << "the setter outlives the camera";
  // A new colour that would normally start a blend. With the camera gone the call must return
  // without starting a routine, so the count stays where it was.
  CameraBackgroundSetter::SetCameraColour(eng::Color(0, 0, 0, 1));
  host->Steps(2);
  EXPECT_EQ(host->world().routines().runningCount(), routines) << "no camera, no blend";
}

}  // namespace
