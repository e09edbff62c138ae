// Soft shadows under cards, panels and buttons: a blurred rounded shape drawn
// just before the object it falls from, a little below it.
#pragma once

#include "engine/render/shape_raster.h"
#include "engine/scene/ref.h"
#include "engine/ui/painted_graphic.h"
#include "engine/ui/shape.h"

namespace eng {

class GameObject;

// The shadow of `caster`, on an object of its own placed right before the
// caster among its siblings (so it is painted first, under it). It shows
// only while the caster is active in the hierarchy, and fades with the
// caster's own canvas group, so a hidden or dimmed button takes its shadow
// with it; a caster that is moved or resized takes it along by the next
// frame. It never catches a press. The picture is rasterised once per drawn
// size and then only blitted. Main thread only.
class DropShadow : public PaintedGraphic {
 public:
  Ref<GameObject> caster;
  // Canvas units: how far the shadow spreads past the caster's edges, and
  // how far it falls below it.
  float blur = 0;
  float offset = 0;
  // Drawn in `color` (and its alpha); the style's colour stays white.
  ShapeStyle style;

  // Adds the shadow of `caster` (a rounded rectangle of corner `radius`,
  // canvas units): a sibling inserted before it with the caster's placement
  // moved `offset` down and grown by `blur` on every side, softened over
  // twice `blur`. Returns the shadow, or nullptr when `caster` has no parent.
  static DropShadow* Add(GameObject& caster, float radius, float blur, float offset, Color color);

  void Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const override;
  int rasterCount() const { return mArt.rasterCount(); }

 protected:
  void Update() override { Follow(); }

 private:
  // Places the shadow under the caster; sets nothing when it is there already.
  void Follow();

  ShapeArt mArt;
};

}  // namespace eng
