// Tells the place-your-finger countdown how long the player was away from the
// app, measured on the real-time clock, which keeps running in the background.
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

// One subscriber: what to call with the seconds away, and who it belongs to,
// so an equal subscriber (same object, same method) can be removed again.
class RefocusCallback {
 public:
  // A method of a component or object; skipped once that object is gone.
  template <class C>
  RefocusCallback(C* owner, void (C::*method)(float))
      : mOwner(owner),
        mKey(eng::HandlerKey::Of(method)),
        mFunction([owner, method](float seconds) { (owner->*method)(seconds); }) {}
  // A free function.
  RefocusCallback(void (*function)(float))  // NOLINT: passed inline like a delegate
      : mKey(eng::HandlerKey::Of(function)), mFunction(function) {}
  // Any callable, named by `key` within `owner` (may be null).
  RefocusCallback(const eng::Object* owner, eng::HandlerKey key, std::function<void(float)> function)
      : mOwner(owner), mKey(std::move(key)), mFunction(std::move(function)) {}

 private:
  friend class OSFocusHandler;
  const eng::Object* mOwner = nullptr;
  eng::HandlerKey mKey;
  std::function<void(float)> mFunction;
};

// A component that, while switched on, notes when the app loses focus and,
// when it comes back, calls every subscriber (in registration order, once per
// registration) with the seconds it was away. Main thread only; subscribers
// run inside the focus notification.
class OSFocusHandler : public eng::Component {
 public:
  // Adds at the end; the same callback may be added more than once.
  void Subscribe(const RefocusCallback& callback);
  // Removes the last registration equal to `callback`; nothing if none.
  void Unsubscribe(const RefocusCallback& callback);
  // Focus changes are only handled while active (off by default).
  void SetActive(bool active) { mIsActive = active; }
  bool IsActive() const { return mIsActive; }

  // Seconds away measured at the last return; 0 while away.
  float GetLastTimeAway() const { return mLastTimeAway; }
  int subscriberCount() const { return mOnRefocused.count(); }

 protected:
  void OnApplicationFocus(bool hasFocus) override;

 private:
  void HandleFocusChanged(bool hasFocus);

  eng::Event<float> mOnRefocused;
  bool mHasFocus = true;
  float mLastTimeAway = 0;
  float mDefocusedAt = -1;  // real-time clock at the loss; -1 = none recorded
  bool mIsActive = false;
};
