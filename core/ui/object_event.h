// Scene-bound events whose listeners receive one argument: any value, a
// number or a text. The purchase buttons report a failure through one.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

// Events with a float or a text add nothing to the engine's bound event.
using FloatEvent = eng::BoundEvent<float>;
using StringEvent = eng::BoundEvent<std::string>;

// An event with one value of any kind. Listeners bound by the scene builder
// ("persistent") name a method of a target component; listeners added at run
// time are plain callables. Main thread only.
//
// Invoke calls every listener, persistent ones first, each in the order
// bound. InvokeWithArgument with a value reaches only the persistent
// listeners, the way a message sent by method name reaches its component;
// with no value (an empty std::any) it is an ordinary Invoke. Listeners whose
// target or owner is gone are skipped.
class ObjectEvent {
 public:
  using Function = std::function<void(const std::any&)>;

  // `method` names what is called on `target`, for the log and for tests.
  void AddPersistentListener(const eng::Component* target, std::string method, Function fn);
  // Returns an id for RemoveListener.
  int AddListener(Function fn, const eng::Object* owner = nullptr);
  void RemoveListener(int id);
  int persistentCount() const { return static_cast<int>(mPersistent.size()); }
  int listenerCount() const { return mRuntime.listenerCount(); }

  void Invoke(const std::any& argument);
  void InvokeWithArgument(const std::any& argument);

 private:
  struct Persistent {
    eng::Ref<eng::Component> target;
    std::string method;
    Function fn;
  };
  std::vector<Persistent> mPersistent;
  eng::BoundEvent<const std::any&> mRuntime;
};
