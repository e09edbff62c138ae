// The facade the game opens native dialogs through: it keeps one callback per
// possible answer of the most recent dialog and runs the matching one.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/device/popup_result.h"
#include "engine/scene/component.h"

// One instance must live in the app's scene for answers to reach the
// callbacks. Each Create call replaces the whole callback map, so only the
// latest dialog's callbacks exist. Main thread only.
class AndroidNativePopupHandler : public eng::Component {
 public:
  using PopupCallback = std::function<void()>;
  static inline std::map<PopupResult, PopupCallback> mPopUpCallbacks;

  static void CreateDialogPopUp(const std::string& title, const std::string& message, const std::string& yes,
                                const std::string& no, const std::string& webAddress, PopupCallback onYes,
                                PopupCallback onNo);
  static void CreateRatePopUp(const std::string& title, const std::string& message, const std::string& rate,
                              const std::string& remind, const std::string& declined, const std::string& appLink,
                              PopupCallback onRated, PopupCallback onRemind, PopupCallback onDeclined);
  static void CreateMessagePopUp(const std::string& title, const std::string& message, const std::string& ok,
                                 PopupCallback onOk);
  // Runs the callback kept for `result`, if any; then empties the map.
  static void InvokePopupCallback(PopupResult result);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnDialogPopupComplete(PopupResult result);
  void OnRateUsPopupComplete(PopupResult result);
  static void OnMessagePopupComplete(PopupResult result);
};
