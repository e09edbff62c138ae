// Resumable routines: C++20 coroutines that the engine resumes on the main
// thread, the way the game's timed sequences (fades, countdowns, retries, web
// requests) are written. A routine is a function returning eng::Routine that
// uses co_await on the waits below; it is started on a component with
// Component::StartRoutine, runs at once up to its first wait, and belongs to
// that component: it stops for good, without running further code, when the
// component or its object is destroyed or deactivated, or when stopped by
// handle. When a frame resumes what is written down in engine/scene/world.h.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/async_operation.h"
#include "engine/scene/ref.h"

namespace eng {

class Component;
class Routines;
struct RoutineState;
class Routine;

// A handle to a started routine. Copyable; it never keeps the routine alive.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : mState(std::move(state)) {}
  // True until the routine has finished or been stopped.
  bool isRunning() const;
  // Stops it for good (no effect once it has ended).
  void Stop() const;
  bool operator==(const RoutineHandle& other) const { return mState == other.mState; }
  const std::shared_ptr<RoutineState>& state() const { return mState; }

 private:
  std::shared_ptr<RoutineState> mState;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, While, EndOfFrame, Routine, Operation };

// Waits; each is used as `co_await eng::NextFrame();` and so on.
struct NextFrame { WaitKind kind = WaitKind::NextFrame; };
struct EndOfFrame { WaitKind kind = WaitKind::EndOfFrame; };
// Seconds of scaled game time (stands still while the time scale is 0).
struct WaitSeconds { double seconds; };
// Seconds of real time, whatever the time scale.
struct WaitRealSeconds { double seconds; };
// Checked when the wait begins (a condition that already holds does not
// wait) and then once a frame.
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

// The coroutine type. Own it until it is handed to StartRoutine (or awaited
// inside another routine, which starts it on the same component and waits for
// its end). A Routine that is never started is destroyed unrun.
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    // Every co_await goes through here so pending operations can be awaited.
    template <class T>
    decltype(auto) await_transform(T&& awaitable);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool valid() const { return static_cast<bool>(mHandle); }

 private:
  friend class Routines;
  explicit Routine(std::coroutine_handle<promise_type> handle) : mHandle(handle) {}
  std::coroutine_handle<promise_type> Release() { return std::exchange(mHandle, {}); }
  std::coroutine_handle<promise_type> mHandle;
};

// Book-keeping of one started routine; owned by the scheduler while it runs.
struct RoutineState {
  std::coroutine_handle<Routine::promise_type> handle;
  Routines* scheduler = nullptr;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  WaitKind wait = WaitKind::None;
  int64_t waitFrame = 0;  // the frame in which the wait began
  double waitUntil = 0;
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
  std::shared_ptr<RoutineState> waitingOn;
  std::vector<std::weak_ptr<RoutineState>> waiters;
  bool running = false;   // inside its resume call
  bool finished = false;  // ended, either way
  bool stopped = false;
};

namespace detail {

// Shared body of the awaiters: a wait that is not ready parks the routine.
struct ParkAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;

  bool await_ready() const;
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

struct RoutineAwaiter {
  Routine routine;
  RoutineHandle started;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

struct HandleAwaiter {
  RoutineHandle handle;
  bool await_ready() const { return !handle.isRunning(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

template <class T>
struct OperationAwaiter {
  std::shared_ptr<T> op;
  // Destroyed unfinished only when the waiting routine was stopped.
  ~OperationAwaiter() {
    if (op && !op->isDone()) op->OnAbandoned();
  }
  bool await_ready() const { return !op || op->isDone(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    ParkAwaiter park{WaitKind::Operation, 0, {}, op};
    park.await_suspend(h);
  }
  // Hands back the operation, so `auto r = co_await client.Send(...)` reads its result.
  std::shared_ptr<T> await_resume() const noexcept { return op; }
};

template <class T>
struct IsSharedOperation : std::false_type {};
template <class T>
struct IsSharedOperation<std::shared_ptr<T>> : std::is_base_of<AsyncOperation, T> {};

}  // namespace detail

template <class T>
decltype(auto) Routine::promise_type::await_transform(T&& awaitable) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, NextFrame> || std::is_same_v<D, EndOfFrame>) {
    return detail::ParkAwaiter{awaitable.kind, 0, {}, {}};
  } else if constexpr (std::is_same_v<D, WaitSeconds>) {
    return detail::ParkAwaiter{WaitKind::GameSeconds, awaitable.seconds, {}, {}};
  } else if constexpr (std::is_same_v<D, WaitRealSeconds>) {
    return detail::ParkAwaiter{WaitKind::RealSeconds, awaitable.seconds, {}, {}};
  } else if constexpr (std::is_same_v<D, WaitUntil>) {
    return detail::ParkAwaiter{WaitKind::Until, 0, std::move(awaitable.condition), {}};
  } else if constexpr (std::is_same_v<D, WaitWhile>) {
    return detail::ParkAwaiter{WaitKind::While, 0, std::move(awaitable.condition), {}};
  } else if constexpr (std::is_same_v<D, Routine>) {
    return detail::RoutineAwaiter{std::move(awaitable), {}};
  } else if constexpr (std::is_same_v<D, RoutineHandle>) {
    return detail::HandleAwaiter{awaitable};
  } else if constexpr (detail::IsSharedOperation<D>::value) {
    return detail::OperationAwaiter<typename D::element_type>{awaitable};
  } else {
    return std::forward<T>(awaitable);
  }
}

// The scheduler of one world: starts, resumes and stops routines.
class Routines {
 public:
  struct Clocks {
    int64_t frame;
    double gameTime;
    double realTime;
  };
  explicit Routines(std::function<Clocks()> clocks) : mClocks(std::move(clocks)) {}
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // Runs `routine` at once up to its first wait. `owner` must be alive.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const std::shared_ptr<RoutineState>& state);
  // Stops several at once: all are marked first, so none of them is resumed
  // by another's end while the group is being torn down.
  void StopAll(const std::vector<RoutineHandle>& handles);

  // Frame phases (see engine/scene/world.h).
  void ResumeFrameWaits();
  void ResumeEndOfFrame();

  int runningCount() const { return static_cast<int>(mActive.size()); }
  Clocks clocks() const { return mClocks(); }

 private:
  friend struct detail::RoutineAwaiter;
  void Resume(const std::shared_ptr<RoutineState>& state);
  void End(const std::shared_ptr<RoutineState>& state);
  bool Ready(const RoutineState& state, const Clocks& now) const;
  void Prune();

  std::function<Clocks()> mClocks;
  std::vector<std::shared_ptr<RoutineState>> mActive;
  std::vector<std::shared_ptr<RoutineState>> mScratch;
  bool mPruneNeeded = false;
};

}  // namespace eng
