// Loads a scene next to the open ones and adopts the component of type T
// found in it, so the component outlives its scene.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

enum class LoadStatus : int { NotLoaded = 0, Loading = 1, Loaded = 2 };

// Serves one load unless reset. Main thread only.
template <class T>
class SceneLoader : public eng::Component {
 public:
  // The scene to load; set before Load.
  std::string SceneName;

  // Written by the loader only.
  LoadStatus State = LoadStatus::NotLoaded;
  eng::Ref<T> TargetComponent;

  // Loads SceneName additively; for every root of the scene in order, the T
  // on an active object in it is moved (deactivated) under this loader's
  // object and becomes TargetComponent, and a root without one is destroyed.
  // State is Loading from the call until the load ends, then Loaded with a
  // target, or NotLoaded. The scene is then unloaded (not waited for).
  virtual eng::Routine Load();
  // Starts Load on the loader itself.
  void LoadAsync() { StartRoutine(Load()); }
  void ResetState() { State = LoadStatus::NotLoaded; }
};

template <class T>
eng::Routine SceneLoader<T>::Load() {
  if (State != LoadStatus::NotLoaded) co_return;
  eng::Ref<SceneLoader<T>> self(this);
  State = LoadStatus::Loading;
  eng::World& world = gameObject().world();
  const std::string name = SceneName;
  co_await world.LoadSceneAsync(name);
  if (!self) co_return;
  eng::Scene* scene = world.GetSceneByName(name);
  if (scene == nullptr || !scene->isLoaded()) {
    State = LoadStatus::NotLoaded;
    co_return;
  }
  State = LoadStatus::Loaded;
  const std::vector<eng::GameObject*> roots = scene->GetRootGameObjects();
  for (eng::GameObject* root : roots) {
    T* found = root->GetComponentInChildren<T>(false);
    if (found == nullptr) {
      eng::Destroy(root);
      continue;
    }
    eng::GameObject& object = found->gameObject();
    object.SetParent(&gameObject());
    object.SetActive(false);
    TargetComponent = found;
  }
  if (TargetComponent) {
    eng::Log::Info("SceneLoader: loaded scene: " + name);
  } else {
    eng::Log::Error("SceneLoader: found no target component in scene: " + name);
    State = LoadStatus::NotLoaded;
  }
  world.UnloadSceneAsync(scene);
}
