// Widgets that paint themselves: shapes, vector art and nine-sliced pictures
// keep their own cached picture and draw it onto the quad the renderer gives.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/render_target.h"
#include "engine/ui/graphic.h"

namespace eng {

// The part of a graphic the UI renderer hands its projected quad (the
// object's rectangle in target pixels) and the frame's draw list to record
// into, with its colour and alpha as draw
// options. Mixed into a Graphic (or an Image, where game code looks images
// up). Paint may rasterise into a cache on first use or when the drawn size
// changed; it must not touch the scene. What it records must stay alive
// until the list is replayed (its cached pictures do). Main thread only.
class Painted {
 public:
  virtual ~Painted() = default;
  virtual void Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const = 0;

  // The pixel size `quad` covers (its top and left sides), at least 1 x 1.
  static void DrawnSize(const Quad& quad, int& width, int& height);
  // Drawn pixels per canvas unit of `graphic`'s rectangle, for lengths set
  // in canvas units (corner radii, borders); 1 for an empty rectangle.
  static float PixelsPerUnit(const Graphic& graphic, int drawnWidth);
};

// A plain graphic that paints itself.
class PaintedGraphic : public Graphic, public Painted {};

}  // namespace eng
