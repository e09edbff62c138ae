// Routines: synchronous start, frame and second waits, ownership and stopping.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/test_host.h"

using eng::Component;
using eng::GameObject;
using eng::Ref;
using eng::Routine;
using eng::TestHost;

namespace {

// Checks when coroutines owned by a component start, resume and stop. A routine gets pointers to
// variables of the test and writes its progress there, so they must stay alive for as long as it
// can still run. Time moves only when the test steps its TestHost, which makes frame numbers and
// times exact. Started routines run inside StartRoutine up to their first wait; after that the
// test steps frames, or stops the owner, and compares what was written.
struct Host : Component {};

struct Steps {
  std::vector<std::string> seen;
};

// With two frames this writes "begin", "frame 1", "frame 2" and "end". The last two come in the
// same step, as no wait lies between them.
Routine CountFrames(Steps* s, int frames) {
  s->seen.push_back("begin");
  for (int i = 0; i < frames; ++i) {
    co_await eng::NextFrame();
    s->seen.push_back("frame " + std::to_string(eng::Time::frameCount()));
  }
  s->seen.push_back("end");
}

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
  TestHost host;
  Steps s;
  Host* h = host.CreateObject("h")->AddComponent<Host>();
  auto handle = h->StartRoutine(CountFrames(&s, 2));
  // No frame has been stepped yet, so "begin" was written inside StartRoutine.
  EXPECT_EQ(s.seen, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(handle.isRunning());
  host.Step();
  host.Step();
  EXPECT_EQ(s.seen, (std::vector<std::string>{"begin", "frame 1", "frame 2", "end"}));
  EXPECT_FALSE(handle.isRunning());
}

// Tests preset doneAt to -1, so that value means the wait has not ended.
Routine WaitScaled(double* doneAt, double seconds) {
  co_await eng::WaitSeconds{seconds};
  *doneAt = eng::Time::time();
}

Routine WaitReal(double* doneAt, double seconds) {
  co_await eng::WaitRealSeconds{seconds};
  *doneAt = eng::Time::realtimeSinceStartup();
}

struct SecondsCase {
  const char* name;
  std::vector<double> frames;
  double wait;
  double expectedDoneAt;  // game time of the first frame at or past the wait
};

// A wait ends on a frame, not between frames, so the result can be later than asked for. In the
// long frame case time goes 0.05, then 0.35, which is the first value at or past 0.2. In the tiny
// frames case it goes 0.03, then 0.23, past 0.1.
TEST(Routine, WaitsSecondsUnderIrregularFrameTimes) {
  const SecondsCase cases[] = {
      {"even frames", {0.1, 0.1, 0.1, 0.1, 0.1}, 0.3, 0.3},
      {"one long frame", {0.05, 0.3, 0.05}, 0.2, 0.35},
      {"tiny frames", {0.01, 0.01, 0.01, 0.2, 0.01}, 0.1, 0.23},
      {"zero wait still waits a frame", {0.1, 0.1}, 0.0, 0.1},
  };
  for (const auto& c : cases) {
    // A new host for each case starts game time from zero again, which the expected times rely on.
    TestHost host;
    Host* h = host.CreateObject("h")->AddComponent<Host>();
    double doneAt = -1;
    h->StartRoutine(WaitScaled(&doneAt, c.wait));
    for (double f : c.frames) host.Step(f);
    EXPECT_NEAR(doneAt, c.expectedDoneAt, 1e-9) << c.name;
  }
}

TEST(Routine, GameSecondsStandStillAtTimeScaleZeroButRealSecondsDoNot) {
  TestHost host(0.1);
  Host* h = host.CreateObject("h")->AddComponent<Host>();
  double scaled = -1, real = -1;
  h->StartRoutine(WaitScaled(&scaled, 0.25));
  h->StartRoutine(WaitReal(&real, 0.25));
  host.world().SetTimeScale(0);
  host.Steps(5);
  EXPECT_EQ(scaled, -1);
  // Real time still moves 0.1 a frame, so 0.25 is first passed on the third frame, at 0.3.
  EXPECT_NEAR(real, 0.3, 1e-9);
}

TEST(Routine, RealSecondsCountTimeAwayOnTheFirstFrameBack) {
  TestHost host(0.1);
  Host* h = host.CreateObject("h")->AddComponent<Host>();
  double real = -1;
  h->StartRoutine(WaitReal(&real, 30));
  host.Step();
  host.GoAway(60);
  EXPECT_EQ(real, -1) << "nothing runs while away";
  host.Step();
  // One frame of 0.1, 60 away and another frame of 0.1 make 60.2. The 30 seconds ran out while
  // away, but the routine could resume only on this frame.
  EXPECT_NEAR(real, 60.2, 1e-9);
}

Routine Forever(Steps* s) {
  for (;;) {
    co_await eng::NextFrame();
    s->seen.push_back("tick");
  }
}

// Sets a flag when destroyed. In a routine that loops for ever, that happens only when the
// suspended coroutine itself is destroyed.
struct Local {
  bool* destroyed;
  ~Local() { *destroyed = true; }
};

Routine WithLocal(bool* destroyed, Steps* s) {
  Local local{destroyed};
  for (;;) {
    co_await eng::NextFrame();
    s->seen.push_back("tick");
  }
}

enum class Stopper { DestroyComponent, DestroyObject, DestroyParent, Deactivate, DeactivateParent, Handle, StopAll };

struct StopCase {
  const char* name;
  Stopper how;
};

TEST(Routine, StopsForGoodAndDestroysItsLocals) {
  const StopCase cases[] = {
      {"component destroyed alone", Stopper::DestroyComponent},
      {"object destroyed", Stopper::DestroyObject},
      {"parent destroyed", Stopper::DestroyParent},
      {"object deactivated", Stopper::Deactivate},
      {"parent deactivated", Stopper::DeactivateParent},
      {"stopped by handle", Stopper::Handle},
      {"stop all", Stopper::StopAll},
  };
  for (const auto& c : cases) {
    TestHost host;
    Steps s;
    bool destroyed = false;
    GameObject* parent = host.CreateObject("parent");
    GameObject* o = parent->CreateChild("o");
    Host* h = o->AddComponent<Host>();
    o->AddComponent<Host>();  // a sibling component keeps the object alive in the first case
    auto handle = h->StartRoutine(WithLocal(&destroyed, &s));
    // One frame takes the routine through its first tick to its second wait, so each case stops it
    // while suspended inside the loop.
    host.Step();
    ASSERT_EQ(s.seen.size(), 1u) << c.name;
    switch (c.how) {
      case Stopper::DestroyComponent: eng::Destroy(h); break;
      case Stopper::DestroyObject: eng::Destroy(o); break;
      case Stopper::DestroyParent: eng::Destroy(parent); break;
      case Stopper::Deactivate: o->SetActive(false); break;
      case Stopper::DeactivateParent: parent->SetActive(false); break;
      case Stopper::Handle: handle.Stop(); break;
      case Stopper::StopAll: h->StopAllRoutines(); break;
    }
    // Read before another step, so each way of stopping, Destroy included, has to destroy the
    // coroutine within the call itself.
    EXPECT_TRUE(destroyed) << c.name << ": locals go at the stop";
    EXPECT_FALSE(handle.isRunning()) << c.name;
    host.Steps(3);
    EXPECT_EQ(s.seen.size(), 1u) << c.name << ": no code runs after the stop";
  }
}

TEST(Routine, ReactivatingDoesNotRestartAStoppedRoutine) {
  TestHost host;
  Steps s;
  GameObject* o = host.CreateObject("o");
  o->AddComponent<Host>()->StartRoutine(Forever(&s));
  o->SetActive(false);
  o->SetActive(true);
  host.Steps(2);
  // Forever writes only after its first wait, and the object was deactivated before any frame ran.
  // A single tick would mean that the routine had come back.
  EXPECT_TRUE(s.seen.empty());
}

TEST(Routine, CannotStartOnAnInactiveObject) {
  TestHost host;
  Steps s;
  GameObject* o = host.CreateObject("o");
  Host* h = o->AddComponent<Host>();
  o->SetActive(false);
  EXPECT_FALSE(h->StartRoutine(CountFrames(&s, 1)).isRunning());
  // CountFrames writes "begin" before its first wait, so an empty list shows that the body was
  // never entered.
  EXPECT_TRUE(s.seen.empty());
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "inactive"));
}

Routine DestroysItsOwnObject(GameObject* o, Steps* s) {
  co_await eng::NextFrame();
  s->seen.push_back("before destroy");
  // The routine is running when its owner goes, so it can't be cut off here. It continues to the
  // next co_await and is not resumed from there.
  eng::Destroy(o);
  s->seen.push_back("rest of this step");
  co_await eng::NextFrame();
  s->seen.push_back("never");
}

TEST(Routine, RoutineThatDestroysItsOwnerFinishesOnlyTheCurrentStep) {
  TestHost host;
  Steps s;
  GameObject* o = host.CreateObject("o");
  o->AddComponent<Host>()->StartRoutine(DestroysItsOwnObject(o, &s));
  host.Steps(3);
  EXPECT_EQ(s.seen, (std::vector<std::string>{"before destroy", "rest of this step"}));
}

Routine Child(Steps* s) {
  s->seen.push_back("child start");
  co_await eng::NextFrame();
  s->seen.push_back("child end");
}

Routine Parent(Steps* s) {
  s->seen.push_back("parent start");
  // Awaiting a Routine starts it at once, so "child start" is written before the outer
  // StartRoutine returns.
  co_await Child(s);
  s->seen.push_back("parent after child at frame " + std::to_string(eng::Time::frameCount()));
}

TEST(Routine, WaitingForAnotherRoutineResumesWhenItEnds) {
  TestHost host;
  Steps s;
  host.CreateObject("o")->AddComponent<Host>()->StartRoutine(Parent(&s));
  EXPECT_EQ(s.seen, (std::vector<std::string>{"parent start", "child start"}));
  host.Step();
  // The child's end resumes the parent within the same frame, with no extra frame for the
  // handover.
  EXPECT_EQ(s.seen, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child at frame 1"}));
}

// Waits for a routine that is already running under its own owner, where Parent starts the one it
// awaits.
Routine AwaitHandle(eng::RoutineHandle other, Steps* s) {
  co_await other;
  s->seen.push_back("other ended");
}

TEST(Routine, WaiterOnAnotherOwnersRoutineIsReleasedWhenThatOneIsStopped) {
  TestHost host;
  Steps s, waiter;
  GameObject* a = host.CreateObject("a");
  auto forever = a->AddComponent<Host>()->StartRoutine(Forever(&s));
  host.CreateObject("b")->AddComponent<Host>()->StartRoutine(AwaitHandle(forever, &waiter));
  host.Step();
  EXPECT_TRUE(waiter.seen.empty());
  eng::Destroy(a);
  // Forever doesn't end by itself, so only the stop can release the waiter. No step comes between,
  // so this happens inside Destroy.
  EXPECT_EQ(waiter.seen, (std::vector<std::string>{"other ended"}));
}

TEST(Routine, StoppingParentAndChildTogetherRunsNeither) {
  TestHost host;
  Steps s;
  GameObject* o = host.CreateObject("o");
  o->AddComponent<Host>()->StartRoutine(Parent(&s));
  eng::Destroy(o);
  host.Steps(2);
  // Here a stop must not release the waiter: the parent routine has the same owner as the child it
  // awaits, so its line after the child must not appear.
  EXPECT_EQ(s.seen, (std::vector<std::string>{"parent start", "child start"}));
}

Routine Throws(Steps* s) {
  // Waiting first makes the exception come out while a frame is stepped, not inside StartRoutine.
  co_await eng::NextFrame();
  s->seen.push_back("about to throw");
  throw std::runtime_error("boom");
}

TEST(Routine, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  TestHost host;
  Steps bad, good;
  Host* h = host.CreateObject("o")->AddComponent<Host>();
  auto thrower = h->StartRoutine(Throws(&bad));
  h->StartRoutine(CountFrames(&good, 3));
  host.Steps(3);
  EXPECT_FALSE(thrower.isRunning());
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "boom"));
  // Needs all three frames, including the first one, in which the other routine throws.
  EXPECT_EQ(good.seen.back(), "end");
}

Routine UntilFlag(bool* flag, int* resumedAt) {
  co_await eng::WaitUntil{[flag] { return *flag; }};
  *resumedAt = static_cast<int>(eng::Time::frameCount());
}

TEST(Routine, WaitUntilChecksOnceAFrameAndPassesAtOnceWhenAlreadyTrue) {
  TestHost host;
  Host* h = host.CreateObject("o")->AddComponent<Host>();
  bool flag = false;
  int at = -1;
  h->StartRoutine(UntilFlag(&flag, &at));
  host.Steps(2);
  EXPECT_EQ(at, -1);
  flag = true;
  host.Step();
  // The flag was set after frame 2, and the condition is looked at again only in the next frame.
  EXPECT_EQ(at, 3);
  bool yes = true;
  int now = -1;
  h->StartRoutine(UntilFlag(&yes, &now));
  // No step was made since frame 3, so the routine passed its wait inside StartRoutine.
  EXPECT_EQ(now, 3) << "an already true condition does not wait";
}

// Lets a test choose the moment at which the operation completes.
struct ManualOp : eng::AsyncOperation {
  void Done() { Complete(); }
};

Routine AwaitOp(std::shared_ptr<ManualOp> op, int* resumedAt) {
  // The wait hands back the operation that was awaited. A different one gives -2, which keeps that
  // failure apart from -1, never resumed.
  auto same = co_await op;
  *resumedAt = same == op ? static_cast<int>(eng::Time::frameCount()) : -2;
}

TEST(Routine, WaitsForAPendingOperation) {
  TestHost host;
  Host* h = host.CreateObject("o")->AddComponent<Host>();
  auto op = std::make_shared<ManualOp>();
  int at = -1;
  h->StartRoutine(AwaitOp(op, &at));
  host.Steps(2);
  EXPECT_EQ(at, -1);
  op->Done();
  host.Step();
  // Done() was called while the frame count was 2. A result of 3 shows that the routine resumed in
  // the next frame and not inside Done().
  EXPECT_EQ(at, 3);
}

Routine EndFrame(std::vector<std::string>* order) {
  co_await eng::EndOfFrame();
  order->push_back("end of frame");
}

TEST(Routine, EndOfFrameRunsAfterRenderingOfTheSameFrame) {
  TestHost host;
  std::vector<std::string> order;
  // Hook and routine write to one list, and a single step is made, so the order seen is the order
  // within one frame.
  host.world().AddFrameHook(eng::FramePhase::Render, [&] { order.push_back("render"); });
  Host* h = host.CreateObject("o")->AddComponent<Host>();
  h->StartRoutine(EndFrame(&order));
  host.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"render", "end of frame"}));
}

}  // namespace
