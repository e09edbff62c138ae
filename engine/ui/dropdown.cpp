// Dropdown value and caption.
#include "engine/ui/dropdown.h"

#include <algorithm>

namespace eng {

// Keeps the chosen index within the options and the caption in step with it; SetValue goes through
// SetValueWithoutNotify, so listeners run only after value and caption are updated.
int Dropdown::Clamped(int value) const {
  return options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int value) {
  const int v = Clamped(value);
  // Compared after clamping: with 3 options and value 2, SetValue(9) becomes 2 and raises nothing.
  if (v == mValue) return;
  SetValueWithoutNotify(v);
  onValueChanged.Invoke(mValue);
}

void Dropdown::SetValueWithoutNotify(int value) {
  mValue = Clamped(value);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back(OptionData{t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  mValue = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  TextLabel* caption = captionText.get();
  if (!caption) return;
  caption->text = options.empty() ? std::string() : options[Clamped(mValue)].text;
}

void Dropdown::Show() {
  if (IsInteractable() && isActiveAndEnabled()) mExpanded = true;
}

void Dropdown::SelectOption(int index) {
  // The list closes first, so an onValueChanged listener finds isExpanded() false, and picking the
  // current option still closes it.
  Hide();
  SetValue(index);
}

void Dropdown::OnPointerClick(const PointerEventData& /*data*/) {
  if (!IsInteractable()) return;
  if (mExpanded) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

}  // namespace eng
