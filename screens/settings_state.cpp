// The settings screen's ways out.
#include "screens/settings_state.h"

#include <memory>
#include <utility>

#include "core/app/state_manager.h"
#include "engine/base/log.h"

void SettingsState::InitState(StateConfigPtr config) {
  eng::Log::Info("[Settings] Init settings state");
  mIsLeaving = false;
  State::InitState(std::move(config));
}

void SettingsState::OnCompleteStartAnimation() {
  State::OnCompleteStartAnimation();
  if (LocalizeUITrigger* hints = Hints.get()) hints->TriggerCycleAnimation();
}

void SettingsState::CloseSettings() {
  eng::Log::Info("[Settings] Close settings");
  Leave(StateID::MainMenu);
}

void SettingsState::OpenDeleteAccount() {
  eng::Log::Info("[Settings] Open account deletion");
  // Keeping the account comes back here, where the player left from.
  Leave(StateID::DeleteAccount, std::make_shared<BoxedConfig<StateID>>(StateID::Settings));
}

void SettingsState::Leave(StateID target, StateConfigPtr config) {
  if (mIsLeaving) return;
  // A switch the guard refuses (the show ended meanwhile) leaves the screen
  // working, so log-out still leads on.
  if (!StateManager::CanLoadState(target)) {
    eng::Log::Warning("[Settings] Cannot open " + StateIDName(target) + " now");
    return;
  }
  mIsLeaving = true;
  if (eng::Dropdown* dropdown = LanguageDropdown.get()) dropdown->Hide();
  StateManager::LoadState(target, std::move(config));
}
