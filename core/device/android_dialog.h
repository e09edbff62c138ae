// The temporary objects that receive the popup plugin's answers: one per open
// dialog, named so the plugin can find it, turning the pressed button's index
// into a PopupResult event and then removing itself.
#pragma once

#include <optional>
#include <string>

#include "core/device/popup_result.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"

// The yes/no dialog, on an object named "AndroidDialogPopup". Main thread only.
class AndroidDialog : public eng::Component {
 public:
  static constexpr const char* kObjectName = "AndroidDialogPopup";
  static inline eng::Event<PopupResult> onDialogPopupComplete;

  std::string title, message, yes, no, urlString;

  // Creates the object, stores the texts and shows the dialog.
  static AndroidDialog* Create(const std::string& title, const std::string& message, const std::string& yes,
                               const std::string& no, const std::string& urlString);
  // Shows the dialog again from the stored texts.
  void init();
  // "0": YES (after opening urlString), "1": NO; anything else raises nothing.
  void OnDialogPopUpCallBack(const std::string& answer);

 protected:
  void Awake() override;
};

// The rate-the-app dialog, on an object named "AndroidRateUsPopUp".
class AndroidRateUsPopUp : public eng::Component {
 public:
  static constexpr const char* kObjectName = "AndroidRateUsPopUp";
  static inline eng::Event<PopupResult> onRateUSPopupComplete;

  std::string title, message, rate, remind, declined, appLink;

  static AndroidRateUsPopUp* Create(const std::string& title, const std::string& message, const std::string& rate,
                                    const std::string& remind, const std::string& declined,
                                    const std::string& appLink);
  static AndroidRateUsPopUp* Create(const std::string& title, const std::string& message);
  static AndroidRateUsPopUp* Create();
  void init();
  // "0": RATED (after opening appLink), "1": REMIND, "2": DECLINED.
  void OnRatePopUpCallBack(const std::string& answer);

 protected:
  void Awake() override;
};

// The one-button message, on an object named "AndroidMessagePopup".
class AndroidMessage : public eng::Component {
 public:
  static constexpr const char* kObjectName = "AndroidMessagePopup";
  static inline eng::Event<PopupResult> onMessagePopupComplete;

  std::string title, message, ok;

  static AndroidMessage* Create(const std::string& title, const std::string& message, const std::string& ok);
  void init();
  // Any answer: OK.
  void OnMessagePopUpCallBack(const std::string& answer);

 protected:
  void Awake() override;
};

// The answer text as a button index; nullopt (logged) when it is no number.
std::optional<int> ParsePopupAnswer(const std::string& answer);
