// The world: every scene, object and routine of the running game, the clock,
// and the frame loop. One world at a time is current (World::Current()); game
// statics read time and start requests through it. Main thread only.
//
// ---------------------------------------------------------------------------
// The order of one frame (World::Frame), fixed and pinned by a test:
//   1. input      platform input and pumps (window events, touches, network
//                 completions), then text messages sent by name last frame
//   2. time       the frame time from the clock, clamped to kMaximumDeltaTime
//   3. scenes     pending scene loads are built and unloads carried out
//   4. updates    Start() for components not started yet, then Update() for
//                 every active and enabled component, in tree order
//   5. routines   routines waiting for a frame, for seconds, for a condition
//                 or for an operation resume (in the order they were started)
//   6. layout, then rendering (hooks added by the UI layer)
//   7. end of frame  routines waiting for the end of the frame
//   8. destroys   objects and components destroyed this frame go, with
//                 OnDisable/OnDestroy
// While the app is away (in the background) no frame runs at all.
//
// The component lifecycle:
//   Awake (on-create) once, when the component is on an active object (at
//   once when added to one, else when the object first becomes active; while
//   a scene or template is being built, after the whole build). OnEnable each
//   time it becomes active and enabled, OnDisable each time it stops being so.
//   Start once, before its first Update. Update once a frame while active and
//   enabled. OnDestroy once, when destroyed (if it had woken). Deactivating an
//   object stops the routines of every component under it; destroying stops
//   them at the call. A routine that waits for another routine resumes when
//   that one ends, whether it finished or was stopped.
// ---------------------------------------------------------------------------
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace eng {

enum class FramePhase { Input, Layout, Render };

class World {
 public:
  // Becomes the current world until destroyed.
  explicit World(std::unique_ptr<Clock> clock);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world, or nullptr.
  static World* Current();

  Clock& clock() const { return *mClock; }
  const FrameTime& time() const { return mTime; }
  void SetTimeScale(double scale) { mTime.timeScale = scale < 0 ? 0 : scale; }
  Routines& routines() { return mRoutines; }

  // Builds the first scene at once; it lives as long as the world. Returns
  // nullptr (with an error logged) when no builder has that name.
  Scene* LoadFirstScene(const std::string& name);
  // Loads a scene next to the open ones; completes on a later frame. A name
  // with no builder gives a failed operation and an error line.
  std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name);
  // Unloads a scene on a later frame, destroying what is still in it. The
  // first scene cannot be unloaded.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene* scene);
  // A loaded scene by name, or nullptr.
  Scene* GetSceneByName(const std::string& name) const;
  int sceneCount() const { return static_cast<int>(mScenes.size()); }
  Scene* sceneAt(int index) const { return mScenes[index].get(); }
  // Where objects created without a parent go: the first scene.
  Scene* activeScene() const;

  // A new object under `parent`, or a root of the active scene.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Moves a root object (or any object, which is then unparented) to `scene`.
  void MoveObjectToScene(GameObject* object, Scene* scene);
  // The first active object with this name, in scene and tree order.
  GameObject* FindObject(const std::string& name) const;

  // Delivers `text` to the handlers registered under `method` on the
  // components of the object named `objectName`, on the next frame.
  void SendMessageTo(std::string objectName, std::string method, std::string text);

  // Runs one frame (see the order above). Returns false, doing nothing, while
  // the app is away.
  bool Frame();

  // The app going to the background and coming back. Going away delivers
  // OnApplicationFocus(false) then OnApplicationPause(true); coming back
  // delivers OnApplicationPause(false) then OnApplicationFocus(true), and the
  // next frame's time does not include the time away.
  void SetAway(bool away);
  bool away() const { return mAway; }

  void AddFrameHook(FramePhase phase, std::function<void()> hook);

  void RequestQuit() { mQuitRequested = true; }
  bool quitRequested() const { return mQuitRequested; }

  // While a scope lives, on-create and on-enable hooks of newly active
  // components wait, so builders can set fields before the hooks run.
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& mWorld;
  };

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(Object* object);

  void ComponentBecameActive(Component* component);
  void ComponentBecameInactive(Component* component);
  void FlushPendingActivation();
  void ScheduleDestroy(Object* object);
  void DestroyNow(Object* object);
  void DestroyObjectTree(GameObject* object);
  void RunDestroyHooks(GameObject* object);
  void RunComponentDestroyHooks(Component* component);
  void StopRoutinesInTree(GameObject* object);
  void CollectComponents(std::vector<Component*>& out, bool activeOnly) const;
  void RunSceneOperations();
  void DeliverMessages();
  // Calls a focus or pause hook on every awake, active and enabled component.
  void Broadcast(void (Component::*hook)(bool), bool value);
  void UpdateTime();

  std::unique_ptr<Clock> mClock;
  FrameTime mTime;
  double mLastRealtime = 0;
  Routines mRoutines;
  std::vector<std::unique_ptr<Scene>> mScenes;
  struct PendingScene {
    std::string name;
    Ref<Scene> scene;  // set for unloads
    std::shared_ptr<SceneOperation> op;
    bool unload = false;
  };
  std::vector<PendingScene> mPendingScenes;
  struct Message {
    std::string object, method, text;
  };
  std::vector<Message> mMessages;
  std::vector<std::function<void()>> mHooks[3];
  std::vector<std::shared_ptr<LifeToken>> mPendingDestroy;
  std::vector<Ref<Component>> mPendingActivation;
  std::vector<Component*> mFrameComponents;
  int mBuildDepth = 0;
  bool mAway = false;
  bool mQuitRequested = false;
  World* mPrevious = nullptr;
};

}  // namespace eng
