// The settings screen, reached from the main menu: the language, the show
// reminders, log-out, the way to deleting the account and the app's version.
#pragma once

#include "core/app/state.h"
#include "core/app/state_config.h"
#include "core/app/state_id.h"
#include "core/text/localize_ui_trigger.h"
#include "engine/ui/dropdown.h"
#include "engine/scene/ref.h"

// Loaded as StateID Settings; its configuration is ignored. Its controls are
// the small components of the scene (the language setter, the notification
// toggle, the log-out and version components); the screen itself only leaves.
// Once it is leaving, further presses are ignored. Main thread only.
class SettingsState : public State {
 public:
  // Scene field: the language drop-down, closed when the screen is left.
  eng::Ref<eng::Dropdown> LanguageDropdown;
  // Scene field: hints shown one after another once the screen is in.
  eng::Ref<LocalizeUITrigger> Hints;

  void InitState(StateConfigPtr config) override;
  void OnCompleteStartAnimation() override;
  // Back to the main menu (close button, back key).
  void CloseSettings();
  // On to the account deletion screen.
  void OpenDeleteAccount();

  bool isLeaving() const { return mIsLeaving; }

 private:
  void Leave(StateID target, StateConfigPtr config = nullptr);

  bool mIsLeaving = false;
};
