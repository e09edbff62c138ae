// Reminders of the show as local notifications on the device.
#pragma once

// Local notifications are not part of this build yet: each operation says so
// in the log and schedules nothing.
#include <functional>

using NotificationPromptCallback = std::function<void(bool)>;

class OSNotificationManager {
 public:
  OSNotificationManager() = delete;
  // Refreshes the scheduled reminders for the show.
  static void UpdateEventNotification();
  static void ShowNotificationPrompt(NotificationPromptCallback callback);
};
