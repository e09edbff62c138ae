// Smooth shapes for the UI: rounded buttons, cards, pills, circles, rings,
// gradients and soft shadows, drawn with anti-aliased edges into a texture
// of the exact size they are shown at, so a frame only blits them.
#pragma once

#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace eng {

// What a shape looks like. Colours are straight alpha. Plain data.
struct ShapeStyle {
  enum class Kind { RoundedRect, Ellipse };
  enum class Fill { Solid, Vertical, Radial };
  Kind kind = Kind::RoundedRect;
  // Corner radius in pixels (rounded rectangles); clamped to half the
  // shorter side, so a large radius gives a pill.
  float radius = 0;
  Fill fill = Fill::Solid;
  // Solid: `color`. Vertical: `color` at the top to `color2` at the bottom.
  // Radial: `color` at the centre to `color2` at the edge.
  Rgba8 color{255, 255, 255, 255};
  Rgba8 color2{255, 255, 255, 255};
  // An inner border of this many pixels (0: none) in `borderColor`. A ring
  // is an ellipse with a border and a transparent fill.
  float borderWidth = 0;
  Rgba8 borderColor{0, 0, 0, 255};
  // Edge softness in pixels: 0 gives a crisp anti-aliased edge; more fades
  // the edge over that distance inside the shape's box (soft shadows, glows).
  float softness = 0;
  bool operator==(const ShapeStyle&) const = default;
};

// Rasterises `style` into a new width x height texture (transparent
// outside the shape). Edge pixels get the covered fraction of their area as
// alpha. Returns null (and logs) for a size Texture::Create refuses.
std::unique_ptr<Texture> RasterizeShape(int width, int height, const ShapeStyle& style);

// The coverage 0..1 of the pixel centred at (px, py) in a width x height box
// for `style`'s outline (border included); what RasterizeShape puts in alpha
// for a fully opaque colour.
float ShapeCoverage(float px, float py, int width, int height, const ShapeStyle& style);

// Insets of a nine-slice picture, in texels of the source: the corners keep
// their size, the edges stretch along one axis and the middle along both.
struct SliceBorder {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const SliceBorder&) const = default;
};

// Draws `source` nine-sliced onto the axis-aligned `dest` (target pixels):
// corners drawn at `border` times `borderScale` pixels, shrunk evenly when
// dest is too small for them. Draws nothing for an empty dest.
void DrawNineSlice(RenderTarget& target, const Texture& source, SliceBorder border, RectF dest, float borderScale = 1,
                   const DrawOptions& options = {});
// The same recorded into a draw list.
void DrawNineSlice(DrawList& target, const Texture& source, SliceBorder border, RectF dest, float borderScale = 1,
                   const DrawOptions& options = {});

}  // namespace eng
