// One soft glow of the lobby's pulsing background, drawn so that a pulse
// costs a redraw only when the glow visibly changes.
#pragma once

#include "engine/render/shape_raster.h"
#include "engine/ui/painted_graphic.h"
#include "engine/ui/shape.h"

// A round glow (a radial shape, cached at its drawn size) whose strength is
// drawn in whole steps of `alphaStep`. The background pulse sets the alpha
// of the glow's canvas group smoothly every frame; drawn at full precision
// that makes every frame of an idle lobby differ from the last, so the whole
// screen is drawn and shown again sixty times a second for a change the eye
// cannot follow. In steps, the frames between two steps are identical and
// the display skips them, and a frame that does change redraws only the
// glow's rectangle. Takes no presses. Main thread only.
class LobbyBgGlow : public eng::PaintedGraphic {
 public:
  LobbyBgGlow() { raycastTarget = false; }

  eng::ShapeStyle style;
  float alphaStep = 1.0f / 48;

  void Paint(eng::DrawList& target, const eng::Quad& quad, const eng::DrawOptions& options) const override;

  // `alpha` rounded to the nearest whole step (a step of 0 or less leaves it).
  static float DrawnAlpha(float alpha, float step);

 private:
  eng::ShapeArt mArt;
};
