// Shows the app's version in a label (settings and login screens), so a
// player can tell support which build they run.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// Main thread only.
class DisplayVersionNumber : public eng::Component {
 public:
  eng::Ref<eng::TextLabel> Label;
  // A localization term; a text that is no term is shown as it is.
  std::string Prefix = "v";

 protected:
  void Start() override;
};
