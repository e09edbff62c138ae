// A paged screen's page.
#include "core/ui/rule_item.h"

#include "core/text/localization_manager.h"

namespace {
// Fills a page's labels and keeps the callback for its button. Init writes through this helper,
// which skips labels that are not set, and OnClickedRuleBtn later runs what Init stored.
void Write(const eng::Ref<eng::TextLabel>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

void RuleItem::Init(const std::optional<RuleConfig>& config, std::function<void()> onClick) {
  mOnClick = std::move(onClick);
  if (config) {
    Write(TitleLabel, config->TitleKey);
    Write(DescriptionLabel, config->DescriptionKey);
    Write(BtnLabel, config->BtnKey);
  }
  // These come after the config's writes so that they replace them; an empty key leaves the label
  // as it is.
  if (!TitleKey.empty()) Write(TitleLabel, LocalizationManager::getLocalization(TitleKey));
  if (!DescriptionKey.empty()) Write(DescriptionLabel, LocalizationManager::getLocalization(DescriptionKey));
  if (!BtnKey.empty()) Write(BtnLabel, LocalizationManager::getLocalization(BtnKey));
}

void RuleItem::OnClickedRuleBtn() {
  if (mOnClick) mOnClick();
}
