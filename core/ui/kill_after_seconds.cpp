// The delayed removal of a scene object.
#include "core/ui/kill_after_seconds.h"

// Both ways of starting run the same routine, which looks up its target only after the wait, so an
// object already gone is skipped.
void KillAfterSeconds::Start() {
  if (TriggerOnStart) StartRoutine(StartCountDown());
}

void KillAfterSeconds::TriggerCountDown() { StartRoutine(StartCountDown()); }

eng::Routine KillAfterSeconds::StartCountDown() {
  co_await eng::WaitSeconds{KillAfterT};
  if (eng::GameObject* target = ObjectToDestory.get()) eng::Destroy(target);
}
