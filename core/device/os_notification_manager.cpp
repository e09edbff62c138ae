// The show's local notifications and the permission question.
#include "core/device/os_notification_manager.h"

#include "core/app/main.h"
#include "core/data/player_data_manager.h"
#include "core/device/android_native_popup_handler.h"
#include "engine/base/log.h"

namespace {
// Asks whether the player wants notifications and schedules them around the show's start. A Yes
// clears the schedule, sets a confirmation and then the show reminders; a No is only logged, and
// in both cases the caller's callback runs last. UpdateEventNotification rebuilds the reminders
// while the show is in Pregame. Every notification passes through the same pair of steps,
// registering a channel and then sending to it under the same id.
constexpr const char* kTitle = "Tovalin";
// On Android the system keeps a channel's settings under its id, and code cannot raise the
// importance of an existing channel; a higher importance needs a new id.
constexpr const char* kEventChannel = "notification_event";
constexpr const char* kLobbyChannel = "notification_lobby_event";
constexpr const char* kDefaultChannel = "channel_id";
constexpr const char* kShowDescription = "Event about to start notification";
}  // namespace

void OSNotificationManager::ShowNotificationPrompt(NotificationPromptCallback callback) {
  if (!Main::Instance) return;
  eng::Log::Info("[OSNotificationManager] Asking to enable notifications based on platform");
  Android_RequestAuthorization(std::move(callback));
}

void OSNotificationManager::Android_RequestAuthorization(NotificationPromptCallback callback) {
  eng::Log::Info("[OSNotificationManager] creating RequestAuthorization prompt");
  // Both button lambdas need the one callback, and moving it into either would leave the other
  // without it, so they share ownership. It lives until the popup handler lets go of both.
  auto shared = std::make_shared<NotificationPromptCallback>(std::move(callback));
  AndroidNativePopupHandler::CreateDialogPopUp(
      kTitle, "Would you like to enable Notifications?", "Yes", "No", "",
      [shared] {
        // The scheduling is done before the caller hears the answer, so the callback already finds
        // the new notifications in place.
        OnEnabledNotifications();
        if (*shared) (*shared)(true);
      },
      [shared] {
        OnRejectedNotifications();
        if (*shared) (*shared)(false);
      });
}

void OSNotificationManager::OnEnabledNotifications() {
  // Cancelling has to come first: after the next two calls it would remove the confirmation and
  // the reminders they have just scheduled.
  eng::LocalNotifications::CancelAllScheduledNotifications();
  SendSuccesfullySubscribed();
  RegisterForEventNotification();
  eng::Log::Info("[OSNotificationManager] Succesfully registered for notifications");
}

void OSNotificationManager::OnRejectedNotifications() {
  eng::Log::Info("[OSNotificationManager] rejected notifications");
}

void OSNotificationManager::UpdateEventNotification() {
  if (PlayerDataManager::GetShowState() != ShowState::Pregame) {
    eng::Log::Info("[OSNotificationManager] The show is under way; the scheduled notifications stay as they are");
    return;
  }
  eng::Log::Info("[OSNotificationManager] Rescheduling the show's notifications");
  eng::LocalNotifications::CancelAllScheduledNotifications();
  RegisterForEventNotification();
}

bool OSNotificationManager::ScheduleBeforeStart(int leadMinutes, const char* channelId, const char* channelName,
                                                const char* text) {
  const auto start = eng::DateTime::ParseGeneral(PlayerDataManager::GetShowStartTime());
  if (!start) return false;
  // The lead is subtracted as seconds: 15 minutes gives -900, so a show at 20:00 is announced at
  // 19:45 and its lobby, with 5 minutes, at 19:55.
  const eng::DateTime at = start->AddSeconds(-60.0 * leadMinutes);
  // A moment already past is skipped but still counts as success, since the start time did read.
  // At 19:50 for a 20:00 show the event reminder is left out and the lobby one is still scheduled.
  if (eng::DateTime::Now() < at) {
    // Android shows no notification on a channel that does not exist, so the channel is registered
    // before anything is sent to it.
    Android_RegisterForNotification(channelId, channelName, eng::NotificationImportance::High, kShowDescription);
    Android_TriggerNotification(channelId, kTitle, text, at);
  }
  return true;
}

void OSNotificationManager::RegisterForEventNotification() {
  if (!ScheduleBeforeStart(kEventLeadMinutes, kEventChannel, "Event_Starting", "The competition is about to start!")) {
    eng::Log::Warning("[OSNotificationManager] The show's start time does not read; no reminder scheduled");
    // The lobby reminder is worked out from the same start time and would fail as well, so one
    // warning covers both.
    return;
  }
  RegisterForLobbyActive();
}

void OSNotificationManager::RegisterForLobbyActive() {
  // The result is ignored because RegisterForEventNotification calls this only after the start
  // time has been read successfully.
  ScheduleBeforeStart(kLobbyLeadMinutes, kLobbyChannel, "Lobby_Open", "The lobby is now open!");
}

void OSNotificationManager::SendSuccesfullySubscribed() {
  Android_RegisterForNotification(kDefaultChannel, "Default Channel", eng::NotificationImportance::Default,
                                  "Generic notifications");
  Android_TriggerNotification(kDefaultChannel, kTitle, "Successfully registered for notifications",
                              eng::DateTime::Now().AddSeconds(60));
}

void OSNotificationManager::Android_RegisterForNotification(const std::string& channelId,
                                                            const std::string& channelName,
                                                            eng::NotificationImportance importance,
                                                            const std::string& description) {
  eng::LocalNotifications::RegisterChannel(eng::NotificationChannel{channelId, channelName, importance, description});
  eng::Log::Info("[OSNotificationManager] Succesfully registered for notification: " + channelId);
}

void OSNotificationManager::Android_TriggerNotification(const std::string& channelId, const std::string& title,
                                                        const std::string& text, const eng::DateTime& fireTime) {
  eng::Notification notification;
  notification.title = title;
  notification.text = text;
  notification.fireTime = fireTime;
  eng::LocalNotifications::SendNotification(notification, channelId);
  eng::Log::Info("[OSNotificationManager] Triggered notification: " + channelId);
}

void ToggleNotifications::OpenNotificationPrompt() {
  // The answer may come after this component is gone. The weak reference is tested in the
  // callback, so a late answer is then dropped.
  eng::Ref<ToggleNotifications> self(this);
  OSNotificationManager::ShowNotificationPrompt([self](bool granted) {
    if (self) self->CompletedNotification(granted);
  });
}

void ToggleNotifications::CompletedNotification(bool granted) {
  eng::Log::Info(std::string("Completed asking for notification permission, result: ") + (granted ? "True" : "False"));
}
