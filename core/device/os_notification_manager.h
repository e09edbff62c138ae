// Reminders of the show as local notifications on the device: 15 minutes
// before the start and when the lobby opens, and the question whether the
// player wants them at all.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/base/date_time.h"
#include "engine/platform/local_notifications.h"

// Receives the player's answer: true for Yes.
using NotificationPromptCallback = std::function<void(bool)>;

// All static; nothing is stored, and every scheduling pass cancels what was
// scheduled before, so passes never leave duplicates. Main thread only.
class OSNotificationManager : public eng::Component {
 public:
  static constexpr int kEventLeadMinutes = 15;
  static constexpr int kLobbyLeadMinutes = 5;

  // With the app's Main instance: the yes/no question; without it nothing
  // happens and the callback never runs.
  static void ShowNotificationPrompt(NotificationPromptCallback callback);
  static void Android_RequestAuthorization(NotificationPromptCallback callback);
  // Yes: cancel all, the confirmation a minute from now, the show reminders.
  static void OnEnabledNotifications();
  static void OnRejectedNotifications();
  // Only before the show: cancel all and schedule the show reminders.
  static void UpdateEventNotification();
  static void RegisterForEventNotification();
  static void RegisterForLobbyActive();
  static void SendSuccesfullySubscribed();
  static void Android_RegisterForNotification(const std::string& channelId, const std::string& channelName,
                                              eng::NotificationImportance importance,
                                              const std::string& description);
  static void Android_TriggerNotification(const std::string& channelId, const std::string& title,
                                          const std::string& text, const eng::DateTime& fireTime);

 private:
  // Schedules one show reminder `leadMinutes` before the start, when that is
  // still ahead; false when the start time does not read.
  static bool ScheduleBeforeStart(int leadMinutes, const char* channelId, const char* channelName,
                                  const char* text);
};

// A settings button's way to the same question.
class ToggleNotifications : public eng::Component {
 public:
  void OpenNotificationPrompt();
  void CompletedNotification(bool granted);
};
