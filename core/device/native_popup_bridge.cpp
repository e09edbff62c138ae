// The native popup plugin's calls.
#include "core/device/native_popup_bridge.h"

#include "engine/base/log.h"
#include "engine/platform/native_dialogs.h"

// Forwards each popup request to one static method of the native plugin, by name and with string
// arguments, through CallStatic, which turns a failed call into a warning.
void NativePopupBridge::CallStatic(const std::string& method, std::vector<std::string> args) {
  std::string error;
  if (!eng::NativeDialogs::CallStaticOnUiThread(kPluginClass, method, std::move(args), &error)) {
    eng::Log::Warning("[NativePopupBridge] " + error);
  }
}

void NativePopupBridge::ShowDialogPopup(const std::string& title, const std::string& message, const std::string& yes,
                                        const std::string& no) {
  // The plugin receives the strings by position, so their order here is part of the contract with
  // its method.
  CallStatic("ShowDialogPopup", {title, message, yes, no});
}

void NativePopupBridge::ShowRatePopup(const std::string& title, const std::string& message, const std::string& rate,
                                      const std::string& remind, const std::string& declined) {
  CallStatic("ShowRatePopup", {title, message, rate, remind, declined});
}

void NativePopupBridge::ShowMessagePopup(const std::string& title, const std::string& message,
                                         const std::string& ok) {
  CallStatic("ShowMessagePopup", {title, message, ok});
}

void NativePopupBridge::OpenWebPage(const std::string& address) {
  // The empty check comes before the call, so an empty address causes neither a plugin call nor a
  // warning.
  if (!address.empty()) CallStatic("OpenWebPage", {address});
}

void NativePopupBridge::OpenAppRatingPage(const std::string& link) {
  if (!link.empty()) CallStatic("OpenAppRatingPage", {link});
}
