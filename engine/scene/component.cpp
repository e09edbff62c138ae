// Component hooks, enabling and routine ownership.
#include "engine/scene/component.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace eng {

// Pairs a component's enable hooks, keeps the handles of the routines it started and passes
// destruction on to the world. StartRoutine prunes ended handles before adding a new one, and
// StopAllRoutines and the destructor hand what is left to the world's routines to be stopped.
Component::~Component() {
  if (!mRoutines.empty() && mObject) world().routines().StopAll(mRoutines);
}

World& Component::world() const { return mObject->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == mEnabled) return;
  mEnabled = enabled;
  if (!enabled) {
    if (mEnableNotified) {
      // Cleared before the hook runs, so a SetEnabled call made inside OnDisable sees the settled
      // state and can't run it twice.
      mEnableNotified = false;
      OnDisable();
    }
  } else if (mAwoken && !mDestroying && mObject->activeInHierarchy() && !mEnableNotified) {
    mEnableNotified = true;
    OnEnable();
  }
}

bool Component::isActiveAndEnabled() const { return mEnabled && mObject->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (mDestroying || !mObject->activeInHierarchy()) {
    Log::Warning("Routine couldn't be started because the object '" + mObject->name() +
                 "' is inactive or being destroyed");
    return {};
  }
  std::erase_if(mRoutines, [](const RoutineHandle& h) { return !h.isRunning(); });
  RoutineHandle handle = world().routines().Start(this, std::move(routine));
  // A routine that ended before its first wait leaves nothing to stop, so its handle isn't kept.
  if (handle.isRunning()) mRoutines.push_back(handle);
  return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (handle.state() && handle.state()->owner == this) handle.Stop();
}

void Component::StopAllRoutines() {
  // Working on a local list keeps mRoutines free to change while the routines are being stopped.
  auto routines = std::move(mRoutines);
  mRoutines.clear();
  world().routines().StopAll(routines);
}

void Component::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
  mMessages[method] = std::move(handler);
}

void Destroy(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->world().ScheduleDestroy(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    c->world().ScheduleDestroy(c);
  }
}

}  // namespace eng
