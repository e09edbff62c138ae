// The "can't reach the show" notice.
#include "core/ui/show_status_notice.h"

#include "core/data/player_data_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/game_object.h"

// Keeps the notice in step with the show status by running Refresh on two events and once at
// Start. OnDestroy removes the same two bindings that Awake adds, so neither event calls a
// destroyed component.
void ShowStatusNotice::Awake() {
  PlayerDataManager::OnRefreshData.Add(this, &ShowStatusNotice::Refresh);
  LocalizationManager::OnLocalize.Add(this, &ShowStatusNotice::Refresh);
}

void ShowStatusNotice::Start() { Refresh(); }

void ShowStatusNotice::OnDestroy() {
  PlayerDataManager::OnRefreshData.Remove(this, &ShowStatusNotice::Refresh);
  LocalizationManager::OnLocalize.Remove(this, &ShowStatusNotice::Refresh);
}

void ShowStatusNotice::Refresh() {
  eng::TextLabel* label = NoticeLabel.get();
  if (label == nullptr) return;
  const bool failing = PlayerDataManager::IsShowStatusFailing();
  // Text is fetched only when about to be shown, so it is in the current language.
  if (failing) label->text = LocalizationManager::getLocalization(kNoticeTerm);
  label->gameObject().SetActive(failing);
}
