// Scenes: asynchronous additive loads, unknown names, unloads and moving out.
#include <gtest/gtest.h>

#include "engine/scene/test_host.h"
#include "support/recorder.h"

using testing_support::Recorder;
using testing_support::Trace;

namespace {

// An empty component, needed because StartRoutine is called on a component: the loader objects add
// one just to have something to run a routine on.
struct Marker : eng::Component {};

// Suspends until the load is done, then writes the outcome and the frame number. Both pointers are
// written only after the await, so the caller's locals must live until the routine has resumed.
eng::Routine LoadAndRecord(const std::string& name, bool* ok, int* frame) {
  auto op = co_await eng::World::Current()->LoadSceneAsync(name);
  *ok = op->succeeded();
  *frame = static_cast<int>(eng::Time::frameCount());
}

TEST(Scene, AdditiveLoadCompletesOnALaterFrameAndCanBeAwaited) {
  Trace trace;
  // The builder is not run here but later, when a load asks for the name. It writes through trace,
  // so trace is declared before the host and outlives it.
  eng::SceneRegistry::Register("TestScene_A", [&](eng::Scene& scene) {
    scene.CreateRoot("first")->AddComponent<Recorder>(&trace, "first");
    scene.CreateRoot("second")->AddComponent<Marker>();
  });
  eng::TestHost host;
  bool ok = false;
  int frame = -1;
  host.CreateObject("loader")->AddComponent<Marker>()->StartRoutine(LoadAndRecord("TestScene_A", &ok, &frame));
  EXPECT_EQ(host.world().GetSceneByName("TestScene_A"), nullptr) << "never inside the call";
  host.Step();
  EXPECT_TRUE(ok);
  // The first Step is frame 1, and the awaiting routine resumes in that same frame, not one later.
  EXPECT_EQ(frame, 1);
  eng::Scene* scene = host.world().GetSceneByName("TestScene_A");
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->isLoaded());
  ASSERT_EQ(scene->rootCount(), 2);
  EXPECT_EQ(scene->root(0)->name(), "first");
  // Built before the updates of the frame, so its components start at once.
  EXPECT_EQ(trace, (Trace{"first:awake", "first:enable", "first:start", "first:update"}));
}

TEST(Scene, UnknownNameGivesAFailedLoadAndAnError) {
  eng::TestHost host;
  // Starts as true, the opposite of what is expected, so the check below also proves that the
  // routine got past its await.
  bool ok = true;
  int frame = -1;
  host.CreateObject("loader")->AddComponent<Marker>()->StartRoutine(LoadAndRecord("NoSuchScene", &ok, &frame));
  host.Step();
  EXPECT_FALSE(ok);
  // A failed load still completes its operation. The waiting routine resumes in frame 1 instead of
  // hanging.
  EXPECT_EQ(frame, 1);
  EXPECT_TRUE(host.log().Contains(eng::LogLevel::Error, "NoSuchScene"));
}

TEST(Scene, UnloadDestroysWhatIsLeftButNotWhatWasMovedOut) {
  Trace trace;
  eng::SceneRegistry::Register("TestScene_B", [&](eng::Scene& scene) {
    scene.CreateRoot("stays")->AddComponent<Recorder>(&trace, "stays");
    scene.CreateRoot("moves")->AddComponent<Recorder>(&trace, "moves");
  });
  eng::TestHost host;
  eng::GameObject* keeper = host.CreateObject("keeper");
  host.world().LoadSceneAsync("TestScene_B");
  host.Step();
  eng::Scene* scene = host.world().GetSceneByName("TestScene_B");
  ASSERT_NE(scene, nullptr);
  // Roots keep their creation order, so index 1 is "moves". A Ref is held because it turns empty
  // if the object is destroyed, which is what the check after the unload relies on.
  eng::Ref<eng::GameObject> moved = scene->root(1);
  // Parenting under an object of another scene takes the whole object into that scene. It has to
  // happen before the unload, which destroys what the scene still holds.
  moved->SetParent(keeper);
  EXPECT_EQ(moved->scene(), keeper->scene());
  auto op = host.world().UnloadSceneAsync(scene);
  host.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->succeeded());
  EXPECT_EQ(host.world().GetSceneByName("TestScene_B"), nullptr);
  EXPECT_TRUE(moved);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "stays:destroy"), trace.end());
  EXPECT_EQ(std::find(trace.begin(), trace.end(), "moves:destroy"), trace.end());
}

TEST(Scene, FirstSceneIsBuiltAtOnceAndCannotBeUnloaded) {
  eng::SceneRegistry::Register("TestScene_First", [](eng::Scene& scene) { scene.CreateRoot("main"); });
  eng::TestHost host;
  eng::Scene* first = host.world().LoadFirstScene("TestScene_First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(host.world().activeScene(), first);
  // A refused unload still hands back an operation, so the refusal is read from succeeded() after
  // a frame.
  auto op = host.world().UnloadSceneAsync(first);
  host.Step();
  EXPECT_FALSE(op->succeeded());
  EXPECT_NE(host.world().GetSceneByName("TestScene_First"), nullptr);
}

}  // namespace
