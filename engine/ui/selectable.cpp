// Interactable state and colour tints of controls.
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"

namespace eng {

// Tracks whether the control is held and writes the matching colour to its target graphic. Each
// method here that changes state ends in ApplyTint; the per-frame Update repeats it, which picks
// up changes in canvas groups.
void Selectable::SetInteractable(bool interactable) {
  mInteractable = interactable;
  if (!interactable) mPressed = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return mInteractable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
  if (IsInteractable()) mPressed = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
  mPressed = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  mPressed = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // An inactive control never shows pressedColor; it gets normalColor unless interaction is off.
  if (!IsInteractable() || !isActiveAndEnabled()) {
    g->tint = IsInteractable() ? normalColor : disabledColor;
  } else {
    g->tint = mPressed ? pressedColor : normalColor;
  }
}

}  // namespace eng
