// Native dialogs opened for the game, and their answers routed to callbacks.
#include "core/device/android_native_popup_handler.h"

#include "core/device/android_dialog.h"
#include "engine/base/log.h"

// Opens native dialogs and routes the player's answer back to the caller. Each Create call first
// fills the shared map with one callback per possible answer and then asks the matching Android
// class to show its dialog. That class reports the press through its completion event, whose
// handler here passes the result to InvokePopupCallback and logs the button. The events reach
// these handlers only between Awake and OnDestroy, so the Create calls may be static but the
// answers need a live component.
void AndroidNativePopupHandler::CreateDialogPopUp(const std::string& title, const std::string& message,
                                                  const std::string& yes, const std::string& no,
                                                  const std::string& webAddress, PopupCallback onYes,
                                                  PopupCallback onNo) {
  mPopUpCallbacks = {{PopupResult::YES, std::move(onYes)}, {PopupResult::NO, std::move(onNo)}};
  eng::Log::Info("[AndroidNativePopupHandler] Assigned mPopUpCallbacks");
  AndroidDialog::Create(title, message, yes, no, webAddress);
}

void AndroidNativePopupHandler::CreateRatePopUp(const std::string& title, const std::string& message,
                                                const std::string& rate, const std::string& remind,
                                                const std::string& declined, const std::string& appLink,
                                                PopupCallback onRated, PopupCallback onRemind,
                                                PopupCallback onDeclined) {
  // The map is filled before the dialog is requested, so an answer finds its callback however soon
  // it arrives.
  mPopUpCallbacks = {{PopupResult::RATED, std::move(onRated)},
                     {PopupResult::REMIND, std::move(onRemind)},
                     {PopupResult::DECLINED, std::move(onDeclined)}};
  AndroidRateUsPopUp::Create(title, message, rate, remind, declined, appLink);
}

void AndroidNativePopupHandler::CreateMessagePopUp(const std::string& title, const std::string& message,
                                                   const std::string& ok, PopupCallback onOk) {
  mPopUpCallbacks = {{PopupResult::OK, std::move(onOk)}};
  AndroidMessage::Create(title, message, ok);
}

void AndroidNativePopupHandler::InvokePopupCallback(PopupResult result) {
  // Taken out first, so a callback that opens another dialog keeps that one's map.
  std::map<PopupResult, PopupCallback> callbacks;
  // The swap empties the shared map whatever the result is. After REMIND, for example, the
  // callbacks for RATED and DECLINED are released as well when this function returns.
  callbacks.swap(mPopUpCallbacks);
  auto it = callbacks.find(result);
  // Calling an empty std::function throws, so a caller that passed no callback for this answer is
  // skipped here.
  if (it != callbacks.end() && it->second) it->second();
}

void AndroidNativePopupHandler::Awake() {
  AndroidDialog::onDialogPopupComplete.Add(this, &AndroidNativePopupHandler::OnDialogPopupComplete);
  AndroidRateUsPopUp::onRateUSPopupComplete.Add(this, &AndroidNativePopupHandler::OnRateUsPopupComplete);
  // This handler is static and is added without an object, unlike the two above.
  AndroidMessage::onMessagePopupComplete.Add(&AndroidNativePopupHandler::OnMessagePopupComplete);
}

void AndroidNativePopupHandler::OnDestroy() {
  // Each Remove mirrors an Add in Awake with the same arguments. The first two subscriptions hold
  // `this`, so they have to end before the component does.
  AndroidDialog::onDialogPopupComplete.Remove(this, &AndroidNativePopupHandler::OnDialogPopupComplete);
  AndroidRateUsPopUp::onRateUSPopupComplete.Remove(this, &AndroidNativePopupHandler::OnRateUsPopupComplete);
  AndroidMessage::onMessagePopupComplete.Remove(&AndroidNativePopupHandler::OnMessagePopupComplete);
}

void AndroidNativePopupHandler::OnDialogPopupComplete(PopupResult result) {
  InvokePopupCallback(result);
  eng::Log::Info(result == PopupResult::YES ? "Yes button pressed" : "No button pressed");
}

void AndroidNativePopupHandler::OnRateUsPopupComplete(PopupResult result) {
  InvokePopupCallback(result);
  eng::Log::Info(result == PopupResult::RATED    ? "Rate Button pressed"
                 : result == PopupResult::REMIND ? "Remind Button pressed"
                                                 : "Declined Button pressed");
}

void AndroidNativePopupHandler::OnMessagePopupComplete(PopupResult result) {
  InvokePopupCallback(result);
  eng::Log::Info("Ok button Clicked");
}
