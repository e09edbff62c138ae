// Something that finishes on a later frame (a scene load, a web request) and
// that a routine can wait for with `co_await`. Main thread only.
#pragma once

#include <memory>

namespace eng {

// Base of every pending operation. The producer calls Complete() exactly once,
// on the main thread; routines waiting on it resume in the next routine phase.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return mDone; }
  // Called when the routine waiting for it is stopped before it finished, so
  // work nobody waits for any more can be cancelled. Default: nothing.
  virtual void OnAbandoned() {}

 protected:
  void Complete() { mDone = true; }

 private:
  bool mDone = false;
};

}  // namespace eng
