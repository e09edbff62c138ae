// Shared behaviour of drawn widgets.
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/scene/game_object.h"

namespace eng {

// Resolves a widget's rectangle, canvas and paint colour from its game object and the parents
// above, afresh on each call.
RectTransform& Graphic::rectTransform() const { return gameObject().rectTransform(); }

Canvas* Graphic::canvas() const {
  // Starts at the object itself, so its own canvas wins over one further up.
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

Color Graphic::drawColor() const {
  Color c = color * tint;
  c.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return c;
}

bool Graphic::Raycast(Vec2 screenPoint, const Camera* camera) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, camera);
}

}  // namespace eng
