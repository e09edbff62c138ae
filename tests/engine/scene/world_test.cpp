// The frame order, the component lifecycle, activation and deferred destroys.
#include <gtest/gtest.h>

#include "engine/base/date_time.h"
#include "engine/scene/resources.h"
#include "engine/scene/test_host.h"
#include "support/recorder.h"

using eng::Component;
using eng::GameObject;
using eng::Ref;
using eng::TestHost;
using testing_support::Recorder;
using testing_support::Trace;

namespace {

// Writes one entry per phase it can observe, to pin the order of a frame.
class PhaseProbe : public Component {
 public:
  explicit PhaseProbe(Trace* trace) : mTrace(trace) {}

 protected:
  // Logs first, then starts both loops on the first update only. Without the flag each update
  // would add another pair, and a frame would log "routine" and "end-of-frame" several times.
  void Update() override {
    mTrace->push_back("update");
    if (!mStarted) {
      mStarted = true;
      StartRoutine(Frames());
      StartRoutine(EndFrames());
    }
  }

 private:
  // Waits before it logs, so starting the loop writes nothing. From the following frame on it adds
  // one entry per frame, after the updates and before layout.
  eng::Routine Frames() {
    for (;;) {
      co_await eng::NextFrame();
      mTrace->push_back("routine");
    }
  }
  // Resumes after the render hooks, which makes its entry the last one of a frame.
  eng::Routine EndFrames() {
    for (;;) {
      co_await eng::EndOfFrame();
      mTrace->push_back("end-of-frame");
    }
  }
  Trace* mTrace;
  bool mStarted = false;
};

TEST(World, FrameRunsItsPhasesInTheDocumentedOrder) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  host.world().AddFrameHook(eng::FramePhase::Input, [&] { trace.push_back("input"); });
  host.world().AddFrameHook(eng::FramePhase::Layout, [&] { trace.push_back("layout"); });
  host.world().AddFrameHook(eng::FramePhase::Render, [&] { trace.push_back("render"); });
  GameObject* probe = host.CreateObject("probe");
  probe->AddComponent<PhaseProbe>(&trace);
  host.Step();  // starts the routines
  // The first frame is the one that starts the loops, so its entries are dropped. Only the second
  // shows every phase once in its steady order.
  trace.clear();
  // A destroy in the second frame lands after everything else of that frame.
  host.Step();
  EXPECT_EQ(trace, (Trace{"input", "update", "routine", "layout", "render", "end-of-frame"}));
}

TEST(World, LifecycleHooksRunInOrderAndStartPrecedesFirstUpdate) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* o = host.CreateObject("o");
  o->AddComponent<Recorder>(&trace, "a");
  // Awake and enable run inside AddComponent itself, with no frame needed. Start waits for the
  // next frame and comes just before the first update.
  EXPECT_EQ(trace, (Trace{"a:awake", "a:enable"}));
  host.Step();
  host.Step();
  EXPECT_EQ(trace, (Trace{"a:awake", "a:enable", "a:start", "a:update", "a:update"}));
  trace.clear();
  eng::Destroy(o);
  EXPECT_TRUE(trace.empty()) << "destroy is deferred to the end of the frame";
  host.Step();
  // The trace was cleared before the destroy, so exactly these two entries also show that the last
  // frame brought no further update.
  EXPECT_EQ(trace, (Trace{"a:disable", "a:destroy"}));
}

TEST(World, ComponentOnInactiveObjectWakesWhenFirstActivated) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* parent = host.CreateObject("parent");
  GameObject* child = parent->CreateChild("child");
  parent->SetActive(false);
  // The child is active on its own but not in the hierarchy, so AddComponent withholds awake and
  // enable. Frames that pass do not make up for them; only the activation of the parent does.
  child->AddComponent<Recorder>(&trace, "c");
  host.Steps(2);
  EXPECT_TRUE(trace.empty());
  parent->SetActive(true);
  EXPECT_EQ(trace, (Trace{"c:awake", "c:enable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake runs once in a component's life. The second activation brings only enable, paired with
  // the disable before it.
  EXPECT_EQ(trace, (Trace{"c:awake", "c:enable", "c:disable", "c:enable"}));
}

TEST(World, ChildInactiveOnItsOwnStaysInactiveWhenParentActivates) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* parent = host.CreateObject("parent");
  GameObject* child = parent->CreateChild("child");
  // The child's own flag is kept apart from its parent's, and it is active in the hierarchy only
  // when both are set. Switching the parent off and on therefore leaves this flag alone, and the
  // component never wakes.
  child->SetActive(false);
  child->AddComponent<Recorder>(&trace, "c");
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST(World, DisabledComponentGetsNoUpdatesButWakes) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* o = host.CreateObject("o");
  {
    // The scope holds the hooks back until its closing brace, so SetEnabled(false) takes effect
    // before any of them run. Without it AddComponent would already have logged "a:enable".
    eng::World::BuildScope scope(host.world());
    o->AddComponent<Recorder>(&trace, "a")->SetEnabled(false);
  }
  host.Steps(2);
  EXPECT_EQ(trace, (Trace{"a:awake"}));
}

TEST(World, BuildScopeDefersHooksUntilFieldsAreSet) {
  TestHost host;
  // Awake copies field into seenInAwake, which tells three cases apart: -1 means Awake has not
  // run, 0 that it ran before the field was set, and 7 that it ran after.
  struct Reads : Component {
    int field = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = field; }
  };
  Reads* r = nullptr;
  {
    eng::World::BuildScope scope(host.world());
    r = host.CreateObject("o")->AddComponent<Reads>();
    r->field = 7;
    EXPECT_EQ(r->seenInAwake, -1);
  }
  EXPECT_EQ(r->seenInAwake, 7);
}

TEST(World, HandlesTurnEmptyAfterDestroyAlsoThroughAParent) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* root = host.CreateObject("root");
  GameObject* child = root->CreateChild("child");
  // These handles do not keep their targets alive. Destroying root marks the component two levels
  // down at once, as isDestroying shows, but the handles turn empty only when the frame ends.
  Ref<Recorder> rec = child->AddComponent<Recorder>(&trace, "c");
  Ref<GameObject> childRef = child;
  eng::Destroy(root);
  EXPECT_TRUE(rec) << "still there until the end of the frame";
  EXPECT_TRUE(rec->isDestroying());
  host.Step();
  EXPECT_FALSE(rec);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(rec.expired());
  EXPECT_EQ(rec.get(), nullptr);
  EXPECT_EQ(trace.back(), "c:destroy");
}

TEST(World, DestroyingOnlyAComponentKeepsItsObject) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* o = host.CreateObject("o");
  Ref<Recorder> a = o->AddComponent<Recorder>(&trace, "a");
  Ref<Recorder> b = o->AddComponent<Recorder>(&trace, "b");
  // Given a component and not its object, Destroy removes just that one. The other component still
  // gets its update in the same frame.
  eng::Destroy(a);
  host.Step();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(o->componentCount(), 1);
  EXPECT_EQ(b->updates, 1);
}

TEST(World, DestroyedComponentGetsNoUpdateInTheFrameItWasDestroyed) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* o = host.CreateObject("o");
  Ref<Recorder> a = o->AddComponent<Recorder>(&trace, "a");
  host.Step();
  eng::Destroy(o);
  host.Step();
  // The first Step gives the single update. In the second the object still exists until the frame
  // ends, but it is already marked and is skipped.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "a:update"), 1);
}

TEST(World, ReparentKeepsOrderAndFollowsParentActivity) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* a = host.CreateObject("a");
  GameObject* b = host.CreateObject("b");
  GameObject* moved = a->CreateChild("moved");
  moved->AddComponent<Recorder>(&trace, "m");
  b->SetActive(false);
  // Drops the awake and enable logged when the component was added, so that only the effect of the
  // move is left.
  trace.clear();
  ASSERT_TRUE(moved->SetParent(b));
  // Moving under an inactive parent disables the component within the call, without waiting for a
  // frame.
  EXPECT_EQ(trace, (Trace{"m:disable"}));
  EXPECT_EQ(b->Find("moved"), moved);
  EXPECT_EQ(a->childCount(), 0);
  // After the move b is the parent of moved, so this would make b its own ancestor. The call
  // refuses and returns false.
  EXPECT_FALSE(b->SetParent(moved)) << "no cycles";
}

TEST(World, FindWalksPathsAndComponentLookupsHonourInactive) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  GameObject* root = host.CreateObject("root");
  GameObject* leaf = root->CreateChild("a")->CreateChild("b");
  leaf->AddComponent<Recorder>(&trace, "r");
  // The path is relative to root, with one child name per slash-separated part. A part that is not
  // found gives null, even if the parts before it exist.
  EXPECT_EQ(root->Find("a/b"), leaf);
  EXPECT_EQ(root->Find("a/c"), nullptr);
  // Only "a" is switched off, so the leaf is inactive through its parent alone. Lookups skip it
  // all the same unless true is passed.
  root->Find("a")->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
}

TEST(World, NothingRunsWhileAwayAndTimeAwayNeverReachesGameTime) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host(0.1);
  Recorder* r = host.CreateObject("o")->AddComponent<Recorder>(&trace, "a");
  host.Step();
  const double gameBefore = host.world().time().time;
  const double realBefore = host.world().time().realtimeSinceStartup;
  host.SetAway(true);
  // Steps of 10 seconds each, during which the component is not updated.
  for (int i = 0; i < 5; ++i) host.Step(10.0);
  EXPECT_EQ(r->updates, 1);
  host.SetAway(false);
  host.Step();
  EXPECT_EQ(r->updates, 2);
  // Game time gets only the one Step after the return, 0.1. Real time also counts the absence: 5 *
  // 10 + 0.1 = 50.1.
  EXPECT_NEAR(host.world().time().time - gameBefore, 0.1, 1e-9);
  EXPECT_NEAR(host.world().time().realtimeSinceStartup - realBefore, 50.1, 1e-9);
  // Coming back mirrors leaving: focus goes first and returns last, with pause and resume in
  // between. The loop below drops just the four everyday hooks, so an unexpected disable or
  // destroy would still show up as a difference.
  const Trace expectedHooks{"a:unfocus", "a:pause", "a:resume", "a:focus"};
  Trace hooks;
  for (auto& t : trace) {
    if (t != "a:update" && t != "a:start" && t != "a:awake" && t != "a:enable") hooks.push_back(t);
  }
  EXPECT_EQ(hooks, expectedHooks);
}

TEST(World, LongStallIsClampedToAThirdOfASecond) {
  TestHost host;
  host.Step(5.0);
  EXPECT_NEAR(host.world().time().deltaTime, 1.0 / 3.0, 1e-12);
  // Time scale touches only the scaled delta: a step of 0.1 at scale 0.5 gives 0.05, while the
  // unscaled delta stays 0.1. The step is below the clamp, so the two effects do not mix.
  host.world().SetTimeScale(0.5);
  host.Step(0.1);
  EXPECT_NEAR(host.world().time().deltaTime, 0.05, 1e-12);
  EXPECT_NEAR(host.world().time().unscaledDeltaTime, 0.1, 1e-12);
}

TEST(World, MessagesByNameArriveOnALaterFrame) {
  TestHost host;
  struct Bridge : Component {
    std::vector<std::string> got;
    void Awake() override {
      // A handler is registered under a message name, and the sender finds it by object name and
      // message name. It captures this, so it may only be called while the component lives.
      RegisterMessage("OnButton", [this](const std::string& text) { got.push_back(text); });
    }
  };
  Bridge* b = host.CreateObject("AndroidDialogPopup")->AddComponent<Bridge>();
  // The message is queued, not delivered in the call. An unknown object name is no error for the
  // sender either; it shows up as a warning in the log.
  host.world().SendMessageTo("AndroidDialogPopup", "OnButton", "1");
  EXPECT_TRUE(b->got.empty());
  host.Step();
  EXPECT_EQ(b->got, std::vector<std::string>{"1"});
  host.world().SendMessageTo("Nobody", "OnButton", "1");
  host.Step();
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Warning, "Nobody"));
}

TEST(World, TemplatesBuildUnderTheirParentAndWakeAfterTheBuild) {
  Trace trace;  // outlives the host, whose teardown still runs hooks
  TestHost host;
  // The builder runs on each Instantiate and returns the root it made, which becomes the result.
  // Its "built" entry comes before "t:awake" because Instantiate holds the hooks back until the
  // builder is done, unlike a plain AddComponent.
  eng::Resources::RegisterPrefab("Prefabs/Test/Thing", [&](eng::World& world, GameObject* parent) {
    GameObject* root = world.CreateObject("Thing", parent);
    root->AddComponent<Recorder>(&trace, "t");
    trace.push_back("built");
    return root;
  });
  GameObject* parent = host.CreateObject("parent");
  GameObject* thing = eng::Resources::Instantiate("Prefabs/Test/Thing", parent);
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->parent(), parent);
  EXPECT_EQ(trace, (Trace{"built", "t:awake", "t:enable"}));
  // An unregistered path gives null and an error in the log, so callers have to check the result.
  EXPECT_EQ(eng::Resources::Instantiate("Prefabs/Test/Missing", parent), nullptr);
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "Prefabs/Test/Missing"));
}

}  // namespace

namespace {

TEST(World, DatesFollowTheWorldsWallClock) {
  eng::TestHost host;
  const eng::DateTime before = eng::DateTime::UtcNow();
  // The exact text can be compared because the host starts the wall clock at a fixed moment.
  // GoAway then moves that clock by 90 seconds without a Step.
  EXPECT_EQ(before.ToIso8601(), "2026-12-30T05:22:23Z");
  host.GoAway(90);
  EXPECT_NEAR(eng::DateTime::UtcNow().SecondsSince(before), 90.0, 1e-6);
}

}  // namespace
