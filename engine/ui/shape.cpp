// Shapes are drawn once per size and style; nine-slices straight from their
// source picture.
#include "engine/ui/shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Painted::DrawnSize(const Quad& quad, int& width, int& height) {
  const PointF& tl = quad.corners[0];
  const PointF& tr = quad.corners[1];
  const PointF& bl = quad.corners[3];
  width = std::clamp(static_cast<int>(std::lround(std::hypot(tr.x - tl.x, tr.y - tl.y))), 1, Texture::kMaxSide);
  height = std::clamp(static_cast<int>(std::lround(std::hypot(bl.x - tl.x, bl.y - tl.y))), 1, Texture::kMaxSide);
}

float Painted::PixelsPerUnit(const Graphic& graphic, int drawnWidth) {
  const float w = graphic.rectTransform().rect().width;
  return w > 0 ? drawnWidth / w : 1;
}

void ShapeArt::Paint(const Graphic& graphic, const ShapeStyle& style, DrawList& target, const Quad& quad,
                     const DrawOptions& options) const {
  int width = 0, height = 0;
  Painted::DrawnSize(quad, width, height);
  // Lengths are set in canvas units; the picture is made in drawn pixels.
  const float scale = Painted::PixelsPerUnit(graphic, width);
  ShapeStyle drawn = style;
  drawn.radius *= scale;
  drawn.borderWidth *= scale;
  drawn.softness *= scale;
  if (!mTexture || mTexture->width() != width || mTexture->height() != height || !(mCachedStyle == drawn)) {
    mTexture = RasterizeShape(width, height, drawn);
    mCachedStyle = drawn;
    ++mRasterCount;
  }
  if (mTexture) target.DrawTexture(*mTexture, quad, options);
}

void NineSliceImage::Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const {
  if (!texture) return;
  // Nine-slices are for upright panels; a turned one is drawn as one stretched picture.
  const PointF& tl = quad.corners[0];
  const PointF& br = quad.corners[2];
  const bool upright = quad.corners[1].y == tl.y && quad.corners[3].x == tl.x;
  if (!upright) {
    target.DrawTexture(*texture, quad, options);
    return;
  }
  const RectF dest{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  int width = 0, height = 0;
  DrawnSize(quad, width, height);
  DrawNineSlice(target, *texture, border, dest, borderScale * PixelsPerUnit(*this, width), options);
}

}  // namespace eng
