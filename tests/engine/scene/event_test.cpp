// Event identity: duplicates, remove-last, changes during a raise, dead owners.
#include <gtest/gtest.h>

#include "engine/scene/event.h"
#include "engine/scene/test_host.h"

namespace {

// Checks event delivery by logging: a handler appends a string to a vector owned by the test, and
// the vector is compared after each raise. OnRefresh uses the log pointer without a null check, so
// a test sets it before raising.
struct Listener : eng::Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void OnRefresh() { log->push_back(tag); }
};

TEST(Event, DuplicateFiresTwiceAndRemoveTakesTheLastEqualOne) {
  eng::TestHost host;
  std::vector<std::string> log;
  auto* a = host.CreateObject("a")->AddComponent<Listener>();
  a->log = &log;
  a->tag = "a";
  auto* b = host.CreateObject("b")->AddComponent<Listener>();
  b->log = &log;
  b->tag = "b";
  eng::Event<> ev;
  ev.Add(a, &Listener::OnRefresh);
  ev.Add(b, &Listener::OnRefresh);
  ev.Add(a, &Listener::OnRefresh);
  ev.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
  log.clear();
  // The list is a, b, a at this point. Taking the first match would leave b, a, so the order
  // checked below tells the two apart.
  EXPECT_TRUE(ev.Remove(a, &Listener::OnRefresh));
  ev.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"})) << "the last registration of a went";
  EXPECT_FALSE(ev.Remove(a, eng::HandlerKey("other")));
}

TEST(Event, RaiseUsesTheListItBeganWith) {
  eng::Event<int> ev;
  std::vector<std::string> log;
  ev.Add(nullptr, "first", [&](int) {
    log.push_back("first");
    ev.Remove(nullptr, "second");
    ev.Add(nullptr, "third", [&](int) { log.push_back("third"); });
  });
  ev.Add(nullptr, "second", [&](int) { log.push_back("second"); });
  ev.Raise(1);
  // "second" was removed while "first" ran, yet it still runs, since this raise had already begun.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  ev.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"})) << "the third added meanwhile waits";
  log.clear();
  // The second raise ran "first" again and so added another "third". Two are now registered, and
  // the one added during this raise waits in turn.
  ev.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(Event, HandlerOfADestroyedOwnerIsSkippedAndDropped) {
  eng::TestHost host;
  std::vector<std::string> log;
  eng::GameObject* o = host.CreateObject("a");
  auto* a = o->AddComponent<Listener>();
  a->log = &log;
  a->tag = "a";
  eng::Event<> ev;
  ev.Add(a, &Listener::OnRefresh);
  eng::Destroy(o);
  host.Step();
  ev.Raise();
  // Nobody removed the handler by hand. The count after the raise shows that the entry has left
  // the list and was not merely passed over.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ev.count(), 0);
}

TEST(BoundEvent, PersistentListenersRunBeforeRuntimeOnesAndSurviveRemoveAll) {
  eng::BoundEvent<std::string> ev;
  std::vector<std::string> log;
  const int id = ev.AddListener([&](std::string s) { log.push_back("runtime " + s); });
  ev.AddPersistentListener(nullptr, [&](std::string s) { log.push_back("persistent " + s); });
  ev.Invoke("x");
  EXPECT_EQ(log, (std::vector<std::string>{"persistent x", "runtime x"}));
  ev.RemoveListener(id);
  ev.RemoveAllListeners();
  log.clear();
  ev.Invoke("y");
  EXPECT_EQ(log, (std::vector<std::string>{"persistent y"}));
}

}  // namespace
