// Filling the language drop-down and switching language from it.
#include "core/text/localization_setter.h"

#include <string>
#include <vector>

#include "core/text/localization_manager.h"

void LocalizationSetter::Start() {
  eng::Dropdown* dropdown = LaugaugeDropdown.get();
  if (dropdown == nullptr) return;
  std::vector<std::string> names;
  for (const std::string& code : LocalizationManager::Langauges) {
    names.push_back(LocalizationManager::getLocalization("Langauge_" + code));
  }
  dropdown->ClearOptions();
  dropdown->AddOptions(names);
  // Selecting the language already in use must not switch (and save) it.
  dropdown->SetValueWithoutNotify(LocalizationManager::GetCurrentLangaugeIndex());
  dropdown->RefreshShownValue();
}

void LocalizationSetter::UpdateLocalization() {
  if (eng::Dropdown* dropdown = LaugaugeDropdown.get()) LocalizationManager::SetCurrentLanguage(dropdown->value());
}
