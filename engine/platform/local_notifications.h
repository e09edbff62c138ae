// The phone's local notifications: the channels the game announces its shows
// on, notifications scheduled for a local time, and the permission question.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/date_time.h"

namespace eng {

// The phone's importance levels of a channel.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

struct Notification {
  std::string title;
  std::string text;
  DateTime fireTime;      // a local date and time (any kind names the same instant)
  std::string smallIcon;  // empty: the app's default icon
  std::string largeIcon;  // empty: none
};

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  Notification notification;
};

enum class NotificationPermission { NotDetermined, Granted, Denied };

// The notification manager of the device. On the desktop, when a scheduled
// notification's fire time has passed (checked once a frame against the
// current world's wall clock, so tests move it with TestClock::SetWallClock
// or Advance) it is logged, moved to the delivered list and handed to the
// presenter, if one is set. By default nothing is kept across runs (the test
// double); after KeepInDataFolder the schedule lives in a file as well.
// Main thread only.
class LocalNotifications {
 public:
  static constexpr const char* kFileName = "local_notifications.json";
  // Shows a notification that came due (the app's desktop message).
  using Presenter = std::function<void(const ScheduledNotification& notification)>;

  LocalNotifications() = delete;

  // From now on the schedule is kept in "<data folder>/local_notifications.json",
  // replaced atomically after every change, so it survives a restart. What
  // the file holds is scheduled at once: notifications whose time passed
  // while the app was closed are logged as missed and count as delivered,
  // without being presented. A missing file is an empty schedule; an
  // unreadable one is logged and replaced by the next change. Returns false
  // when the file was there but could not be read.
  static bool KeepInDataFolder();
  // Who shows due notifications (empty: only the log line).
  static void SetPresenter(Presenter presenter);

  // Creates the channel or updates the one with this id. An empty id is
  // refused with a warning.
  static void RegisterChannel(const NotificationChannel& channel);
  // The channel with this id, or nullptr.
  static const NotificationChannel* GetChannel(const std::string& id);

  // Schedules `notification` on a registered channel and returns its id
  // (1, 2, ... for this run). A fire time already past fires on the next
  // frame. On an unknown channel nothing is scheduled, a warning is logged
  // and -1 returned, as the phone drops such notifications.
  static int SendNotification(const Notification& notification, const std::string& channelId);
  // Removes one scheduled notification; false when no such id is waiting.
  static bool CancelNotification(int id);
  // Removes every scheduled notification of the app (delivered ones stay).
  static void CancelAllScheduledNotifications();

  // Scheduled and not yet fired, by fire time (then by id).
  static const std::vector<ScheduledNotification>& scheduled();
  // Fired this run, in the order they fired.
  static const std::vector<ScheduledNotification>& delivered();

  // Asks the player whether the app may show notifications; `answer` gets
  // true for granted on a later frame. The answer is scripted with
  // SetPermissionAnswer (default: granted) and remembered, so later requests
  // answer the same without asking.
  static void RequestPermission(std::function<void(bool granted)> answer);
  static NotificationPermission permission();
  static void SetPermissionAnswer(bool granted);

  // Forgets channels, notifications, the permission, the scripted answer, the
  // presenter and the file (which is left as it is on disk).
  static void ResetForTests();
};

}  // namespace eng
