// A named object in a scene's tree: it owns its children (in order) and its
// components. Create objects through World or GameObject::CreateChild; destroy
// them with eng::Destroy. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/rect_transform.h"
#include "engine/scene/ref.h"

namespace eng {

class Component;
class Scene;
class World;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

  World& world() const { return *mWorld; }
  // The scene whose tree holds this object.
  Scene* scene() const { return mScene; }
  GameObject* parent() const { return mParent; }

  int childCount() const { return static_cast<int>(mChildren.size()); }
  GameObject* child(int index) const { return mChildren[index].get(); }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  bool activeSelf() const { return mActiveSelf; }
  bool activeInHierarchy() const;
  // Runs OnEnable/OnDisable (and pending on-create hooks) on every component
  // whose active-in-hierarchy changes; deactivation stops their routines.
  void SetActive(bool active);
  bool isDestroying() const { return mDestroying; }

  // Creates a child at the end of the child list (active).
  GameObject* CreateChild(std::string name);
  // Moves this object under `parent` (nullptr: a root of its current scene).
  // The local placement (anchors, anchored position, size delta, scale,
  // rotation) is kept. Refused when `parent` is this object or one
  // of its descendants.
  bool SetParent(GameObject* parent);

  // The object's rectangle and placement; lives as long as the object.
  RectTransform& rectTransform() { return mRect; }
  const RectTransform& rectTransform() const { return mRect; }

  // A direct child by name, or nullptr. A "a/b/c" path walks down the tree.
  GameObject* Find(const std::string& path) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Walks up from this object.
  template <class T>
  T* GetComponentInParent() const;

  int componentCount() const { return static_cast<int>(mComponents.size()); }
  Component* component(int index) const { return mComponents[index].get(); }

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  GameObject(World& world, Scene* scene, std::string name);

  Component* AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
  void SetSceneRecursive(Scene* scene);
  void NotifyActivity(bool nowActive);

  World* mWorld;
  Scene* mScene;
  GameObject* mParent = nullptr;
  std::string mName;
  bool mActiveSelf = true;
  bool mDestroying = false;
  RectTransform mRect{*this};  // before the children and components, so it outlives them
  std::vector<std::unique_ptr<GameObject>> mChildren;
  std::vector<std::unique_ptr<Component>> mComponents;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
  T* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : mComponents) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : mComponents) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : mComponents) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : mChildren) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->mParent) {
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace eng
