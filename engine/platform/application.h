// App-level services of the platform: the low-memory notification, the
// screen's sleep time-out, unloading unreferenced resources and the
// garbage-collection call. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/async_operation.h"
#include "engine/scene/event.h"
#include "engine/render/texture.h"

namespace eng {

enum class SleepTimeout { NeverSleep, SystemSetting };

struct Application {
  // Raised on the main thread when the system runs low on memory. In the app
  // SIGUSR1 stands for the system's warning; tests call RaiseLowMemory.
  static Event<>& lowMemory();
  static void RaiseLowMemory();
  // Called by the app loop once a frame: turns a pending SIGUSR1 into a raise.
  static void PollLowMemorySignal();
  static void InstallLowMemorySignal();

  // NeverSleep keeps the display from dimming while the app runs (the window
  // layer applies it).
  static void SetSleepTimeout(SleepTimeout timeout);
  static SleepTimeout sleepTimeout();
};

// Packaged images by path, kept while something uses them.
struct Assets {
  // The texture at resources/<path>.png (or .jpg); nullptr with an error
  // logged when missing or unreadable. Loaded once while referenced.
  static SharedTexture LoadTexture(const std::string& path);
  // Drops every cached resource that nothing else references. Completes on
  // the next frame; nothing needs to wait for it.
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
  static int cachedCount();
};

// The game asks for a full garbage collection around big loads. C++ frees
// memory as it goes, so this does nothing; it exists so the game's calls read
// as designed.
struct GC {
  static void Collect() {}
};

}  // namespace eng
