// The language drop-down: lists the supported languages by name and switches
// the game's language when the player picks one.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/dropdown.h"
#include "engine/scene/ref.h"

// Main thread only.
class LocalizationSetter : public eng::Component {
 public:
  // Scene field; its value change is bound to UpdateLocalization.
  eng::Ref<eng::Dropdown> LaugaugeDropdown;

  // Switches to the selected language (saved, and OnLocalize raised).
  void UpdateLocalization();

 protected:
  // One option per supported language, named by the term "Langauge_" +
  // code, with the current language selected.
  void Start() override;
};
