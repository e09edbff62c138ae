// Switches the share sheet, notifications and popup plugin from their test
// doubles to what a person at the desktop sees.
#include "engine/platform/desktop_services.h"

#include "engine/base/log.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/native_dialogs.h"
#include "engine/platform/share_sheet.h"
#include "engine/ui/modal_dialog.h"

namespace eng {
namespace {
constexpr const char* kReminderButton = "OK";
}  // namespace

void DesktopServices::Install(const DesktopServiceOptions& options) {
  ShareSheet::UseSharedFolder(true);
  LocalNotifications::KeepInDataFolder();
  if (options.windowOpen) {
    LocalNotifications::SetPresenter([](const ScheduledNotification& n) {
      ModalDialogs::Show({n.notification.title, n.notification.text, {kReminderButton}}, nullptr);
    });
  }
  if (options.popupAnswer) {
    const int answer = *options.popupAnswer;
    Log::Info("[DesktopServices] Native popups are answered with button " + std::to_string(answer));
    NativeDialogs::SetAnswerPolicy([answer](const NativeDialog&) { return std::optional<int>(answer); });
  } else if (options.windowOpen) {
    // The popup stays open until its panel is answered; the game runs on meanwhile.
    NativeDialogs::SetAnswerPolicy([](const NativeDialog& dialog) -> std::optional<int> {
      const int id = dialog.id;
      if (ModalDialogs::Show({dialog.title, dialog.message, dialog.buttons},
                             [id](int button) { NativeDialogs::AnswerDialog(id, button); })) {
        return std::nullopt;
      }
      // No panel could be shown: the answer that commits the player to nothing.
      return static_cast<int>(dialog.buttons.size()) - 1;
    });
  }
}

}  // namespace eng
