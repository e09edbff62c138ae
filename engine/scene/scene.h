// Scenes: named trees of objects built by a registered builder function.
// Loading and unloading are asynchronous and complete on a later frame.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/async_operation.h"
#include "engine/scene/ref.h"

namespace eng {

class GameObject;
class World;

class Scene : public Object {
 public:
  const std::string& name() const { return mName; }
  // True from the end of its build until its unload completes.
  bool isLoaded() const { return mLoaded; }
  World& world() const { return *mWorld; }

  int rootCount() const { return static_cast<int>(mRoots.size()); }
  GameObject* root(int index) const { return mRoots[index].get(); }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Creates a root object in this scene (active).
  GameObject* CreateRoot(std::string name);

 private:
  friend class World;
  friend class GameObject;
  Scene(World& world, std::string name) : mWorld(&world), mName(std::move(name)) {}

  World* mWorld;
  std::string mName;
  bool mLoaded = false;
  bool mUnloading = false;
  std::vector<std::unique_ptr<GameObject>> mRoots;
};

// Builds the contents of a scene.
using SceneBuilder = std::function<void(Scene&)>;

// The builders of every scene by name, registered once at program start.
struct SceneRegistry {
  // Replaces an earlier builder of the same name.
  static void Register(const std::string& name, SceneBuilder builder);
  static bool Has(const std::string& name);
  static const SceneBuilder* Find(const std::string& name);
};

// A scene load or unload in flight. `succeeded` and `error` are valid once done.
class SceneOperation : public AsyncOperation {
 public:
  explicit SceneOperation(std::string sceneName) : mSceneName(std::move(sceneName)) {}
  const std::string& sceneName() const { return mSceneName; }
  bool succeeded() const { return mSucceeded; }
  const std::string& error() const { return mError; }

 private:
  friend class World;
  void Finish(bool ok, std::string error = {}) {
    mSucceeded = ok;
    mError = std::move(error);
    Complete();
  }
  std::string mSceneName;
  bool mSucceeded = false;
  std::string mError;
};

}  // namespace eng
