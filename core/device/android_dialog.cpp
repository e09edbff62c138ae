// The native dialogs' answer objects.
#include "core/device/android_dialog.h"

#include <charconv>
#include <optional>

#include "core/device/native_popup_bridge.h"
#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

// Shows native popups and turns their text answers into events. Each Create makes a scene object
// under a fixed name, stores the texts on its component and asks the bridge to show the popup;
// Awake registers the message handler through which the answer comes back. The two dialogs with a
// choice read the answer as a button index here, while the plain message ignores its content. The
// events are static, so listeners are shared by all dialogs of a type, and the object destroys
// itself after one answer.
std::optional<int> ParsePopupAnswer(const std::string& answer) {
  int value = 0;
  const char* end = answer.data() + answer.size();
  auto [ptr, ec] = std::from_chars(answer.data(), end, value);
  // The whole text has to be a number that fits an int: "1" gives 1, while "1x", " 1" and an empty
  // answer give nullopt. "-1" does parse, but the callers match it to no button.
  if (ec != std::errc() || ptr != end || answer.empty()) {
    eng::Log::Warning("[AndroidNativePopupHandler] The dialog answer is no button index: \"" + answer + "\"");
    return std::nullopt;
  }
  return value;
}

namespace {
template <class T>
T* CreateOn(const char* name) {
  eng::World* world = eng::World::Current();
  // Without a current world there is nowhere to put the object; the Create methods then return
  // null and show no popup.
  if (world == nullptr) return nullptr;
  return world->CreateObject(name)->AddComponent<T>();
}
}  // namespace

AndroidDialog* AndroidDialog::Create(const std::string& title, const std::string& message, const std::string& yes,
                                     const std::string& no, const std::string& urlString) {
  auto* dialog = CreateOn<AndroidDialog>(kObjectName);
  if (dialog == nullptr) return nullptr;
  dialog->title = title;
  dialog->message = message;
  dialog->yes = yes;
  dialog->no = no;
  dialog->urlString = urlString;
  NativePopupBridge::ShowDialogPopup(title, message, yes, no);
  eng::Log::Info("[AndroidNativePopupHandler] Created android dialog box");
  return dialog;
}

void AndroidDialog::Awake() {
  RegisterMessage("OnDialogPopUpCallBack", [this](const std::string& a) { OnDialogPopUpCallBack(a); });
}

void AndroidDialog::init() { NativePopupBridge::ShowDialogPopup(title, message, yes, no); }

void AndroidDialog::OnDialogPopUpCallBack(const std::string& answer) {
  const auto index = ParsePopupAnswer(answer);
  // An unreadable answer compares unequal to both indexes, so no event is raised, yet the object
  // is still destroyed below. Code waiting for a result must allow for none coming.
  if (index == 0) {
    NativePopupBridge::OpenWebPage(urlString);
    onDialogPopupComplete.Raise(PopupResult::YES);
  } else if (index == 1) {
    onDialogPopupComplete.Raise(PopupResult::NO);
  }
  eng::Destroy(&gameObject());
}

AndroidRateUsPopUp* AndroidRateUsPopUp::Create(const std::string& title, const std::string& message,
                                               const std::string& rate, const std::string& remind,
                                               const std::string& declined, const std::string& appLink) {
  auto* dialog = CreateOn<AndroidRateUsPopUp>(kObjectName);
  if (dialog == nullptr) return nullptr;
  dialog->title = title;
  dialog->message = message;
  dialog->rate = rate;
  dialog->remind = remind;
  dialog->declined = declined;
  dialog->appLink = appLink;
  NativePopupBridge::ShowRatePopup(title, message, rate, remind, declined);
  return dialog;
}

AndroidRateUsPopUp* AndroidRateUsPopUp::Create(const std::string& title, const std::string& message) {
  // The link is left empty here, so a RATED answer passes an empty string to OpenAppRatingPage.
  return Create(title, message, "Rate Now", "Ask me later", "No, thanks", "");
}

AndroidRateUsPopUp* AndroidRateUsPopUp::Create() { return Create("Like the Game?", "Rate US"); }

void AndroidRateUsPopUp::Awake() {
  RegisterMessage("OnRatePopUpCallBack", [this](const std::string& a) { OnRatePopUpCallBack(a); });
}

void AndroidRateUsPopUp::init() { NativePopupBridge::ShowRatePopup(title, message, rate, remind, declined); }

void AndroidRateUsPopUp::OnRatePopUpCallBack(const std::string& answer) {
  const auto index = ParsePopupAnswer(answer);
  if (index == 0) {
    // The rating page is requested before the event goes out, so listeners run after that call.
    NativePopupBridge::OpenAppRatingPage(appLink);
    onRateUSPopupComplete.Raise(PopupResult::RATED);
  } else if (index == 1) {
    onRateUSPopupComplete.Raise(PopupResult::REMIND);
  } else if (index == 2) {
    onRateUSPopupComplete.Raise(PopupResult::DECLINED);
  }
  eng::Destroy(&gameObject());
}

AndroidMessage* AndroidMessage::Create(const std::string& title, const std::string& message, const std::string& ok) {
  auto* dialog = CreateOn<AndroidMessage>(kObjectName);
  if (dialog == nullptr) return nullptr;
  dialog->title = title;
  dialog->message = message;
  dialog->ok = ok;
  NativePopupBridge::ShowMessagePopup(title, message, ok);
  return dialog;
}

void AndroidMessage::Awake() {
  RegisterMessage("OnMessagePopUpCallBack", [this](const std::string& a) { OnMessagePopUpCallBack(a); });
}

void AndroidMessage::init() { NativePopupBridge::ShowMessagePopup(title, message, ok); }

void AndroidMessage::OnMessagePopUpCallBack(const std::string& /*answer*/) {
  // Raised before the object is destroyed, and for whatever text arrives, since one button leaves
  // nothing to tell apart.
  onMessagePopupComplete.Raise(PopupResult::OK);
  eng::Destroy(&gameObject());
}
