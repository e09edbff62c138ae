// Multicast events with the identity rules of the platform's delegates, and
// editor-bound events. Main thread only.
//
// Event<Args...>: a handler is registered with its owner (a component or an
// object, or none for a free function) and a key naming the method. The same
// handler may be added twice and then fires twice; Remove takes away the last
// equal registration. Raise calls the handlers registered when it began, in
// order, even if handlers add or remove others meanwhile; a handler whose
// owner has been destroyed is skipped and dropped.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ref.h"

namespace eng {

// Names the method of a registration: from a member-function pointer, a free
// function pointer, or a text tag.
class HandlerKey {
 public:
  HandlerKey(const char* tag) : mBytes(tag) {}  // NOLINT: tags are written inline
  HandlerKey(std::string tag) : mBytes(std::move(tag)) {}  // NOLINT
  template <class M>
  static HandlerKey Of(M method) {
    std::string bytes(sizeof(M) + 1, '\0');
    bytes[0] = '\x01';  // never equal to a text tag
    std::memcpy(bytes.data() + 1, &method, sizeof(M));
    return HandlerKey(std::move(bytes));
  }
  bool operator==(const HandlerKey& other) const { return mBytes == other.mBytes; }

 private:
  std::string mBytes;
};

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  void Add(const Object* owner, HandlerKey key, Function fn) {
    auto next = std::make_shared<List>(mList ? *mList : List{});
    next->push_back(Handler{owner ? owner->lifeToken() : nullptr, owner != nullptr, std::move(key), std::move(fn)});
    mList = std::move(next);
  }
  // Binds a method of `owner`: the usual form for components.
  template <class C>
  void Add(C* owner, void (C::*method)(Args...)) {
    Add(owner, HandlerKey::Of(method), [owner, method](Args... args) { (owner->*method)(args...); });
  }
  // A free (static) function, with no owner.
  void Add(void (*fn)(Args...)) { Add(nullptr, HandlerKey::Of(fn), fn); }

  // Removes the last registration with this owner and key; false when none.
  bool Remove(const Object* owner, const HandlerKey& key) {
    if (!mList) return false;
    for (size_t i = mList->size(); i-- > 0;) {
      const Handler& h = (*mList)[i];
      const bool sameOwner = owner ? (h.hasOwner && h.owner == owner->lifeToken()) : !h.hasOwner;
      if (sameOwner && h.key == key) {
        auto next = std::make_shared<List>(*mList);
        next->erase(next->begin() + static_cast<long>(i));
        mList = std::move(next);
        return true;
      }
    }
    return false;
  }
  template <class C>
  bool Remove(C* owner, void (C::*method)(Args...)) {
    return Remove(owner, HandlerKey::Of(method));
  }
  bool Remove(void (*fn)(Args...)) { return Remove(nullptr, HandlerKey::Of(fn)); }

  void Raise(Args... args) {
    if (!mList) return;
    const std::shared_ptr<const List> snapshot = mList;
    bool sawDead = false;
    for (const Handler& h : *snapshot) {
      if (h.hasOwner && !h.owner->target) {
        sawDead = true;
        continue;
      }
      h.fn(args...);
    }
    if (sawDead) DropDead();
  }

  int count() const { return mList ? static_cast<int>(mList->size()) : 0; }
  void Clear() { mList.reset(); }

 private:
  struct Handler {
    std::shared_ptr<LifeToken> owner;
    bool hasOwner;
    HandlerKey key;
    Function fn;
  };
  using List = std::vector<Handler>;

  void DropDead() {
    auto next = std::make_shared<List>();
    for (const Handler& h : *mList) {
      if (!h.hasOwner || h.owner->target) next->push_back(h);
    }
    mList = std::move(next);
  }

  // Copy-on-write, so a raise keeps the list it began with.
  std::shared_ptr<const List> mList;
};

// An event whose listeners are bound by the scene builder ("persistent") or
// added at run time; Invoke calls the persistent ones first, then the others,
// each in the order added. Listeners with a dead owner are skipped.
template <class... Args>
class BoundEvent {
 public:
  using Function = std::function<void(Args...)>;

  void AddPersistentListener(const Object* owner, Function fn) { Push(mPersistent, owner, std::move(fn)); }
  // Returns an id for RemoveListener.
  int AddListener(Function fn, const Object* owner = nullptr) { return Push(mRuntime, owner, std::move(fn)); }
  void RemoveListener(int id) { std::erase_if(mRuntime, [id](const Listener& l) { return l.id == id; }); }
  void RemoveAllListeners() { mRuntime.clear(); }
  int persistentCount() const { return static_cast<int>(mPersistent.size()); }
  int listenerCount() const { return static_cast<int>(mRuntime.size()); }

  void Invoke(Args... args) {
    const auto persistent = mPersistent;
    const auto runtime = mRuntime;
    for (const auto* list : {&persistent, &runtime}) {
      for (const Listener& l : *list) {
        if (l.hasOwner && !l.owner->target) continue;
        l.fn(args...);
      }
    }
  }

 private:
  struct Listener {
    int id;
    std::shared_ptr<LifeToken> owner;
    bool hasOwner;
    Function fn;
  };
  int Push(std::vector<Listener>& list, const Object* owner, Function fn) {
    list.push_back(Listener{++mNextId, owner ? owner->lifeToken() : nullptr, owner != nullptr, std::move(fn)});
    return mNextId;
  }
  std::vector<Listener> mPersistent;
  std::vector<Listener> mRuntime;
  int mNextId = 0;
};

}  // namespace eng
