// The base of everything drawn on a canvas: a colour, whether it catches
// pointers, and the combined colour the renderer should paint with.
#pragma once

#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace eng {

class Camera;
class Canvas;
class RectTransform;

// A drawn widget over its object's rectangle. Main thread only.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointer hits can land on it (and so block what lies beneath).
  bool raycastTarget = true;
  // Set by buttons and fields to show their state; multiplies `color`.
  Color tint = Color::White();

  RectTransform& rectTransform() const;
  // The nearest canvas at or above the object, or nullptr.
  Canvas* canvas() const;
  // color * tint with the alpha of the canvas groups above: what to paint.
  Color drawColor() const;
  // True when `screenPoint` lies on the graphic (its rectangle, by default).
  virtual bool Raycast(Vec2 screenPoint, const Camera* camera) const;
};

}  // namespace eng
