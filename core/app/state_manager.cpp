// Screen switching: the guard, the fades and the scene hand-over.
#include "core/app/state_manager.h"

#include "core/app/main.h"
#include "core/data/player_data_manager.h"
#include "core/net/kesk_api_handler.h"
#include "engine/base/log.h"

namespace {
// Turns a screen request into a finished switch. A request passes the guard, then either starts
// the switch routine or takes the single waiting slot. The routine ends the shown screen, loads
// the next scene, starts its screen and then looks at the slot again. mSwitch tells whether that
// routine is running, so the slot is filled only while something is there to empty it.
constexpr double kGuardSyncOffset = -1;
}  // namespace

std::string StateIDName(StateID state) {
  switch (state) {
    case StateID::LoginScreen: return "LoginScreen";
    case StateID::MainMenu: return "MainMenu";
    case StateID::GamePlay: return "GamePlay";
    case StateID::HowToPlay: return "HowToPlay";
    case StateID::Settings: return "Settings";
    case StateID::BattleMode: return "BattleMode";
    case StateID::DeleteAccount: return "DeleteAccount";
    case StateID::Store: return "Store";
    case StateID::Stats: return "Stats";
    case StateID::Lobby: return "Lobby";
  }
  return std::to_string(static_cast<int>(state));
}

eng::Ref<StateManager> StateManager::Instance;

// Walks the numbers from LoginScreen to Lobby, so it relies on the enum having no gaps and on
// those two staying first and last. A screen outside that range gets no entry, and LoadScene falls
// back to StateIDName for it.
const std::map<StateID, std::string> StateManager::sStateScenes = [] {
  std::map<StateID, std::string> scenes;
  for (int i = static_cast<int>(StateID::LoginScreen); i <= static_cast<int>(StateID::Lobby); ++i) {
    scenes[static_cast<StateID>(i)] = StateIDName(static_cast<StateID>(i));
  }
  return scenes;
}();

void StateManager::SetAsInatnace() {
  // A repeated claim by the current holder falls through and stores the same pointer again.
  if (Instance && Instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  Instance = this;
}

bool StateManager::CanLoadState(StateID state) {
  const ShowState phase = PlayerDataManager::sShowState;
  if (state == StateID::BattleMode) {
    if (!PlayerDataManager::BattleModeEnabled || phase != ShowState::Pregame) return false;
  } else if (state == StateID::Store) {
    if (!PlayerDataManager::StoreModeEnabled) return false;
  }
  // The server's switches were checked first, but they do not override the phase: an enabled Store
  // is still refused here once the show is over.
  if (phase == ShowState::Gameover) return state == StateID::LoginScreen || state == StateID::Stats;
  if (phase == ShowState::Pregame &&
      (state == StateID::GamePlay || state == StateID::Stats || state == StateID::Lobby)) {
    KeskApiHandler::SSyncAccount(kGuardSyncOffset);
    return false;
  }
  // The lobby, the live show and phases the game does not know allow the rest.
  return true;
}

void StateManager::LoadState(StateID state, StateConfigPtr config) {
  if (!CanLoadState(state)) return;
  eng::Log::Info("Load the state: " + StateIDName(state));
  StateManager* manager = Instance.get();
  if (manager == nullptr) {
    eng::Log::Warning("No State Manager exists!");
    return;
  }
  manager->Enqueue(state, std::move(config));
}

void StateManager::Enqueue(StateID state, StateConfigPtr config) {
  if (mSwitch.isRunning()) {
    if (mWaiting) {
      eng::Log::Info("[StateManager] Dropped the waiting request for state: " + StateIDName(mWaiting->state) +
                     ", a newer request replaced it");
    }
    eng::Log::Info("[StateManager] A screen switch is running; state " + StateIDName(state) + " waits for it");
    // The guard is not asked again when this request's turn comes; its answer at the time of the
    // request stands.
    mWaiting = Request{state, std::move(config)};
    return;
  }
  mSwitch = StartRoutine(RunSwitches(state, std::move(config)));
}

eng::Routine StateManager::RunSwitches(StateID state, StateConfigPtr config) {
  Request next{state, std::move(config)};
  for (;;) {
    co_await LoadScene(next.state, next.config);
    if (!mWaiting) break;
    next = std::move(*mWaiting);
    // Moving from an optional's value leaves it engaged. Without the reset the loop would run the
    // same request again, with its configuration already moved away.
    mWaiting.reset();
  }
}

eng::Routine StateManager::LoadScene(StateID state, StateConfigPtr config) {
  if (mStateLoader) eng::Destroy(mStateLoader);
  mStateLoader = gameObject().AddComponent<StateLoader>();
  eng::Ref<StateLoader> loader = mStateLoader;

  if (mCurrentStateObject) {
    if (State* shown = mCurrentState.get()) co_await StartRoutine(shown->EndStateAnimation());
    mCurrentStateObject.reset();
    mCurrentState.reset();
  }

  // Runs between the two screens: the old one has ended and the new scene is not requested yet.
  Main::ClearUnusedAssets();

  auto scene = sStateScenes.find(state);
  const std::string sceneName = scene != sStateScenes.end() ? scene->second : StateIDName(state);
  eng::Log::Info("Attempting to load state: " + sceneName);
  loader->SceneName = sceneName;
  const eng::RoutineHandle load = StartRoutine(loader->Load());
  // The screen starts in the frame its scene was loaded in: waiting for the
  // loader's routine wakes this one as soon as it ends, not a frame later.
  if (loader && loader->State == LoadStatus::Loading) co_await load;
  while (loader && loader->State == LoadStatus::Loading) co_await eng::NextFrame();

  // The loader may be gone after a wait, so it is tested again. On failure the previous screen has
  // already ended, and currentState() stays nullptr until a later switch succeeds.
  if (loader && loader->State == LoadStatus::Loaded && loader->TargetComponent) {
    eng::Log::Info("Succesfully loaded state: " + StateIDName(state));
    State* screen = loader->TargetComponent.get();
    mCurrentStateObject = &screen->gameObject();
    mCurrentStateObject->SetActive(true);
    // Set before StartState, so code run from there already finds the new screen through
    // currentState().
    mCurrentState = screen;
    screen->StartState(MainCamera.get(), std::move(config));
  } else {
    eng::Log::Info("Failed to load state: " + StateIDName(state));
  }
  ++mCompletedSwitches;
}
