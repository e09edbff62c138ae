// One page of the game's paged screens (the rules, the account deletion, the
// store): its texts from localization terms and the button that moves on.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text_label.h"

// A page's texts as the scene editor lists them; only the three keys are read.
struct RuleConfig {
  std::string name;
  std::string TitleKey;
  std::string DescriptionKey;
  std::string BtnKey;
  std::string ImageTag;
};

// The component on each page. Main thread only.
class RuleItem : public eng::Component {
 public:
  std::function<void()> mOnClick;
  eng::Ref<eng::CanvasGroup> canvas;
  eng::Ref<eng::TextLabel> TitleLabel;
  eng::Ref<eng::TextLabel> DescriptionLabel;
  eng::Ref<eng::TextLabel> BtnLabel;
  std::string TitleKey;
  std::string DescriptionKey;
  std::string BtnKey;

  // Keeps `onClick` for the page's button; writes the config's keys as they
  // are, then the localized text of each of the page's own non-empty keys,
  // which win over the config.
  void Init(const std::optional<RuleConfig>& config, std::function<void()> onClick);
  // Bound to the page's button: runs the callback given to Init, if any.
  void OnClickedRuleBtn();
};
