// Behaviour attached to a scene object. The engine calls its hooks; game code
// overrides the ones it needs. Main thread only.
//
// The component lifecycle and the order of one frame are written down once, in
// engine/scene/world.h; this header only lists the hooks.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace eng {

class GameObject;
class World;

class Component : public Object {
 public:
  ~Component() override;

  // The object this component sits on. Valid for the component's whole life.
  GameObject& gameObject() const { return *mObject; }
  World& world() const;

  bool enabled() const { return mEnabled; }
  // Disabling stops per-frame updates and runs OnDisable; routines keep
  // running (as on the engine the game was written for).
  void SetEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Destroy() was called on it or on its object; it goes at the end of the frame.
  bool isDestroying() const { return mDestroying; }

  // Starts a routine owned by this component: it runs at once up to its first
  // wait. Refused (an ended handle is returned, with a warning) when the
  // component is not active, since its routines could never run.
  RoutineHandle StartRoutine(Routine routine);
  // Stops one routine for good; its locals are destroyed, no further code runs.
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Shortcuts to the object's own look-ups.
  template <class T>
  T* GetComponent() const;

  // Registers `handler` under `method`, so a text message sent by name to this
  // component's object reaches it (see World::SendMessageTo).
  void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);

 protected:
  Component() = default;

  // On-create: at once when added to an active object, else when the object
  // first becomes active. Runs once.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, before the component's first per-frame update.
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The object's rectangle changed size (its own setters, its parent's size,
  // a layout pass). Only for awake, active and enabled components.
  virtual void OnRectTransformDimensionsChange() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Routines;
  friend class RectTransform;

  GameObject* mObject = nullptr;
  bool mEnabled = true;
  bool mAwoken = false;
  bool mStarted = false;
  bool mDestroying = false;
  bool mEnableNotified = false;  // OnEnable ran and OnDisable has not yet
  std::vector<RoutineHandle> mRoutines;
  std::map<std::string, std::function<void(const std::string&)>> mMessages;
};

// Destroys an object or a component at the end of the current frame (children
// go with their object). Safe on null and on what is already being destroyed.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
  Destroy(static_cast<Object*>(ref.get()));
}

}  // namespace eng

#include "engine/scene/game_object.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return mObject->GetComponent<T>();
}
}  // namespace eng
