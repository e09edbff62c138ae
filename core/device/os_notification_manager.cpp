// Local notifications: not available in this build, and the log says so.
#include "core/device/os_notification_manager.h"

#include "engine/log.h"

void OSNotificationManager::UpdateEventNotification() {
  eng::Log::Info("[OSNotificationManager] Local notifications are not available in this build; no show reminder was scheduled");
}

void OSNotificationManager::ShowNotificationPrompt(NotificationPromptCallback /*callback*/) {
  eng::Log::Info("[OSNotificationManager] Local notifications are not available in this build");
}
