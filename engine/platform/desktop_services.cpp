// Switches the share sheet, notifications and popup plugin from their test
// doubles to what a person at the desktop sees.
#include "engine/platform/desktop_services.h"

#include "engine/platform/desktop_message_box.h"
#include "engine/platform/local_notifications.h"
#include "engine/base/log.h"
#include "engine/platform/native_dialogs.h"
#include "engine/platform/share_sheet.h"

namespace eng {

void DesktopServices::Install(const DesktopServiceOptions& options) {
  ShareSheet::UseSharedFolder(true);
  LocalNotifications::KeepInDataFolder();
  if (options.windowOpen) {
    LocalNotifications::SetPresenter([](const ScheduledNotification& n) {
      DesktopMessageBox::ShowInfo(n.notification.title, n.notification.text);
    });
  }
  if (options.popupAnswer) {
    const int answer = *options.popupAnswer;
    Log::Info("[DesktopServices] Native popups are answered with button " + std::to_string(answer));
    NativeDialogs::SetAnswerPolicy([answer](const NativeDialog&) { return std::optional<int>(answer); });
  } else if (options.windowOpen) {
    NativeDialogs::SetAnswerPolicy([](const NativeDialog& dialog) -> std::optional<int> {
      if (auto pressed = DesktopMessageBox::Choose(dialog.title, dialog.message, dialog.buttons)) return pressed;
      // No box could be shown: the answer that commits the player to nothing.
      return static_cast<int>(dialog.buttons.size()) - 1;
    });
  }
}

}  // namespace eng
