// Low-memory notification, sleep time-out and the asset cache.
#include "engine/platform/application.h"

#include <csignal>
#include <filesystem>
#include <map>

#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/world.h"

namespace eng {
namespace {
// Turns SIGUSR1 into a main-thread event, holds the sleep setting and keeps a cache of loaded
// images. The signal handler only sets a flag, as little else may run inside a handler; listeners
// hear of it at the next PollLowMemorySignal. LoadTexture fills the one static map behind Cache,
// and UnloadUnusedAssets drops what nobody else holds.
volatile std::sig_atomic_t gLowMemorySignal = 0;
void OnLowMemorySignal(int) { gLowMemorySignal = 1; }

SleepTimeout gSleepTimeout = SleepTimeout::SystemSetting;

std::map<std::string, SharedTexture>& Cache() {
  static std::map<std::string, SharedTexture> cache;
  return cache;
}

// Completes on the first frame after it was asked for.
class NextFrameOperation : public AsyncOperation {
 public:
  void Done() { Complete(); }
};
}  // namespace

Event<>& Application::lowMemory() {
  static Event<> event;
  return event;
}

void Application::RaiseLowMemory() { lowMemory().Raise(); }

void Application::PollLowMemorySignal() {
  if (gLowMemorySignal) {
    // Cleared before the raise, so a signal that arrives while listeners run is kept for the next
    // poll; several signals between two polls give one raise.
    gLowMemorySignal = 0;
    RaiseLowMemory();
  }
}

void Application::InstallLowMemorySignal() { std::signal(SIGUSR1, OnLowMemorySignal); }

void Application::SetSleepTimeout(SleepTimeout timeout) { gSleepTimeout = timeout; }

SleepTimeout Application::sleepTimeout() { return gSleepTimeout; }

SharedTexture Assets::LoadTexture(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  if (path.find("..") != std::string::npos) {
    Log::Error("[Assets] Refused resource path: " + path);
    return nullptr;
  }
  namespace fs = std::filesystem;
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    const fs::path file = fs::path(Resources::RootFolder()) / (path + ext);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    TextureResult loaded = LoadImageFile(file.string());
    // The first extension present decides: an unreadable .png gives null even when a .jpg of the
    // same name exists. Failures are not cached, so the next call tries the disk again.
    if (!loaded.texture) {
      Log::Error("[Assets] Could not read " + path + ": " + loaded.error);
      return nullptr;
    }
    SharedTexture texture(std::move(loaded.texture));
    cache[path] = texture;
    return texture;
  }
  Log::Error("[Assets] No image at path: " + path);
  return nullptr;
}

std::shared_ptr<AsyncOperation> Assets::UnloadUnusedAssets() {
  // A count of 1 is the cache's own reference; a texture with one other holder counts 2 and stays.
  std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
  auto op = std::make_shared<NextFrameOperation>();
  // Done by the next frame: the unload itself is immediate here.
  op->Done();
  return op;
}

int Assets::cachedCount() { return static_cast<int>(Cache().size()); }

}  // namespace eng
