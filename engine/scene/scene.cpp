// Scene contents and the registry of scene builders.
#include "engine/scene/scene.h"

#include <map>

#include "engine/scene/game_object.h"

namespace eng {
namespace {
// Creates a scene's root objects and keeps the scene builders in one map by name, made on first
// use so that registering works at any point of program start-up.
std::map<std::string, SceneBuilder>& Builders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(mRoots.size());
  // The pointers are borrowed; the scene keeps ownership.
  for (const auto& r : mRoots) out.push_back(r.get());
  return out;
}

GameObject* Scene::CreateRoot(std::string name) {
  mRoots.push_back(std::unique_ptr<GameObject>(new GameObject(*mWorld, this, std::move(name))));
  return mRoots.back().get();
}

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }

bool SceneRegistry::Has(const std::string& name) { return Builders().count(name) != 0; }

// The pointer stays valid while other names are registered; registering the same name again
// changes the builder it points to.
const SceneBuilder* SceneRegistry::Find(const std::string& name) {
  auto it = Builders().find(name);
  return it == Builders().end() ? nullptr : &it->second;
}

}  // namespace eng
