// Calls into the native popup plugin on the phone's UI thread.
#pragma once

#include <string>
#include <vector>

// Static only. Main thread; each call returns at once and the plugin answers
// later by name (see android_dialog.h).
class NativePopupBridge {
 public:
  static constexpr const char* kPluginClass = "com.tovalin.nativepopup.PopupManager";

  NativePopupBridge() = delete;

  // Runs the plugin's static `method` with `args` on the UI thread; a failure
  // to reach the plugin is a warning and nothing else (no answer will come).
  static void CallStatic(const std::string& method, std::vector<std::string> args);
  static void ShowDialogPopup(const std::string& title, const std::string& message, const std::string& yes,
                              const std::string& no);
  static void ShowRatePopup(const std::string& title, const std::string& message, const std::string& rate,
                            const std::string& remind, const std::string& declined);
  static void ShowMessagePopup(const std::string& title, const std::string& message, const std::string& ok);
  // Nothing for an empty address.
  static void OpenWebPage(const std::string& address);
  // Nothing for an empty link.
  static void OpenAppRatingPage(const std::string& link);
};
