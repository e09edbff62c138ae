// The one way to change screens: a guarded request, then a switch that ends
// the shown screen, loads the next one's scene and starts it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/app/state.h"
#include "core/app/state_config.h"
#include "core/app/state_id.h"
#include "core/app/state_loader.h"
#include "engine/scene/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

// One instance, on an object of the first scene; adopted screens live under
// its object. Main thread only.
//
// One switch runs at a time. A request that arrives while one runs waits
// until that switch has started its screen; of several waiting requests only
// the newest is carried out (the others are dropped with a log line). So
// exactly one screen ends up shown, and each shown screen is started once
// with its own request's configuration.
class StateManager : public eng::Component {
 public:
  static eng::Ref<StateManager> Instance;
  static const std::map<StateID, std::string> sStateScenes;
  eng::Ref<eng::Camera> MainCamera;

  // The guard, then the switch on Instance. Refused requests are silent
  // (the guard may send an account sync); without Instance a warning.
  static void LoadState(StateID state, StateConfigPtr config);
  // Whether a switch to `state` is allowed in the current phase with the
  // server's switches; before the show a request for a show screen sends an
  // account sync.
  static bool CanLoadState(StateID state);

  // Claims Instance; a later claimant destroys its whole object.
  void SetAsInatnace();

  // The screen on show, or nullptr.
  State* currentState() const { return mCurrentState.get(); }
  // True while a switch runs.
  bool isSwitching() const { return mSwitch.isRunning(); }
  // Switches carried out to their end so far, whether their scene loaded or not.
  int completedSwitches() const { return mCompletedSwitches; }

 private:
  struct Request {
    StateID state;
    StateConfigPtr config;
  };
  void Enqueue(StateID state, StateConfigPtr config);
  eng::Routine RunSwitches(StateID state, StateConfigPtr config);
  eng::Routine LoadScene(StateID state, StateConfigPtr config);

  eng::Ref<StateLoader> mStateLoader;
  eng::Ref<eng::GameObject> mCurrentStateObject;
  eng::Ref<State> mCurrentState;
  std::optional<Request> mWaiting;
  eng::RoutineHandle mSwitch;
  int mCompletedSwitches = 0;
};
