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
  auto* shadow = object->AddComponent<DropShadow>();
  shadow->caster = &caster;
  shadow->blur = blur;
  shadow->offset = offset;
  shadow->color = color;
  shadow->raycastTarget = false;
  shadow->style.radius = radius + blur;
  shadow->style.softness = 2 * blur;
  shadow->Follow();
  return shadow;
}

void DropShadow::Follow() {
  const GameObject* from = caster.get();
  if (!from) return;
  const RectTransform& c = from->rectTransform();
  RectTransform& rt = rectTransform();
  const Vec2 pivot = c.pivot();
  const Vec2 size = c.sizeDelta() + Vec2{2 * blur, 2 * blur};
  // The pivot's share of the growth keeps the shadow centred on the caster.
  const Vec2 at = c.anchoredPosition() + Vec2{(pivot.x - 0.5f) * 2 * blur, (pivot.y - 0.5f) * 2 * blur - offset};
  if (!(rt.anchorMin() == c.anchorMin())) rt.SetAnchorMin(c.anchorMin());
  if (!(rt.anchorMax() == c.anchorMax())) rt.SetAnchorMax(c.anchorMax());
  if (!(rt.pivot() == pivot)) rt.SetPivot(pivot);
  if (!(rt.sizeDelta() == size)) rt.SetSizeDelta(size);
  if (!(rt.anchoredPosition() == at)) rt.SetAnchoredPosition(at);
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
