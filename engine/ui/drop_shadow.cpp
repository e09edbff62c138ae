// Shadows follow their caster's visibility at paint time, so they never lag
// a frame behind a button that is shown or hidden.
#include "engine/ui/drop_shadow.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

DropShadow* DropShadow::Add(GameObject& caster, float radius, float blur, float offset, Color color) {
  GameObject* parent = caster.parent();
  if (!parent) return nullptr;
  GameObject* object = parent->CreateChild(caster.name() + "Shadow");
  object->SetSiblingIndex(caster.siblingIndex());
  const RectTransform& from = caster.rectTransform();
  RectTransform& to = object->rectTransform();
  to.SetAnchorMin(from.anchorMin());
  to.SetAnchorMax(from.anchorMax());
  to.SetPivot(from.pivot());
  to.SetSizeDelta(from.sizeDelta() + Vec2{2 * blur, 2 * blur});
  // The pivot's share of the growth keeps the shadow centred on the caster.
  const Vec2 pivot = from.pivot();
  to.SetAnchoredPosition(from.anchoredPosition() + Vec2{(pivot.x - 0.5f) * 2 * blur, (pivot.y - 0.5f) * 2 * blur - offset});
  auto* shadow = object->AddComponent<DropShadow>();
  shadow->caster = &caster;
  shadow->color = color;
  shadow->raycastTarget = false;
  shadow->style.radius = radius + blur;
  shadow->style.softness = 2 * blur;
  return shadow;
}

void DropShadow::Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const {
  const GameObject* from = caster.get();
  if (!from || !from->activeInHierarchy()) return;
  DrawOptions drawn = options;
  if (const auto* group = from->GetComponent<CanvasGroup>()) drawn.alpha *= group->alpha;
  if (drawn.alpha <= 0) return;
  mArt.Paint(*this, style, target, quad, drawn);
}

}  // namespace eng
