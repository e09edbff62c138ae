// The frame loop, activation, deferred destruction and scene operations. The
// order of a frame is documented in world.h.
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/base/date_time.h"
#include "engine/base/log.h"

namespace eng {
namespace {
// Runs a world from construction to teardown: each Frame delivers messages, advances time, carries
// out scene operations, updates components, resumes routines and finally destroys what was
// scheduled. Requests made during a frame go into queues that are drained at fixed points, so
// objects are not freed while updates walk over them. Activation hooks are likewise held back
// while a BuildScope is open. Since hooks can change the world, loops that call them work on
// copies and check each entry again before using it.
World* gCurrent = nullptr;

// Lists an object's components before those of its children. An inactive object cuts off its whole
// subtree when activeOnly is set.
void CollectTree(GameObject* object, std::vector<Component*>& out, bool activeOnly) {
  if (activeOnly && !object->activeSelf()) return;
  for (int i = 0; i < object->componentCount(); ++i) out.push_back(object->component(i));
  for (int i = 0; i < object->childCount(); ++i) CollectTree(object->child(i), out, activeOnly);
}

}  // namespace

World::World(std::unique_ptr<Clock> clock)
    : mClock(std::move(clock)),
      mRoutines([this] { return Routines::Clocks{mTime.frameCount, mTime.time, mClock->RealtimeSeconds()}; }) {
  // Makes the first frame measure its time from here instead of from the clock's zero.
  mLastRealtime = mClock->RealtimeSeconds();
  mTime.realtimeSinceStartup = mLastRealtime;
  // Worlds form a chain: the destructor makes the previous one current again, which relies on
  // worlds being destroyed in reverse order of creation.
  mPrevious = gCurrent;
  gCurrent = this;
  // Dates read the world's wall clock, so a test clock moves them too.
  const Clock* wall = mClock.get();
  DateTime::SetWallClock([wall] { return wall->WallClock(); });
}

World::~World() {
  // Routines first, so no routine resumes while the objects go.
  std::vector<Component*> all;
  CollectComponents(all, false);
  std::vector<RoutineHandle> routines;
  for (Component* c : all) routines.insert(routines.end(), c->mRoutines.begin(), c->mRoutines.end());
  mRoutines.StopAll(routines);
  // All destroy hooks run, newest scene first, before any root is freed, so a hook can still reach
  // objects in other scenes.
  for (auto it = mScenes.rbegin(); it != mScenes.rend(); ++it) {
    Scene* scene = it->get();
    for (auto& root : scene->mRoots) RunDestroyHooks(root.get());
  }
  while (!mScenes.empty()) {
    auto scene = std::move(mScenes.back());
    mScenes.pop_back();
    scene->mRoots.clear();
  }
  // The wall clock function holds a plain pointer to this world's clock, so it must be replaced
  // before that clock goes.
  gCurrent = mPrevious;
  if (gCurrent) {
    const Clock* wall = &gCurrent->clock();
    DateTime::SetWallClock([wall] { return wall->WallClock(); });
  } else {
    DateTime::SetWallClock(nullptr);
  }
}

World* World::Current() { return gCurrent; }

Scene* World::activeScene() const { return mScenes.empty() ? nullptr : mScenes.front().get(); }

// Builds the scene at once instead of queueing it, and returns null for an unregistered name.
Scene* World::LoadFirstScene(const std::string& name) {
  const SceneBuilder* builder = SceneRegistry::Find(name);
  if (!builder) {
    Log::Error("[Scenes] No scene named '" + name + "' is registered");
    return nullptr;
  }
  mScenes.push_back(std::unique_ptr<Scene>(new Scene(*this, name)));
  Scene* scene = mScenes.back().get();
  {
    BuildScope scope(*this);
    (*builder)(*scene);
    // Set inside the scope, because the held-back Awake and OnEnable hooks run when the scope
    // closes and should find the scene loaded.
    scene->mLoaded = true;
  }
  return scene;
}

std::shared_ptr<SceneOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneOperation>(name);
  if (!SceneRegistry::Has(name)) {
    Log::Error("[Scenes] Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
  }
  // An unknown name is queued as well, so its operation fails during a frame's scene step, and the
  // caller handles success and failure the same way.
  mPendingScenes.push_back({name, nullptr, op, false});
  return op;
}

std::shared_ptr<SceneOperation> World::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<SceneOperation>(scene ? scene->name() : std::string());
  if (scene && scene == activeScene()) {
    Log::Error("[Scenes] The first scene cannot be unloaded");
    // A null scene is still queued, and RunSceneOperations then finishes the operation as failed.
    scene = nullptr;
  } else if (scene) {
    scene->mUnloading = true;
  }
  mPendingScenes.push_back({op->sceneName(), scene, op, true});
  return op;
}

// With several loaded scenes of one name the earliest in the list wins. A scene still being built
// is not found.
Scene* World::GetSceneByName(const std::string& name) const {
  for (const auto& s : mScenes) {
    if (s->mLoaded && s->mName == name) return s.get();
  }
  return nullptr;
}

void World::RunSceneOperations() {
  if (mPendingScenes.empty()) return;
  // Taken into a local list, so operations requested by a builder or a hook wait for the next
  // frame.
  auto pending = std::move(mPendingScenes);
  mPendingScenes.clear();
  for (auto& p : pending) {
    if (p.unload) {
      Scene* scene = p.scene.get();
      if (!scene) {
        p.op->Finish(false, "no such scene to unload");
        continue;
      }
      // Cleared first, so destroy hooks no longer find the scene by name. The loop below runs
      // until no root is left, which also covers roots that hooks add.
      scene->mLoaded = false;
      while (!scene->mRoots.empty()) DestroyObjectTree(scene->mRoots.back().get());
      std::erase_if(mScenes, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
      p.op->Finish(true);
    } else {
      const SceneBuilder* builder = SceneRegistry::Find(p.name);
      if (!builder) {
        p.op->Finish(false, "no scene named '" + p.name + "' is registered");
        continue;
      }
      if (mScenes.empty()) {
        Log::Warning("[Scenes] Loading '" + p.name + "' with no first scene; it becomes the first scene");
      }
      mScenes.push_back(std::unique_ptr<Scene>(new Scene(*this, p.name)));
      Scene* loaded = mScenes.back().get();
      {
        BuildScope scope(*this);
        (*builder)(*loaded);
        loaded->mLoaded = true;
      }
      p.op->Finish(true);
    }
  }
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  if (parent) return parent->CreateChild(std::move(name));
  // Without any scene, a loaded one named "Untitled" is made to hold the object.
  if (mScenes.empty()) {
    mScenes.push_back(std::unique_ptr<Scene>(new Scene(*this, "Untitled")));
    mScenes.back()->mLoaded = true;
  }
  return activeScene()->CreateRoot(std::move(name));
}

void World::MoveObjectToScene(GameObject* object, Scene* scene) {
  if (!object || !scene) return;
  // Only roots are listed in a scene's mRoots, so a child has to leave its parent before it can be
  // moved.
  if (object->parent()) object->SetParent(nullptr);
  if (object->scene() == scene) return;
  auto& from = object->scene()->mRoots;
  auto it = std::find_if(from.begin(), from.end(), [object](const auto& p) { return p.get() == object; });
  if (it == from.end()) return;
  auto self = std::move(*it);
  from.erase(it);
  scene->mRoots.push_back(std::move(self));
  object->SetSceneRecursive(scene);
}

GameObject* World::FindObject(const std::string& name) const {
  std::vector<GameObject*> stack;
  for (const auto& s : mScenes) {
    for (const auto& root : s->mRoots) {
      stack.push_back(root.get());
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) continue;
        if (o->name() == name) return o;
        // Pushed in reverse so that the first child is popped first: for A with children B and C
        // the visit order is A, B, C.
        for (int i = o->childCount() - 1; i >= 0; --i) stack.push_back(o->child(i));
      }
    }
  }
  return nullptr;
}

void World::SendMessageTo(std::string objectName, std::string method, std::string text) {
  mMessages.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void World::DeliverMessages() {
  if (mMessages.empty()) return;
  // Messages sent by a handler land in the emptied queue and are delivered in the next frame.
  auto messages = std::move(mMessages);
  mMessages.clear();
  for (auto& m : messages) {
    GameObject* target = FindObject(m.object);
    if (!target) {
      Log::Warning("[Messages] No active object named '" + m.object + "' to receive " + m.method);
      continue;
    }
    bool delivered = false;
    // A handler may destroy components of the target, so they are held by Ref and checked again
    // before each call.
    std::vector<Ref<Component>> receivers;
    for (int i = 0; i < target->componentCount(); ++i) receivers.emplace_back(target->component(i));
    for (auto& ref : receivers) {
      Component* c = ref.get();
      if (!c || c->isDestroying()) continue;
      auto it = c->mMessages.find(m.method);
      if (it == c->mMessages.end()) continue;
      auto handler = it->second;  // the handler may replace itself
      handler(m.text);
      delivered = true;
    }
    if (!delivered) Log::Warning("[Messages] '" + m.object + "' has no receiver for " + m.method);
  }
}

void World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  mHooks[static_cast<int>(phase)].push_back(std::move(hook));
}

void World::UpdateTime() {
  const double now = mClock->RealtimeSeconds();
  double raw = now - mLastRealtime;
  mLastRealtime = now;
  // After a 2 s stall at time scale 0.5, raw becomes 1/3 and deltaTime 1/6. A clock that steps
  // back gives 0.
  raw = std::clamp(raw, 0.0, kMaximumDeltaTime);
  mTime.unscaledDeltaTime = raw;
  mTime.deltaTime = raw * mTime.timeScale;
  mTime.time += mTime.deltaTime;
  mTime.unscaledTime += raw;
  mTime.realtimeSinceStartup = now;
}

void World::CollectComponents(std::vector<Component*>& out, bool activeOnly) const {
  out.clear();
  for (const auto& s : mScenes) {
    for (const auto& root : s->mRoots) CollectTree(root.get(), out, activeOnly);
  }
}

bool World::Frame() {
  // While away nothing advances, not even the frame count.
  if (mAway) return false;
  ++mTime.frameCount;

  // 1. input
  for (auto& hook : mHooks[static_cast<int>(FramePhase::Input)]) hook();
  DeliverMessages();
  // 2. time
  UpdateTime();
  // 3. scenes
  RunSceneOperations();
  // 4. updates
  CollectComponents(mFrameComponents, true);
  // Start runs for all listed components before the first Update. Components added meanwhile are
  // not in the list and wait for the next frame. The plain pointers rely on ScheduleDestroy only
  // queueing objects here.
  for (Component* c : mFrameComponents) {
    if (!c->mStarted && c->mAwoken && !c->mDestroying && c->isActiveAndEnabled()) {
      c->mStarted = true;
      c->Start();
    }
  }
  for (Component* c : mFrameComponents) {
    // Tested per component, since an earlier Update may have disabled or destroyed this one.
    if (c->mStarted && !c->mDestroying && c->isActiveAndEnabled()) c->Update();
  }
  mFrameComponents.clear();
  // 5. routines
  mRoutines.ResumeFrameWaits();
  // 6. layout and rendering
  for (auto& hook : mHooks[static_cast<int>(FramePhase::Layout)]) hook();
  for (auto& hook : mHooks[static_cast<int>(FramePhase::Render)]) hook();
  // 7. end of frame
  mRoutines.ResumeEndOfFrame();
  // 8. destroys
  for (size_t i = 0; i < mPendingDestroy.size(); ++i) {
    // The loop goes by index because destroy hooks may append further entries, which are then
    // handled in this same pass. The target is null if the object has already gone, for example
    // along with its parent.
    Object* target = mPendingDestroy[i]->target;
    if (target) DestroyNow(target);
  }
  mPendingDestroy.clear();
  return true;
}

void World::SetAway(bool away) {
  if (away == mAway) return;
  if (away) {
    Broadcast(&Component::OnApplicationFocus, false);
    Broadcast(&Component::OnApplicationPause, true);
    mAway = true;
  } else {
    mAway = false;
    // Restarts the measurement, so after 60 s away the next frame counts only the time since the
    // return. Waits in real seconds do see those 60 s.
    mLastRealtime = mClock->RealtimeSeconds();
    Broadcast(&Component::OnApplicationPause, false);
    Broadcast(&Component::OnApplicationFocus, true);
  }
}

void World::Broadcast(void (Component::*hook)(bool), bool value) {
  std::vector<Component*> list;
  CollectComponents(list, true);
  // Hooks may destroy or disable components further down the list, so each is looked up and tested
  // again before its call.
  std::vector<Ref<Component>> refs(list.begin(), list.end());
  for (auto& r : refs) {
    Component* c = r.get();
    if (c && c->mAwoken && !c->mDestroying && c->isActiveAndEnabled()) (c->*hook)(value);
  }
}

// --- activation ---------------------------------------------------------

void World::ComponentBecameActive(Component* c) {
  // During a build the hooks are postponed, so Awake does not run on a half-built tree.
  if (mBuildDepth > 0) {
    mPendingActivation.emplace_back(c);
    return;
  }
  if (c->mDestroying) return;
  if (!c->mAwoken) {
    c->mAwoken = true;
    c->Awake();
  }
  // Checked after Awake, which may have disabled or destroyed the component. mEnableNotified pairs
  // each OnEnable with one OnDisable.
  if (c->mEnabled && !c->mEnableNotified && !c->mDestroying && c->gameObject().activeInHierarchy()) {
    c->mEnableNotified = true;
    c->OnEnable();
  }
}

void World::ComponentBecameInactive(Component* c) {
  // Routines stop before OnDisable runs, and a component that never got OnEnable gets no
  // OnDisable.
  if (!c->mRoutines.empty()) c->StopAllRoutines();
  if (c->mEnableNotified) {
    c->mEnableNotified = false;
    c->OnDisable();
  }
}

World::BuildScope::BuildScope(World& world) : mWorld(world) { ++mWorld.mBuildDepth; }

World::BuildScope::~BuildScope() {
  // Scopes nest: with a build inside a build the depth goes 1, 2, 1, 0, and only the last step
  // releases the hooks.
  if (--mWorld.mBuildDepth == 0) mWorld.FlushPendingActivation();
}

void World::FlushPendingActivation() {
  while (!mPendingActivation.empty()) {
    auto pending = std::move(mPendingActivation);
    mPendingActivation.clear();
    for (auto& ref : pending) {
      Component* c = ref.get();
      // A component that was deactivated or destroyed before the build ended is dropped without
      // any hook.
      if (c && !c->mDestroying && c->gameObject().activeInHierarchy()) ComponentBecameActive(c);
    }
  }
}

// --- destruction --------------------------------------------------------

void World::ScheduleDestroy(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->mDestroying) return;
    // Also marks the whole tree as destroying, so a second request for the same object returns at
    // the test above.
    StopRoutinesInTree(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->mDestroying) return;
    c->mDestroying = true;
    auto routines = std::move(c->mRoutines);
    c->mRoutines.clear();
    mRoutines.StopAll(routines);
  } else {
    return;
  }
  // The token is queued instead of the pointer, because the object may be freed before the queue
  // is worked through.
  mPendingDestroy.push_back(object->lifeToken());
}

// OnDisable (when enabled) then OnDestroy (when it had woken), once each.
void World::RunComponentDestroyHooks(Component* c) {
  if (c->mEnableNotified) {
    // Each flag is cleared before its hook, so a hook that leads back here does not run twice.
    c->mEnableNotified = false;
    c->OnDisable();
  }
  if (c->mAwoken) {
    c->mAwoken = false;
    c->OnDestroy();
  }
}

void World::RunDestroyHooks(GameObject* object) {
  std::vector<Ref<Component>> comps;
  // An object's own components come before its children. Refs are used because a hook may free
  // siblings or children.
  for (auto& c : object->mComponents) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    c->mDestroying = true;
    RunComponentDestroyHooks(c);
  }
  std::vector<Ref<GameObject>> children;
  for (auto& child : object->mChildren) children.emplace_back(child.get());
  for (auto& ref : children) {
    if (GameObject* child = ref.get()) RunDestroyHooks(child);
  }
}

void World::StopRoutinesInTree(GameObject* object) {
  std::vector<RoutineHandle> routines;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The marking and gathering cover the whole tree before anything is stopped, so a routine in
    // one object is not woken by the end of one in another.
    o->mDestroying = true;
    for (auto& c : o->mComponents) {
      c->mDestroying = true;
      routines.insert(routines.end(), c->mRoutines.begin(), c->mRoutines.end());
      c->mRoutines.clear();
    }
    for (auto& child : o->mChildren) stack.push_back(child.get());
  }
  mRoutines.StopAll(routines);
}

void World::DestroyObjectTree(GameObject* object) {
  Ref<GameObject> ref(object);
  object->mDestroying = true;
  StopRoutinesInTree(object);
  RunDestroyHooks(object);
  // A hook may already have destroyed the object, in which case neither it nor its parent may be
  // touched.
  if (!ref) return;
  auto& list = object->mParent ? object->mParent->mChildren : object->mScene->mRoots;
  auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
  if (it != list.end()) {
    // Ownership moves out and the emptied slot is erased first, so the object's destructor runs
    // when its list no longer contains it.
    auto doomed = std::move(*it);
    list.erase(it);
  }
}

void World::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Ref<Component> ref(c);
    // The component's routines were already stopped when the destroy was scheduled, so only its
    // hooks and its removal from the object remain.
    RunComponentDestroyHooks(c);
    if (!ref) return;
    auto& list = c->mObject->mComponents;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
      auto doomed = std::move(*it);
      list.erase(it);
    }
  }
}

}  // namespace eng
