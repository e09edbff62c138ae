// Button clicks.
#include "engine/ui/button.h"

namespace eng {

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace eng
