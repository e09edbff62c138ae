// Weak handles to engine objects. Game code keeps a Ref to anything it does not
// own; the Ref reads as empty once its object is destroyed, so calling into a
// destroyed object through a handle is impossible. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

class Object;

// Shared between an object and every handle to it; the object clears `target`
// in its destructor.
struct LifeToken {
  Object* target = nullptr;
};

// Base of everything a handle can point at (scene objects and components).
// Not copyable: identity matters.
class Object {
 public:
  Object() : mToken(std::make_shared<LifeToken>(LifeToken{this})) {}
  virtual ~Object() { mToken->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& lifeToken() const { return mToken; }

 private:
  std::shared_ptr<LifeToken> mToken;
};

// A weak handle: get() returns the object while it lives, nullptr after.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle converts implicitly, like a pointer
  Ref(T* object) : mPtr(object) {  // NOLINT: handles are made from pointers everywhere
    if (object) mToken = static_cast<const Object*>(object)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const { return (mToken && mToken->target) ? mPtr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle once pointed at something that is gone now.
  bool expired() const { return mToken && !mToken->target; }
  void reset() {
    mToken.reset();
    mPtr = nullptr;
  }

  // Handles compare by the identity of what they point at; two empty or
  // destroyed handles compare equal, like two nulls.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<LifeToken> mToken;
  T* mPtr = nullptr;
};

}  // namespace eng
