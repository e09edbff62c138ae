// A label that follows the player's language.
#include "core/text/localize_ui.h"

#include "core/text/localization_manager.h"
#include "engine/scene/game_object.h"

void LocalizeUI::Localize() {
  if (key.empty()) return;
  const std::string localized = LocalizationManager::getLocalization(key);
  if (eng::TextLabel* label = text.get()) label->text = localized;
  if (eng::TextLabel* label = tmpText.get()) label->text = localized;
}

void LocalizeUI::LoadDefaultTerm() {
  LocalizationManager::LoadDefaultTerms();
  Localize();
}

void LocalizeUI::Reset() {
  // One label kind serves both roles here: a label that reads tags counts as
  // the rich-text one.
  if (auto* label = gameObject().GetComponent<eng::TextLabel>()) {
    if (label->richText) {
      tmpText = label;
    } else {
      text = label;
    }
    key = label->text;
  }
  LoadDefaultTerm();
}

void LocalizeUI::Awake() { Localize(); }

void LocalizeUI::OnEnable() {
  LocalizationManager::OnLocalize.Add(this, &LocalizeUI::Localize);
  Localize();
}

void LocalizeUI::OnDisable() { LocalizationManager::OnLocalize.Remove(this, &LocalizeUI::Localize); }
