// Terms shown one at a time on a label.
#include "core/text/localize_ui_trigger.h"

#include "core/text/localization_manager.h"

void LocalizeUITrigger::LocalizeLabels() { LocalizeLabelAt(DefaultIndex); }

void LocalizeUITrigger::LocalizeLabelAt(int index) {
  if (index < 0 || index >= static_cast<int>(Tags.size())) return;
  const std::string localized = LocalizationManager::getLocalization(Tags[static_cast<size_t>(index)]);
  if (eng::TextLabel* label = Label.get()) label->text = localized;
  if (eng::TextLabel* label = TMPLabel.get()) label->text = localized;
}

void LocalizeUITrigger::TriggerCycleAnimation() {
  if (mIsCycling) return;
  mCycle = StartRoutine(CycleTagsAnimation());
}

eng::Routine LocalizeUITrigger::CycleTagsAnimation() {
  mIsCycling = true;
  for (size_t i = 0; i < Tags.size(); ++i) {
    LocalizeLabelAt(static_cast<int>(i));
    if (i + 1 < Tags.size()) co_await eng::WaitSeconds{DelayBetweenTags};
  }
  mIsCycling = false;
}

void LocalizeUITrigger::OnDisable() {
  // Deactivating the object stops the cycle without letting it clear its
  // flag, and a disabled component's cycle would otherwise run on unseen;
  // either way the cycle ends here so the next trigger starts a fresh one.
  StopRoutine(mCycle);
  mIsCycling = false;
}
