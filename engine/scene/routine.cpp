// The routine scheduler: resuming, ending and stopping coroutines safely, also
// when a routine stops itself or its owner from inside its own step.
#include "engine/scene/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/scene/component.h"
#include "engine/base/log.h"

namespace eng {

// Drives coroutines through a shared RoutineState that the scheduler, the coroutine's promise and
// its handles all point to. Start takes over the frame and calls Resume, which runs one step; a
// wait that parks the coroutine records in the state what it waits for. The two frame passes test
// those records and call Resume again, while End wakes routines that wait for another routine. An
// ended state stays in mActive until Prune removes it.
bool RoutineHandle::isRunning() const { return mState && !mState->finished; }

void RoutineHandle::Stop() const {
  if (mState && !mState->finished && mState->scheduler) mState->scheduler->Stop(mState);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (mHandle) mHandle.destroy();
    mHandle = std::exchange(other.mHandle, {});
  }
  return *this;
}

Routine::~Routine() {
  // Release() empties mHandle when a routine is started, so this frees only a frame that was never
  // handed to the scheduler.
  if (mHandle) mHandle.destroy();
}

namespace detail {

bool ParkAwaiter::await_ready() const {
  switch (kind) {
    // An empty Until condition never holds, so the routine stays parked until it is stopped; an
    // empty While condition does not wait at all.
    case WaitKind::Until: return condition && condition();
    case WaitKind::While: return !condition || !condition();
    case WaitKind::Operation: return !operation || operation->isDone();
    default: return false;
  }
}

void ParkAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState& state = *h.promise().state;
  const Routines::Clocks now = state.scheduler->clocks();
  state.wait = kind;
  state.waitFrame = now.frame;
  state.waitUntil = 0;
  // With game time 5.0 and a wait of 2 seconds the routine is due at 7.0, and resumes in the first
  // later frame whose time has reached that.
  if (kind == WaitKind::GameSeconds) state.waitUntil = now.gameTime + seconds;
  if (kind == WaitKind::RealSeconds) state.waitUntil = now.realTime + seconds;
  state.condition = condition;
  state.operation = operation;
}

bool RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  const std::shared_ptr<RoutineState>& parent = h.promise().state;
  Component* owner = parent->owner;
  // The token is tested first because owner is a raw pointer that may only be used while the token
  // still has a target. Returning false lets the parent carry on without suspending.
  if (!parent->ownerToken->target || owner->isDestroying()) return false;
  started = owner->StartRoutine(std::move(routine));
  // The child has already run its first step inside StartRoutine. If it ended there, nobody would
  // be left to wake the parent, so the parent must not park.
  if (!started.isRunning() || parent->stopped) return false;
  parent->wait = WaitKind::Routine;
  parent->waitingOn = started.state();
  started.state()->waiters.push_back(parent);
  return true;
}

void HandleAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  const std::shared_ptr<RoutineState>& self = h.promise().state;
  self->wait = WaitKind::Routine;
  self->waitingOn = handle.state();
  // await_ready has ruled out an empty or ended handle, so its state exists here. The entry is
  // weak, so waiting does not keep the waiter's state alive.
  handle.state()->waiters.push_back(self);
}

}  // namespace detail

Routines::~Routines() {
  // Frames are destroyed directly instead of through End, so no waiter is resumed during teardown.
  for (auto& state : mActive) {
    if (!state->finished && state->handle) {
      state->finished = true;
      state->stopped = true;
      auto handle = std::exchange(state->handle, {});
      handle.destroy();
    }
  }
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->scheduler = this;
  state->owner = owner;
  state->ownerToken = owner->lifeToken();
  // Awaiters find their state through the promise, so this must be set before the first Resume. It
  // also makes a reference cycle between state and frame, which lasts until the frame is
  // destroyed.
  state->handle.promise().state = state;
  mActive.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void Routines::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished || state->stopped || state->running) return;
  state->wait = WaitKind::None;
  state->condition = nullptr;
  state->operation.reset();
  state->waitingOn.reset();
  state->running = true;
  state->handle.resume();
  state->running = false;

  // The frame still exists even if the routine was stopped during its step, because End leaves a
  // running frame alone.
  auto& promise = state->handle.promise();
  // The exception is logged here and goes no further; End then wakes the waiters as after a normal
  // finish.
  if (promise.exception) {
    try {
      std::rethrow_exception(promise.exception);
    } catch (const std::exception& e) {
      Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
      Log::Error("Routine ended by an exception of unknown type");
    }
    promise.exception = nullptr;
    End(state);
  } else if (state->handle.done() || state->stopped) {
    End(state);
  }
}

// Frees the coroutine frame (its locals are destroyed) and wakes whoever waits
// for this routine. A frame is never freed while it is running: a routine
// that stops itself ends when it next suspends.
void Routines::End(const std::shared_ptr<RoutineState>& state) {
  if (state->finished) return;
  if (state->running) {
    state->stopped = true;
    return;
  }
  // Set before the frame is destroyed, so a Stop called from the destructor of one of its locals
  // returns at once.
  state->finished = true;
  mPruneNeeded = true;
  if (state->handle) {
    auto handle = std::exchange(state->handle, {});
    handle.destroy();
  }
  auto waiters = std::move(state->waiters);
  for (auto& weak : waiters) {
    auto waiter = weak.lock();
    if (waiter && !waiter->finished && !waiter->stopped && waiter->wait == WaitKind::Routine &&
        waiter->waitingOn == state) {
      Resume(waiter);
    }
  }
}

void Routines::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->finished) return;
  state->stopped = true;
  End(state);
}

void Routines::StopAll(const std::vector<RoutineHandle>& handles) {
  for (const auto& h : handles) {
    // If A waits for B and both are in the list, ending B finds A already marked and does not
    // resume it.
    if (h.state() && !h.state()->finished) h.state()->stopped = true;
  }
  for (const auto& h : handles) {
    if (h.state()) End(h.state());
  }
}

bool Routines::Ready(const RoutineState& state, const Clocks& now) const {
  // A wait begun in frame 10 is first tested in frame 11, so even a wait of 0 seconds takes one
  // frame.
  if (state.waitFrame >= now.frame) {
    return false;
  }
  switch (state.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return now.gameTime >= state.waitUntil;
    case WaitKind::RealSeconds: return now.realTime >= state.waitUntil;
    case WaitKind::Until: return state.condition && state.condition();
    case WaitKind::While: return !state.condition || !state.condition();
    case WaitKind::Operation: return !state.operation || state.operation->isDone();
    default: return false;
  }
}

void Routines::ResumeFrameWaits() {
  // A resumed routine may start others, which appends to mActive, so the loop walks a copy; the
  // new ones are first considered in a later pass.
  mScratch = mActive;
  const Clocks now = mClocks();
  for (auto& state : mScratch) {
    if (!state->finished && !state->stopped && !state->running && Ready(*state, now)) Resume(state);
  }
  mScratch.clear();
  Prune();
}

void Routines::ResumeEndOfFrame() {
  mScratch = mActive;
  const Clocks now = mClocks();
  for (auto& state : mScratch) {
    // Unlike in Ready, a wait begun in this same frame qualifies, so the routine resumes at the
    // end of the frame it is in.
    if (!state->finished && !state->stopped && state->wait == WaitKind::EndOfFrame && state->waitFrame <= now.frame) {
      Resume(state);
    }
  }
  mScratch.clear();
  Prune();
}

void Routines::Prune() {
  if (!mPruneNeeded) return;
  mPruneNeeded = false;
  std::erase_if(mActive, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

}  // namespace eng
