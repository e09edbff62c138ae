// One-argument scene events: the persistent-only path of a raise with a value.
#include "core/ui/object_event.h"

#include <utility>

void ObjectEvent::AddPersistentListener(const eng::Component* target, std::string method, Function fn) {
  mPersistent.push_back({eng::Ref<eng::Component>(const_cast<eng::Component*>(target)), std::move(method), std::move(fn)});
}

int ObjectEvent::AddListener(Function fn, const eng::Object* owner) { return mRuntime.AddListener(std::move(fn), owner); }

void ObjectEvent::RemoveListener(int id) { mRuntime.RemoveListener(id); }

void ObjectEvent::Invoke(const std::any& argument) {
  // A copy: a listener may bind or destroy others while we raise.
  const std::vector<Persistent> persistent = mPersistent;
  for (const Persistent& p : persistent) {
    if (p.target && p.fn) p.fn(argument);
  }
  mRuntime.Invoke(argument);
}

void ObjectEvent::InvokeWithArgument(const std::any& argument) {
  if (!argument.has_value()) {
    Invoke(argument);
    return;
  }
  const std::vector<Persistent> persistent = mPersistent;
  for (const Persistent& p : persistent) {
    if (p.target && p.fn) p.fn(argument);
  }
}
