// The desktop notification manager: keeps the schedule (in memory, and in a
// file of the data folder once asked to), logs what fires and hands it to the
// app's presenter.
#include "engine/platform/local_notifications.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <utility>

#include "engine/base/atomic_file.h"
#include "engine/base/data_folder.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Keeps notifications in one shared, sorted list and moves them to the delivered list when their
// time comes. Sending needs a registered channel; it inserts in order and saves, and a function
// run each frame then takes due entries off the front, saves again and calls the presenter. With a
// file path set, each change to the waiting list is written out, and KeepInDataFolder merges an
// earlier run's file back in. Permission answers come through the main thread queue. The
// generation survives a reset with a higher number, which stops callbacks begun before it.
struct State {
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;  // kept sorted by fire time, then id
  std::vector<ScheduledNotification> delivered;
  int nextId = 1;
  NotificationPermission permission = NotificationPermission::NotDetermined;
  bool scriptedAnswer = true;
  int generation = 0;
  std::string filePath;  // empty: nothing is kept across runs
  LocalNotifications::Presenter presenter;
};

State& S() {
  static State state;
  return state;
}

// Follows the world's wall clock while there is a world, so due times agree with the game's time;
// otherwise it uses the system's UTC time.
int64_t NowMicros() {
  if (World* world = World::Current()) {
    return std::chrono::duration_cast<std::chrono::microseconds>(world->clock().WallClock().time_since_epoch()).count();
  }
  return DateTime::UtcNow().unixMicros();
}

// The schedule's file: the next id and every waiting notification, its fire
// time as microseconds since 1970 (UTC).
void Save() {
  const State& s = S();
  // Lets callers save after a change without asking whether a file is in use.
  if (s.filePath.empty()) return;
  Json list = Json::array();
  for (const ScheduledNotification& n : s.scheduled) {
    list.push_back(Json{{"id", n.id},
                        {"channel", n.channelId},
                        {"title", n.notification.title},
                        {"text", n.notification.text},
                        {"fire_time_us", n.notification.fireTime.ToUniversalTime().unixMicros()},
                        {"small_icon", n.notification.smallIcon},
                        {"large_icon", n.notification.largeIcon}});
  }
  // The next id is kept too, so an id whose notification has fired or been cancelled is not handed
  // out again after a restart. Channels, permission and the delivered list are not stored.
  const Json file{{"next_id", s.nextId}, {"scheduled", std::move(list)}};
  std::string error;
  if (!AtomicFile::Write(s.filePath, json::Dump(file), 0600, &error)) {
    Log::Error("[LocalNotifications] Could not keep the schedule in " + s.filePath + ": " + error);
  }
}

// One entry of the file, or nullopt (logged) when it is not one.
std::optional<ScheduledNotification> ReadEntry(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto member = [&entry](const char* key) -> const Json& {
    // Static, because the lambda returns a reference that must stay valid when the key is missing.
    static const Json kNull;
    auto it = entry.find(key);
    return it == entry.end() ? kNull : *it;
  };
  const std::optional<int> id = json::TryToInt(member("id"));
  const std::optional<int64_t> fire = json::TryToLong(member("fire_time_us"));
  const std::optional<std::string> channel = json::TryToString(member("channel"));
  // The id after the highest kept one is given out next, so the top of int
  // itself is no id a file may hold.
  if (!id || *id <= 0 || *id >= INT_MAX || !fire || !channel || channel->empty()) return std::nullopt;
  ScheduledNotification n;
  n.id = *id;
  n.channelId = *channel;
  // Wording and icons may be missing and become empty; only id, channel and fire time decide
  // whether an entry is usable.
  n.notification.title = json::TryToString(member("title")).value_or("");
  n.notification.text = json::TryToString(member("text")).value_or("");
  n.notification.smallIcon = json::TryToString(member("small_icon")).value_or("");
  n.notification.largeIcon = json::TryToString(member("large_icon")).value_or("");
  n.notification.fireTime = DateTime::FromUnixMicros(*fire, DateTimeKind::Utc);
  return n;
}

// Compares in UTC, so local and UTC fire times can share the list. The id breaks ties: of two
// notifications due at the same microsecond, id 3 fires before id 5. Insertion and FireDue both
// rely on this order.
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
  size_t due = 0;
  // The list is sorted, so counting stops at the first entry still in the future. With fire times
  // 10, 20 and 30 and now at 20, `due` ends at 2.
  while (due < s.scheduled.size() && s.scheduled[due].notification.fireTime.ToUniversalTime().unixMicros() <= now) {
    ++due;
  }
  if (due == 0) return;
  // Copied out before anything is presented, since a presenter may send or cancel notifications
  // and so change the scheduled list during the loop below.
  std::vector<ScheduledNotification> fired(s.scheduled.begin(), s.scheduled.begin() + static_cast<long>(due));
  s.scheduled.erase(s.scheduled.begin(), s.scheduled.begin() + static_cast<long>(due));
  // Kept first, so a crash while the presenter shows it cannot make the
  // notification come again on the next start.
  Save();
  const int generation = s.generation;
  for (const ScheduledNotification& n : fired) {
    Log::Info("[LocalNotifications] Delivered notification " + std::to_string(n.id) + " on " + n.channelId + ": " +
              n.notification.title + " - " + n.notification.text);
    S().delivered.push_back(n);
    // Without a presenter the notification still counts as delivered, having been logged and
    // recorded.
    if (S().presenter) S().presenter(n);
    if (S().generation != generation) return;  // reset while presenting
  }
}

void Watch() {
  // The address of this static is the key, so every caller of Watch registers under the same one.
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
      // Registering a known id again replaces its settings in place, so an id appears once in the
      // list.
      c = channel;
      return;
    }
  }
  s.channels.push_back(channel);
  Log::Info("[LocalNotifications] Registered channel " + channel.id);
}

// The pointer leads into the channel vector. Registering another channel may move the entries and
// a reset destroys them, so use it at once and do not store it.
const NotificationChannel* LocalNotifications::GetChannel(const std::string& id) {
  for (const auto& c : S().channels) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

int LocalNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
  State& s = S();
  if (!GetChannel(channelId)) {
    Log::Warning("[LocalNotifications] No channel '" + channelId + "'; the notification \"" + notification.title +
                 "\" is dropped");
    return -1;
  }
  Watch();
  // The id is taken only after the channel check, so a dropped notification uses none up. A fire
  // time already past is accepted and comes due at the next FireDue.
  ScheduledNotification n{s.nextId++, channelId, notification};
  auto at = std::upper_bound(s.scheduled.begin(), s.scheduled.end(), n, Earlier);
  s.scheduled.insert(at, n);
  Save();
  Log::Info("[LocalNotifications] Scheduled notification " + std::to_string(n.id) + " on " + channelId + " for " +
            notification.fireTime.ToLocalTime().ToGeneralString());
  return n.id;
}

bool LocalNotifications::CancelNotification(int id) {
  State& s = S();
  for (size_t i = 0; i < s.scheduled.size(); ++i) {
    if (s.scheduled[i].id == id) {
      s.scheduled.erase(s.scheduled.begin() + static_cast<long>(i));
      Save();
      return true;
    }
  }
  // Also the answer for a notification that has already fired, as it has left this list.
  return false;
}

void LocalNotifications::CancelAllScheduledNotifications() {
  State& s = S();
  if (!s.scheduled.empty()) {
    Log::Info("[LocalNotifications] Cancelled " + std::to_string(s.scheduled.size()) + " scheduled notifications");
  }
  // nextId is left as it is, so an old id held by a caller cannot come to mean a newer
  // notification.
  s.scheduled.clear();
  Save();
}

bool LocalNotifications::KeepInDataFolder() {
  State& s = S();
  // Set before reading, so later changes are saved to this path even when the kept file turns out
  // unreadable and false is returned.
  s.filePath = DataFolder::Path() + "/" + kFileName;
  Watch();
  std::error_code ec;
  // No file is the normal first start; one is written at the first save.
  if (!std::filesystem::exists(s.filePath, ec)) return true;
  std::string text, error;
  if (!AtomicFile::Read(s.filePath, &text, &error, AtomicFile::Links::Refuse)) {
    Log::Error("[LocalNotifications] Could not read the kept schedule " + s.filePath + ": " + error);
    return false;
  }
  std::optional<Json> file = json::TryParseObject(text, &error);
  if (!file) {
    Log::Error("[LocalNotifications] The kept schedule " + s.filePath + " is not readable (" + error +
               "); starting with none");
    return false;
  }
  const int64_t now = NowMicros();
  int restored = 0;
  int nextId = 1;
  if (auto it = file->find("next_id"); it != file->end()) {
    nextId = std::max(1, json::ToInt(*it, 1));
    if (nextId == INT_MAX) nextId = 1;  // as unreadable as a kept id of that size
  }
  if (auto list = file->find("scheduled"); list != file->end() && list->is_array()) {
    for (const Json& entry : *list) {
      std::optional<ScheduledNotification> n = ReadEntry(entry);
      if (!n) {
        Log::Warning("[LocalNotifications] Skipped an unreadable entry of the kept schedule: " + json::Dump(entry));
        continue;
      }
      bool taken = false;
      // Compares with everything waiting now, including notifications sent before this call, and
      // those win over the file.
      for (const auto& other : s.scheduled) taken = taken || other.id == n->id;
      if (taken) {
        Log::Warning("[LocalNotifications] Skipped a second kept notification with id " + std::to_string(n->id));
        continue;
      }
      // Done before the check for missed ones, so their ids are not reused either. With next_id 4
      // and a kept id of 9, the next id becomes 10.
      nextId = std::max(nextId, n->id + 1);
      if (n->notification.fireTime.ToUniversalTime().unixMicros() <= now) {
        // A reminder of something already begun helps nobody; the phone would
        // have shown it on time.
        Log::Info("[LocalNotifications] Missed while the app was closed: notification " + std::to_string(n->id) +
                  " on " + n->channelId + ": " + n->notification.title);
        // Recorded as delivered without calling the presenter.
        s.delivered.push_back(std::move(*n));
        continue;
      }
      s.scheduled.insert(std::upper_bound(s.scheduled.begin(), s.scheduled.end(), *n, Earlier), *n);
      ++restored;
    }
  }
  // Notifications sent earlier in this run may already have pushed the counter past the file's, so
  // the larger one holds.
  s.nextId = std::max(s.nextId, nextId);
  Log::Info("[LocalNotifications] Restored " + std::to_string(restored) + " scheduled notifications from " +
            s.filePath);
  // Writes the merged list back, which drops missed and skipped entries so they are not reported
  // again at the next start.
  Save();
  return true;
}

void LocalNotifications::SetPresenter(Presenter presenter) { S().presenter = std::move(presenter); }

const std::vector<ScheduledNotification>& LocalNotifications::scheduled() { return S().scheduled; }

const std::vector<ScheduledNotification>& LocalNotifications::delivered() { return S().delivered; }

void LocalNotifications::RequestPermission(std::function<void(bool granted)> answer) {
  const int generation = S().generation;
  // Posted, so the answer does not arrive inside the caller's own call. A reset before the queue
  // runs means `answer` is not called.
  MainThreadQueue::Post([generation, answer = std::move(answer)] {
    State& s = S();
    if (s.generation != generation) return;
    // Only the first request decides. Later ones hear the settled permission, so
    // SetPermissionAnswer has no effect after that until a reset.
    if (s.permission == NotificationPermission::NotDetermined) {
      s.permission = s.scriptedAnswer ? NotificationPermission::Granted : NotificationPermission::Denied;
      Log::Info(std::string("[LocalNotifications] Permission ") +
                (s.permission == NotificationPermission::Granted ? "granted" : "denied"));
    }
    if (answer) answer(s.permission == NotificationPermission::Granted);
  });
}

NotificationPermission LocalNotifications::permission() { return S().permission; }

void LocalNotifications::SetPermissionAnswer(bool granted) { S().scriptedAnswer = granted; }

void LocalNotifications::ResetForTests() {
  State& s = S();
  const int generation = s.generation + 1;
  // This also empties the file path, so the kept file stays on disk untouched and later saves do
  // nothing until KeepInDataFolder is called again.
  s = State();
  s.generation = generation;
}

}  // namespace eng
