// Static frame-time accessors over the current world.
#include "engine/scene/time.h"

#include "engine/scene/world.h"

namespace eng {
namespace {
// Forwards reads to the current world, or to a default FrameTime without one, whose values are
// zero except for a time scale of 1.
const FrameTime& Current() {
  static const FrameTime kNone{};
  World* w = World::Current();
  return w ? w->time() : kNone;
}
}  // namespace

double Time::deltaTime() { return Current().deltaTime; }
double Time::unscaledDeltaTime() { return Current().unscaledDeltaTime; }
double Time::time() { return Current().time; }
double Time::unscaledTime() { return Current().unscaledTime; }
// Asks the clock directly, so the value can move within a frame, unlike the copy stored in
// FrameTime.
double Time::realtimeSinceStartup() {
  World* w = World::Current();
  return w ? w->clock().RealtimeSeconds() : 0;
}
double Time::timeScale() { return Current().timeScale; }
void Time::SetTimeScale(double scale) {
  if (World* w = World::Current()) w->SetTimeScale(scale);
}
int64_t Time::frameCount() { return Current().frameCount; }

}  // namespace eng
