// The way the phone's services (store, notification manager, UI thread, share
// sheet) hand their answers back to the game: on the main thread, on a later
// frame, never inside the call that asked.
#pragma once

#include <functional>

namespace eng {

// One process-wide queue of tasks, drained in the input phase of each frame of
// the current world (before text messages are delivered, so a message a task
// sends arrives in the same frame). Every call below first attaches the queue
// to World::Current() when it is not attached to a living world; tasks posted
// for a world that has since been destroyed are dropped then, as answers
// meant for a run that is over. Main thread only.
class MainThreadQueue {
 public:
  MainThreadQueue() = delete;

  // Runs `task` in the input phase of the next frame. A task posted while the
  // queue is being drained runs on the frame after. Without a current world
  // the task waits until a world exists and runs a frame.
  static void Post(std::function<void()> task);

  // Runs `task` once every frame from the next one on, for the rest of the
  // process (or until ResetForTests). For services that watch the clock.
  // `key` names the task: adding again under the same key keeps one task.
  static void AddEveryFrame(const void* key, std::function<void()> task);

  // Attaches to the current world if needed (see above). Services call it
  // from their entry points so their every-frame tasks follow a new world.
  static void Attach();

  // Tasks posted and not yet run.
  static int pendingCount();

  // Drops posted tasks and every-frame tasks.
  static void ResetForTests();
};

}  // namespace eng
