// The periodic refresh event.
#include "core/ui/refresh_after_seconds.h"

#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

// Adds up frame time while active; on reaching RefreshRate it restarts the count, then raises
// OnRefresh, so listeners already see timer() at 0.
void RefreshAfterSeconds::Update() {
  if (!mIsActive) return;
  mTimer += static_cast<float>(eng::Time::deltaTime());
  if (mTimer >= RefreshRate) {
    eng::Log::Info("[Brovik.RefreshAfterSeconds] Invoke callback for " + gameObject().name());
    mTimer = 0;
    OnRefresh.Invoke();
  }
}
