// The object tree: children, activation and re-parenting.
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Collects the components whose active-in-hierarchy follows `root`'s: the
// subtree without the branches that are inactive on their own.
void CollectFollowing(GameObject* root, std::vector<Ref<Component>>& out) {
  // The root's own flag is not tested: when SetActive(false) gets here the flag is already false,
  // yet its components still have to be told. A child that is inactive on its own was inactive
  // before and stays so, hence its branch is skipped.
  for (int i = 0; i < root->componentCount(); ++i) out.emplace_back(root->component(i));
  for (int i = 0; i < root->childCount(); ++i) {
    GameObject* child = root->child(i);
    if (child->activeSelf()) CollectFollowing(child, out);
  }
}

}  // namespace

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : mWorld(&world), mScene(scene), mName(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->mParent) {
    if (!o->mActiveSelf) return false;
  }
  return true;
}

int GameObject::siblingIndex() const {
  const auto& list = mParent ? mParent->mChildren : mScene->mRoots;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = mParent ? mParent->mChildren : mScene->mRoots;
  const int from = siblingIndex();
  if (from < 0) return;
  const int last = static_cast<int>(list.size()) - 1;
  // `to` is the index after the move, not before it. Moving A in [A, B, C, D] to 2 first leaves
  // [B, C, D], then inserts at 2 for [B, C, A, D]. Clamping to the old last index also keeps the
  // insert in range, since the list is one shorter by then.
  const int to = std::clamp(index, 0, last);
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void GameObject::SetActive(bool active) {
  if (active == mActiveSelf) return;
  const bool wasActive = activeInHierarchy();
  mActiveSelf = active;
  const bool nowActive = activeInHierarchy();
  // Under an inactive parent only the flag is stored; the components hear of it when that ancestor
  // becomes active and this branch is collected.
  if (wasActive == nowActive || mDestroying) return;
  NotifyActivity(nowActive);
}

// Tells the components under this object that their activity changed.
void GameObject::NotifyActivity(bool nowActive) {
  // The list is gathered before any component is told, because hooks may destroy components or
  // change the tree. Dead entries then read as null, and activity is checked again below in case
  // an earlier hook switched the object off.
  std::vector<Ref<Component>> affected;
  CollectFollowing(this, affected);
  for (auto& ref : affected) {
    Component* c = ref.get();
    if (!c) continue;
    if (nowActive) {
      if (c->gameObject().activeInHierarchy()) mWorld->ComponentBecameActive(c);
    } else {
      mWorld->ComponentBecameInactive(c);
    }
  }
}

GameObject* GameObject::CreateChild(std::string name) {
  auto child = std::unique_ptr<GameObject>(new GameObject(*mWorld, mScene, std::move(name)));
  child->mParent = this;
  GameObject* raw = child.get();
  mChildren.push_back(std::move(child));
  return raw;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  mScene = scene;
  for (auto& c : mChildren) c->SetSceneRecursive(scene);
}

bool GameObject::SetParent(GameObject* parent) {
  if (parent == mParent) return true;
  // The walk starts at the new parent itself, so parenting an object to itself is refused along
  // with any of its descendants.
  for (GameObject* p = parent; p; p = p->mParent) {
    if (p == this) {
      Log::Error("Cannot parent '" + mName + "' under itself or one of its children");
      return false;
    }
  }
  // Has to be read before mParent changes, as the answer depends on the ancestors.
  const bool wasActive = activeInHierarchy();
  auto& from = mParent ? mParent->mChildren : mScene->mRoots;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  if (it == from.end()) return false;
  // Holds ownership while the object is in neither list; erasing the entry without this move would
  // destroy the whole subtree.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  if (parent) {
    mParent = parent;
    parent->mChildren.push_back(std::move(self));
    SetSceneRecursive(parent->mScene);
  } else {
    mParent = nullptr;
    mScene->mRoots.push_back(std::move(self));
  }
  RectTransform::Changed();
  mRect.NotifyIfSizeChanged();
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && !mDestroying) {
    // Re-parenting under an inactive parent (or out of one) flips activity.
    NotifyActivity(nowActive);
  }
  return true;
}

GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (const auto& c : at->mChildren) {
      if (c->mName == part) {
        next = c.get();
        break;
      }
    }
    // For "a/b" the first pass takes "a" and moves on past the slash, and the second finds no
    // further slash and returns "b", or null. Only the first child with a matching name is
    // followed, and inactive children are found too.
    if (!next || slash == std::string::npos) return const_cast<GameObject*>(next);
    at = next;
    start = slash + 1;
  }
  return nullptr;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before the world is told, since hooks that run from there reach their object through this
  // pointer. On an inactive object nothing runs yet; NotifyActivity picks the component up later.
  raw->mObject = this;
  mComponents.push_back(std::move(component));
  if (mDestroying) {
    raw->mDestroying = true;
  } else if (activeInHierarchy()) {
    mWorld->ComponentBecameActive(raw);
  }
  return raw;
}

}  // namespace eng
