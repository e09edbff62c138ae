// The queue of answers from the phone's services, drained once a frame.
#include "engine/scene/main_thread_queue.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/world.h"

namespace eng {
namespace {

// Held only by the frame hook, so it expires with the world that runs it.
struct HookToken {};

struct State {
  std::vector<std::function<void()>> posted;
  std::vector<std::function<void()>> draining;  // kept to reuse its storage
  std::vector<std::pair<const void*, std::function<void()>>> everyFrame;
  std::weak_ptr<HookToken> hook;
  bool attached = false;  // to some world, living or not
};

State& Queue() {
  static State state;
  return state;
}

void Drain() {
  State& s = Queue();
  if (!s.posted.empty()) {
    std::swap(s.draining, s.posted);
    for (size_t i = 0; i < s.draining.size(); ++i) {
      auto task = std::move(s.draining[i]);
      task();
    }
    s.draining.clear();
  }
  // By index: a task may add another.
  for (size_t i = 0; i < s.everyFrame.size(); ++i) s.everyFrame[i].second();
}

}  // namespace

void MainThreadQueue::Attach() {
  State& s = Queue();
  if (!s.hook.expired()) return;
  World* world = World::Current();
  if (!world) return;
  if (s.attached) s.posted.clear();  // the world they were meant for is gone
  s.attached = true;
  auto token = std::make_shared<HookToken>();
  s.hook = token;
  world->AddFrameHook(FramePhase::Input, [token] { Drain(); });
}

void MainThreadQueue::Post(std::function<void()> task) {
  Attach();
  Queue().posted.push_back(std::move(task));
}

void MainThreadQueue::AddEveryFrame(const void* key, std::function<void()> task) {
  Attach();
  for (auto& entry : Queue().everyFrame) {
    if (entry.first == key) {
      entry.second = std::move(task);
      return;
    }
  }
  Queue().everyFrame.emplace_back(key, std::move(task));
}

int MainThreadQueue::pendingCount() { return static_cast<int>(Queue().posted.size()); }

void MainThreadQueue::ResetForTests() {
  State& s = Queue();
  s.posted.clear();
  s.everyFrame.clear();
}

}  // namespace eng
