// The desktop notification manager: keeps the schedule and logs what fires.
#include "engine/local_notifications.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/world.h"

namespace eng {
namespace {

// All state of the notification manager, held in one object so that ResetForTests() can put every
// field back by assigning a fresh State. `generation` is the exception: it is carried over and
// raised by one, which marks permission requests posted before the reset as stale.
struct State {
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;  // kept sorted by fire time, then id
  std::vector<ScheduledNotification> delivered;
  int nextId = 1;
  NotificationPermission permission = NotificationPermission::NotDetermined;
  bool scriptedAnswer = true;
  int generation = 0;
};

// Built on the first call, so use from another static's initialiser does not depend on
// initialisation order.
State& S() {
  static State state;
  return state;
}

// Takes the current world's clock when there is one, so notifications follow game time as that
// clock tells it; without a world the system's UTC time is used. Both are microseconds since the
// Unix epoch, comparable with unixMicros().
int64_t NowMicros() {
  if (World* world = World::Current()) {
    return std::chrono::duration_cast<std::chrono::microseconds>(world->clock().WallClock().time_since_epoch()).count();
  }
  return DateTime::UtcNow().unixMicros();
}

// Orders by the instant in UTC, so fire times given in different zones compare correctly. Equal
// instants fall back to the id, which makes notifications for the same moment fire in the order
// they were sent.
bool Earlier(const ScheduledNotification& a, const ScheduledNotification& b) {
  const int64_t ta = a.notification.fireTime.ToUniversalTime().unixMicros();
  const int64_t tb = b.notification.fireTime.ToUniversalTime().unixMicros();
  return ta != tb ? ta < tb : a.id < b.id;
}

// Once a frame: nothing is allocated unless something fires.
void FireDue() {
  State& s = S();
  if (s.scheduled.empty()) return;
  const int64_t now = NowMicros();
  // The list is sorted, so the due entries form a prefix and the count stops at the first future
  // one. With fire times 10, 20 and 30 and now = 20, `due` becomes 2: a time equal to now counts
  // as due.
  size_t due = 0;
  while (due < s.scheduled.size() && s.scheduled[due].notification.fireTime.ToUniversalTime().unixMicros() <= now) {
    ++due;
  }
  if (due == 0) return;
  for (size_t i = 0; i < due; ++i) {
    const ScheduledNotification& n = s.scheduled[i];
    Log::Info("[LocalNotifications] Delivered notification " + std::to_string(n.id) + " on " + n.channelId + ": " +
              n.notification.title + " - " + n.notification.text);
    s.delivered.push_back(n);
  }
  // Erased only after the loop, because `n` refers into this vector and the indexes must hold
  // until the last copy is made.
  s.scheduled.erase(s.scheduled.begin(), s.scheduled.begin() + static_cast<long>(due));
}

void Watch() {
  // The address of this static is the key, the same on each call, so repeated calls name one and
  // the same registration.
  static const int key = 0;
  MainThreadQueue::AddEveryFrame(&key, FireDue);
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  State& s = S();
  Watch();
  if (channel.id.empty()) {
    Log::Warning("[LocalNotifications] A channel without an id is refused");
    return;
  }
  for (auto& c : s.channels) {
    if (c.id == channel.id) {
      // Registering an id again overwrites the entry in place, so ids stay unique and
      // notifications already scheduled on the channel are untouched.
      c = channel;
      return;
    }
  }
  s.channels.push_back(channel);
  Log::Info("[LocalNotifications] Registered channel " + channel.id);
}

// The pointer leads into the channel vector: registering another new channel may reallocate it, so
// use the result at once and don't keep it. Null means the id is unknown.
const NotificationChannel* LocalNotifications::GetChannel(const std::string& id) {
  for (const auto& c : S().channels) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Returns the id to cancel with, or -1 when the channel is not registered. A refused notification
// uses up no id. A fire time already past is accepted and is delivered the next time FireDue()
// runs.
int LocalNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
  State& s = S();
  if (!GetChannel(channelId)) {
    Log::Warning("[LocalNotifications] No channel '" + channelId + "'; the notification \"" + notification.title +
                 "\" is dropped");
    return -1;
  }
  Watch();
  ScheduledNotification n{s.nextId++, channelId, notification};
  // Inserting at the sorted position keeps the order FireDue() relies on. With #1 at 10 and #2 at
  // 20 waiting, a new #3 at 10 goes between them.
  auto at = std::upper_bound(s.scheduled.begin(), s.scheduled.end(), n, Earlier);
  s.scheduled.insert(at, n);
  Log::Info("[LocalNotifications] Scheduled notification " + std::to_string(n.id) + " on " + channelId + " for " +
            notification.fireTime.ToLocalTime().ToGeneralString());
  return n.id;
}

// Finds only what is still waiting; an id that was delivered, cancelled or never given out returns
// false.
bool LocalNotifications::CancelNotification(int id) {
  State& s = S();
  for (size_t i = 0; i < s.scheduled.size(); ++i) {
    if (s.scheduled[i].id == id) {
      s.scheduled.erase(s.scheduled.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

void LocalNotifications::CancelAllScheduledNotifications() {
  State& s = S();
  if (!s.scheduled.empty()) {
    Log::Info("[LocalNotifications] Cancelled " + std::to_string(s.scheduled.size()) + " scheduled notifications");
  }
  s.scheduled.clear();
}

const std::vector<ScheduledNotification>& LocalNotifications::scheduled() { return S().scheduled; }

const std::vector<ScheduledNotification>& LocalNotifications::delivered() { return S().delivered; }

void LocalNotifications::RequestPermission(std::function<void(bool granted)> answer) {
  const int generation = S().generation;
  // The answer arrives from the main thread queue, not inside this call. The generation is
  // captured now and compared when the task runs, so after a reset the old request neither changes
  // the new state nor calls `answer`.
  MainThreadQueue::Post([generation, answer = std::move(answer)] {
    State& s = S();
    if (s.generation != generation) return;
    // Only the first request decides. Later ones skip this block and get the stored answer.
    if (s.permission == NotificationPermission::NotDetermined) {
      s.permission = s.scriptedAnswer ? NotificationPermission::Granted : NotificationPermission::Denied;
      Log::Info(std::string("[LocalNotifications] Permission ") +
                (s.permission == NotificationPermission::Granted ? "granted" : "denied"));
    }
    if (answer) answer(s.permission == NotificationPermission::Granted);
  });
}

NotificationPermission LocalNotifications::permission() { return S().permission; }

// The scripted answer is read when the queued task runs, so it still counts if set after
// RequestPermission(). Once permission is decided it has no effect.
void LocalNotifications::SetPermissionAnswer(bool granted) { S().scriptedAnswer = granted; }

void LocalNotifications::ResetForTests() {
  State& s = S();
  const int generation = s.generation + 1;
  s = State();
  s.generation = generation;
}

}  // namespace eng
