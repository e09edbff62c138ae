// The version label.
#include "core/ui/display_version_number.h"

#include "core/text/localization_manager.h"
#include "engine/platform/device_info.h"

// Fills the label once at the start, with the localized Prefix directly followed by the app
// version.
void DisplayVersionNumber::Start() {
  if (eng::TextLabel* label = Label.get()) {
    label->text = LocalizationManager::getLocalization(Prefix) + eng::DeviceInfo::AppVersion();
  }
}
