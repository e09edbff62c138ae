// Rounded buttons, cards, panels, bubbles, pills, dots and soft shadows: a
// drawn shape over the object's rectangle instead of a flat box.
#pragma once

#include <memory>

#include "engine/render/shape_raster.h"
#include "engine/ui/image.h"
#include "engine/ui/painted_graphic.h"

namespace eng {

// The picture of one shape at the size last drawn: rasterised when the drawn
// size or the style changes, else only blitted. Lengths of the style (radius,
// border, softness) are in canvas units of `graphic`'s rectangle.
class ShapeArt {
 public:
  void Paint(const Graphic& graphic, const ShapeStyle& style, DrawList& target, const Quad& quad,
             const DrawOptions& options) const;
  int rasterCount() const { return mRasterCount; }
  const Texture* texture() const { return mTexture.get(); }

 private:
  mutable std::unique_ptr<Texture> mTexture;
  mutable ShapeStyle mCachedStyle;
  mutable int mRasterCount = 0;
};

// Draws `style` over the rectangle, multiplied by the graphic's colour and
// tint (so buttons' pressed and disabled tints apply). A still shape costs
// one blit a frame. Main thread only.
class Shape : public PaintedGraphic {
 public:
  ShapeStyle style;

  void Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const override {
    mArt.Paint(*this, style, target, quad, options);
  }
  // How many times the picture was rasterised (for tests of the cache).
  int rasterCount() const { return mArt.rasterCount(); }
  // The cached picture, null before the first paint.
  const Texture* cachedTexture() const { return mArt.texture(); }

 private:
  ShapeArt mArt;
};

// An Image drawn as a shape (rounded panels and buttons), so code that
// colours a screen's images colours it the same way. With a sprite, or as a
// filled bar, it draws as a plain image. Main thread only.
class ShapeImage : public Image, public Painted {
 public:
  ShapeStyle style;

  void Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const override {
    mArt.Paint(*this, style, target, quad, options);
  }
  int rasterCount() const { return mArt.rasterCount(); }

 private:
  ShapeArt mArt;
};

// A picture drawn nine-sliced over the rectangle: corners keep their size
// (times `borderScale`, canvas units per texel), edges and middle stretch.
// Main thread only.
class NineSliceImage : public PaintedGraphic {
 public:
  SharedTexture texture;
  SliceBorder border;
  float borderScale = 1;

  void Paint(DrawList& target, const Quad& quad, const DrawOptions& options) const override;
};

}  // namespace eng
